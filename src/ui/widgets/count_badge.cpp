/*
 * Paints a number centred on a filled circle and derives its size from the same text and font,
 * which is why a new count renews both the layout and the picture.
 */
#include "widgets/count_badge.h"

#include "utils/scale.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

CountBadge::CountBadge(QColor color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    QFont small = font();
    small.setBold(true);
    small.setPixelSize(Scale::px(11));
    setFont(small);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The circle is drawn on a clear ground: whatever lies under its corners shows through.
    setAttribute(Qt::WA_TranslucentBackground);
}

void CountBadge::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    updateGeometry();
    update();
}

QSize CountBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The largest of three demands becomes the side of a square. With unscaled pixels, a font 14
    // high and a text 30 wide, they are 18, 18 and 38, so the side is 38.
    const int side = std::max({ Scale::px(18), metrics.height() + Scale::px(4),
                                metrics.horizontalAdvance(text()) + Scale::px(8) });
    return { side, side };
}

void CountBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    // Keeps the circle round in any rectangle: 30 by 20 gives a side of 20 and a left offset of 5.
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, text());
}
