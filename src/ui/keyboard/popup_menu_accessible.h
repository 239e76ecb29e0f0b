#pragma once

// Qt leaves pop-up windows out of the application's accessible children, while an open menu names
// the application as its parent: a screen reader that walks the tree from the application never
// reaches the entries of an open menu, and the focus stays on the window behind it. Installed, the
// application lists its open pop-ups after its windows and hands the focus to the top one.
namespace popup_menu_accessible {

// Idempotent; call before the first window shows.
void install();

} // namespace popup_menu_accessible
