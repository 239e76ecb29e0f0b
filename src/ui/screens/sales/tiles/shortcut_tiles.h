#pragma once

#include "models/catalogue/article.h"
#include "models/catalogue/category.h"
#include "models/catalogue/shortcut.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QWidget>

#include <optional>

// What a home tile is and how it is coloured, shared by the grid, the faces and the forms.
namespace shortcut_tiles {

enum class Kind { Article, Group, Category };

// A tile with a joined article is an article tile; else one whose articleUuid is "" is a group;
// every other one (a uuid, or none) is a category tile.
Kind kindOf(const Shortcut& tile);

// A stored colour text read as hexadecimal ARGB (alpha in the top byte); none when absent or
// unreadable.
std::optional<QColor> readColor(const std::optional<QString>& text);
// The colour a tile is painted in: its own, else the theme's primary colour.
QColor paintColor(const std::optional<QString>& text);
// The colour text stored for a picked colour: its 32-bit ARGB value in lower-case hexadecimal.
QString colorText(const QColor& color);
// "ff" before a category's six-digit colour; none when the category has none.
std::optional<QString> categoryColorText(const std::optional<QString>& categoryColor);

// The theme's primary colour.
QColor primaryColor();

// The colours the tile forms offer, in order: the theme's primary, dark primary, tertiary and
// on-primary colours, then blue, green, yellow, red and purple.
QList<QColor> colorChoices();

// Closes the sheet that shows `content` (nothing when it shows in none).
void closeSheetOf(QWidget* content);

// The tile of a category, as the auto-fill and the category picker create it (no id).
Shortcut categoryTile(const Category& category, std::optional<qint64> parentId, qint64 position);

// The name shown for a tile in the breadcrumb: its name, or its id when the name is "".
QString breadcrumbName(const Shortcut& tile);

} // namespace shortcut_tiles

Q_DECLARE_METATYPE(Shortcut)
