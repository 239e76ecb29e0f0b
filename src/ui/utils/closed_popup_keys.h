#pragma once

// One key, one layer. A key that a pop-up (a menu, a pick list, a completer) took, by its override
// or its press, stays the pop-up's: the rest of it (the press after the override, repeats, the
// release) never reaches what lies beneath once the pop-up has closed. Keys pressed after it closed
// go on to the control that has the keyboard back: on X the pop-up's window keeps receiving keys
// until the X server has taken its keyboard grab back, so a scan typed right after the Escape that
// closed a menu would otherwise lose digits there.
namespace closed_popup_keys {

// Starts relaying, once per application.
void install();

} // namespace closed_popup_keys
