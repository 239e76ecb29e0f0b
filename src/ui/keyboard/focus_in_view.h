#pragma once

// A control that takes the keyboard is scrolled into view inside every scroll area above it,
// whichever way it got the focus. QScrollArea does this itself only when Tab moves within it; the
// window's own Tab walk, a click elsewhere, or a page handing the focus to its first field do not
// pass through it. Installed once on the application.
namespace focus_in_view {

void install();

} // namespace focus_in_view
