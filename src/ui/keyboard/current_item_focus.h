#pragma once

class QWidget;

// A list or table that gets the keyboard is heard by its current item. Qt tells a screen reader
// about the current item only when it changes; the view that takes the keyboard with an item
// already current (back from a menu, a form or Shift+Tab) is told as the view alone, after that
// item, and the reader says the list instead of the cell. Such a view is announced once more, by
// its current item, once Qt has told the view.
namespace current_item_focus {

// Starts watching the keyboard, once per application.
void install();

// The accessible child that stands for the current item of `control`, a list or table; -1 when
// there is none (not a view, no current item, or one nested in a tree).
int currentChild(QWidget* control);

// Tells a screen reader that `control` has the keyboard: an item view by its current item, when
// it has one.
void announce(QWidget* control);

} // namespace current_item_focus
