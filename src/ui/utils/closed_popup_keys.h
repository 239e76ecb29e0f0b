#pragma once

// One key, one layer. A key belongs to the layer on top when it was pressed (a pop-up, a dialog, a
// sheet, a page, a window) for as long as it is held: the rest of it (the press after an override a
// pop-up closed on, repeats, the release) never reaches anything once that layer has closed or lies
// beneath another, also when a screen reader's bridge holds the keys back and when the machine is
// too busy for Qt to see a repeat. Keys pressed anew go on to the control that has the keyboard:
// on X a pop-up's window keeps receiving keys until the X server has taken its keyboard grab back,
// so a scan typed right after the Escape that closed a menu would otherwise lose digits there.
namespace closed_popup_keys {

// Starts judging keys, once per application; a later call puts the judge back ahead of the
// application's filters installed since.
void install();

} // namespace closed_popup_keys
