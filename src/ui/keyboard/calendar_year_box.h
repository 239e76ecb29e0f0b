#pragma once

// The year box a calendar shows over its year button is an editor of its own, like the date typed
// on its days: Return (or keypad Enter) takes the year typed and closes the box alone, Escape
// (escape_route) puts the year back and closes it alone, and either way the keyboard goes back to
// the calendar's days rather than resting on the hidden box. Installed once per application.
namespace calendar_year_box {

void install();

} // namespace calendar_year_box
