#pragma once

#include <QWidget>

// The current invoice in a bottom sheet over the small home layout: opened by the total button and
// by the print keys, which need the bill on screen to print it.
namespace bill_sheet {

// Opens the bill in its sheet over `from`'s window; nothing, and false, for a bill with nothing to
// pay.
bool show(QWidget* from);

// The sheet while it shows (the overlay's content), else null.
QWidget* shown();

} // namespace bill_sheet
