/*
 * Draws a list row with plain QPainter calls, so a row needs no widgets of its own. The paint call
 * lays out from the left: the row's height sets the tile size, the tile's right edge starts the
 * text, and the trailing kind decides how much width the text gives up. The trailing box comes
 * from the same function that callers use for hit-testing, so the drawn button and the clickable
 * area agree.
 */
#include "screens/catalogue/clients/contact_row_painter.h"

#include "localization/theme_applier.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "utils/wrapped_lines.h"
#include "widgets/article_row/avatar_initials.h"
#include "widgets/primitives/row_painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {
constexpr double kPadding = 8;
constexpr double kRadius = 8;
constexpr double kTrailing = 40;

// `text` wrapped to `width`, at most `maxLines` lines, the last one elided when more follows.
QStringList wrapped(const QString& text, const QFont& font, double width, int maxLines)
{
    // An empty text still comes back as one entry, so it takes up one blank line in the row.
    if (text.isEmpty() || width <= 0)
        return { text };
    return wrappedLines(text, font, width, maxLines);
}
} // namespace

QRect ContactRowPainter::trailingRect(const QRect& row)
{
    const int side = Scale::px(kTrailing);
    // QRect::right() is left + width - 1: unscaled, a row 400 wide and 90 high at 0,0 gives x =
    // 399 - 40 - 8 = 351 and y = 44 - 20 = 24.
    return { row.right() - side - Scale::px(kPadding), row.center().y() - side / 2, side, side };
}

void ContactRowPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QString& avatarName,
                              const QList<TextLine>& lines, Trailing trailing)
{
    const AppTheme& theme = theme_applier::activeTheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    paintRowBackground(painter, option);

    const double pad = Scale::exact(kPadding);
    const double side = row.height() - 2 * pad;
    const QRectF avatar(row.left() + pad, row.top() + pad, side, side);
    QPainterPath tile;
    tile.addRoundedRect(avatar, Scale::exact(kRadius), Scale::exact(kRadius));
    painter->fillPath(tile, theme.colorScheme.primary);
    QFont initials = option.font;
    initials.setPixelSize(Scale::fontPx(side * 0.34));
    initials.setBold(true);
    painter->setFont(initials);
    QColor initialsColor(Qt::white);
    initialsColor.setAlphaF(0.85);
    painter->setPen(initialsColor);
    painter->drawText(avatar, Qt::AlignCenter, avatarInitials(avatarName));

    const double trailingWidth = trailing == Trailing::none ? 0.0 : Scale::exact(kTrailing) + pad;
    const double left = avatar.right() + Scale::exact(16);
    // Unscaled, in a 400 by 90 row the tile ends at 82 and the text starts at 98; with a trailing
    // button 399 - 98 - 48 - 8 = 245 remains.
    const double width = row.right() - left - trailingWidth - pad;
    double y = row.top() + pad / 2;
    const double bottom = row.bottom() - pad / 2;
    for (int i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines.at(i);
        QFont font = option.font;
        font.setPixelSize(Scale::fontPx(line.pixelSize));
        font.setBold(line.bold);
        const QFontMetricsF metrics(font);
        painter->setFont(font);
        painter->setPen(i == 0 ? theme.textColor : theme.secondaryTextColor);
        for (const QString& text : wrapped(line.text, font, width, line.maxLines)) {
            // The 1 makes up for QRect::bottom() lying one short of the true edge. The break ends
            // this entry alone; a later entry in a smaller font may still fit.
            if (y + metrics.height() > bottom + 1)
                break;
            painter->drawText(QRectF(left, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                metrics.elidedText(text, Qt::ElideRight, width));
            y += metrics.height();
        }
    }

    if (trailing != Trailing::none) {
        const QRect box = trailingRect(row);
        const bool add = trailing == Trailing::add;
        const double icon = add ? 28 : 24;
        const QPixmap glyph = Icons::pixmap(add ? QStringLiteral("add") : QStringLiteral("chevron_right"),
            add ? theme.colorScheme.primary : theme.iconColor, icon);
        const double px = Scale::exact(icon);
        // The whole pixmap is the source, so it fills the target square whatever its own pixel
        // size.
        painter->drawPixmap(QRectF(box.center().x() - px / 2, box.center().y() - px / 2, px, px), glyph,
            QRectF(glyph.rect()));
    }
    painter->setPen(theme.dividerColor);
    painter->drawLine(QPointF(row.left(), row.bottom()), QPointF(row.right(), row.bottom()));
    paintRowFocus(painter, option);
    painter->restore();
}
