#pragma once

// Keys sent to a pop-up (a menu, a pick list) after it closed go on to the control that has the
// keyboard back. On X the pop-up's window keeps receiving keys until the X server has taken its
// keyboard grab back, so a scan typed right after the Escape that closed a menu would otherwise
// lose digits there.
namespace closed_popup_keys {

// Starts relaying, once per application.
void install();

} // namespace closed_popup_keys
