#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colours of articles and categories, stored as hexadecimal text: eight digits (alpha first) or
// six (opaque).
namespace catalogueColor {

// The colour to paint with: a six-digit colour becomes opaque; a missing colour or one that is
// not hexadecimal gives the theme's default colour, or opaque orange without a theme.
QColor paint(const std::optional<QString>& color);

// The form written back to the middleware: an eight-digit colour loses its alpha pair; other
// lengths are written as they are.
std::optional<QString> written(const std::optional<QString>& color);

// The theme's default colour for catalogue records, or nullopt when the theme is unknown.
std::optional<QColor> themeDefault();

} // namespace catalogueColor
