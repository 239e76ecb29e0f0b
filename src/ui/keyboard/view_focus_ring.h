#pragma once

// A list or table that holds the keyboard shows it, also while it is empty or no row is current:
// a ring in the theme's primary colour around its viewport (the current row draws its own frame
// inside). Installed once on the application; it serves every QAbstractItemView, PDF view and text
// browser, and costs a repaint only when a view gains or loses the focus.
namespace view_focus_ring {

void install();

} // namespace view_focus_ring
