/*
 * Offers the scaled radius, fonts, wrapped text and icons for painting tiles. The two drawing
 * functions save and restore the painter, so the caller's font and pen survive.
 */
#include "screens/sales/tiles/tile_painting.h"

#include "utils/icons.h"
#include "utils/scale.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace tile_painting {

double radius()
{
    return Scale::exact(5);
}

QFont nameFont(double width)
{
    QFont font;
    // The fraction is dropped: at scale 1 a width of 95 gives 15.5 and so 15 pixels. The minimum
    // of 1 is there because QFont needs a positive pixel size.
    font.setPixelSize(qMax(1, int(width / 10 + Scale::exact(6))));
    return font;
}

void drawWrapped(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, int maxLines)
{
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const QFontMetricsF metrics(font);
    // The layout only finds the line breaks; the lines are kept as strings so that they can be
    // shortened before drawing.
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        // When text remains after the last allowed line, that line is rebuilt from all the
        // remaining text and elided to the width.
        if (line.textStart() + line.textLength() < text.size() && lines.size() == maxLines)
            lines.last()
                = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, rect.width());
    }
    layout.endLayout();
    // Lines that do not fit the height are dropped from the end; the last one shown is cut.
    const double lineHeight = metrics.lineSpacing();
    // Three lines of 20 in a height of 50 need 60, so one goes and the second gets the ellipsis.
    // The last remaining line is kept even if it is too tall.
    while (lines.size() > 1 && lines.size() * lineHeight > rect.height()) {
        lines.removeLast();
        lines.last() = metrics.elidedText(lines.last() + QStringLiteral(" …"), Qt::ElideRight, rect.width());
    }
    const double top = rect.top() + (rect.height() - lines.size() * lineHeight) / 2;
    painter.save();
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF lineRect(rect.left(), top + i * lineHeight, rect.width(), lineHeight);
        painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignVCenter, lines.at(i));
    }
    painter.restore();
}

void drawIcon(
    QPainter& painter, const QPointF& topLeft, const QString& name, const QColor& color, double logicalSize)
{
    // Scaled here, so callers pass the unscaled size.
    const int size = Scale::px(logicalSize);
    painter.save();
    painter.setFont(Icons::font(size));
    painter.setPen(color);
    painter.drawText(QRectF(topLeft, QSizeF(size, size)), Qt::AlignCenter, Icons::glyph(name));
    painter.restore();
}

} // namespace tile_painting
