/*
 * Decides what kind of tile a shortcut is and converts its colour between stored text and QColor.
 * Texts made by colorText and categoryColorText are read back by readColor, and paintColor adds
 * the theme's primary colour as fallback.
 */
#include "screens/sales/tiles/shortcut_tiles.h"

#include "localization/theme_applier.h"
#include "utils/navigator.h"
#include "widgets/modal_sheet.h"

namespace shortcut_tiles {

// The article is tested first, so a joined article wins whatever articleUuid holds.
Kind kindOf(const Shortcut& tile)
{
    if (tile.article)
        return Kind::Article;
    if (tile.articleUuid && tile.articleUuid->isEmpty())
        return Kind::Group;
    return Kind::Category;
}

std::optional<QColor> readColor(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    bool ok = false;
    // Parsed as 64 bits so that a value of more than eight digits is seen and refused instead of
    // being cut to 32.
    const quint64 value = text->trimmed().toULongLong(&ok, 16);
    if (!ok || value > 0xffffffffULL)
        return std::nullopt;
    return QColor::fromRgba(QRgb(value));
}

QColor paintColor(const std::optional<QString>& text)
{
    return readColor(text).value_or(primaryColor());
}

QString colorText(const QColor& color)
{
    return QString::number(quint32(color.rgba()), 16);
}

std::optional<QString> categoryColorText(const std::optional<QString>& categoryColor)
{
    if (!categoryColor || categoryColor->isEmpty())
        return std::nullopt;
    // Without the prefix, "2196f3" would be read with alpha 0 and paint nothing; "ff2196f3" is
    // opaque.
    return QStringLiteral("ff") + *categoryColor;
}

QColor primaryColor()
{
    return theme_applier::activeTheme().colorScheme.primary;
}

QList<QColor> colorChoices()
{
    const AppTheme& theme = theme_applier::activeTheme();
    return { theme.colorScheme.primary, theme.primarySwatch.shade(700), theme.colorScheme.tertiary,
        theme.colorScheme.onPrimary, QColor::fromRgba(0xff2196f3), QColor::fromRgba(0xff4caf50),
        QColor::fromRgba(0xffffeb3b), QColor::fromRgba(0xfff44336), QColor::fromRgba(0xff9c27b0) };
}

void closeSheetOf(QWidget* content)
{
    // Starts at the content itself and stops at the nearest sheet, so an outer sheet stays open.
    for (QWidget* w = content; w; w = w->parentWidget()) {
        if (auto* sheet = qobject_cast<ModalSheet*>(w)) {
            if (Navigator* navigator = Navigator::of(sheet))
                navigator->removeOverlay(sheet);
            return;
        }
    }
}

Shortcut categoryTile(const Category& category, std::optional<qint64> parentId, qint64 position)
{
    Shortcut tile;
    tile.articleUuid = category.uuid;
    tile.parentId = parentId;
    tile.position = position;
    tile.name = category.categoryName;
    tile.color = categoryColorText(category.color);
    return tile;
}

QString breadcrumbName(const Shortcut& tile)
{
    const QString name = tile.name.value_or(QString());
    if (!name.isEmpty())
        return name;
    // A tile with neither name nor id gives an empty string.
    return tile.id ? QString::number(*tile.id) : QString();
}

} // namespace shortcut_tiles
