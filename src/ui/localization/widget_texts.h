#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace widget_texts {

// Answers the text to show instead of a given one, or nullopt to keep it.
using Rewrite = std::function<std::optional<QString>(const QString&)>;

// Hands every plain text `widget` shows or speaks to `rewrite` and puts back what it answers: its
// caption (label, button, group title, menu title), placeholder, tip, accessible name and
// description, window title, the items of a drop-down that cannot be typed in, the texts and tips
// of a tab bar, and the texts of its actions. What the cashier types (a field's text, an editable
// drop-down) and what an item view draws from its model are left alone.
void rewrite(QWidget* widget, const Rewrite& rewrite);

} // namespace widget_texts
