#pragma once

// One press, one action. A key belongs to the layer on top when it was pressed (a pop-up, a
// dialog, a sheet, a page, a window) and to the control that took its press, for as long as it is
// held: the rest of it (the press after an override a pop-up closed on, repeats, the release) never
// reaches anything once that layer has closed or lies beneath another, and the release reaches no
// control but the one pressed. A held key acts once: its repeats reach only the control that took
// the first press, and only where holding the key means to (typing, erasing, moving; held_keys).
// This holds also when a screen reader's bridge holds the keys back and when the machine is too busy
// for Qt to see a repeat. A press is a repeat only when the X server made it one: any other press is
// new and acts, whichever window had the key's release and whatever opened or closed meanwhile; what
// was held is forgotten when the keyboard moves between windows or a modal dialog comes or goes.
// Keys pressed anew go on to the control that has the keyboard, in the
// order they came: on X a pop-up's window keeps receiving keys until the X server has taken its
// keyboard grab back, and a screen reader's bridge posts its copy of a key to the window the key
// first reached, so a scan typed right after the Escape that closed a menu or a dialog window
// would otherwise lose digits there. A key typed in a window a modal dialog blocks acts nowhere
// while the dialog is open (stray_keys marks it), and keys typed while a layer closes wait for the
// control that then has the keyboard (key_hand_over): both are decided here, before any other
// filter sees the key.
namespace key_judge {

// Starts judging keys, once per application; a later call puts the judge back ahead of the
// application's filters installed since.
void install();

} // namespace key_judge
