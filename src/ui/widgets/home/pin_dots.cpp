/*
 * Draws a PIN as a centred row of fixed-size cells, one per position. The setters store state and
 * schedule a repaint; paintEvent() then asks cellRect() for each cell and picks a circle or the
 * character from the stored text. cellRect() centres the row by the width that sizeHint() works
 * out.
 */
#include "widgets/home/pin_dots.h"

#include "localization/theme_applier.h"

#include <QPainter>

PinDots::PinDots(int count, QWidget* parent)
    : QWidget(parent)
    , m_count(qMax(0, count))
{
    setObjectName(QStringLiteral("pinDots"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PinDots::setText(const QString& text)
{
    m_text = text;
    update();
}

void PinDots::setShowText(bool show)
{
    m_showText = show;
    update();
}

void PinDots::setCount(int count)
{
    m_count = qMax(0, count);
    updateGeometry();
    update();
}

QSize PinDots::sizeHint() const
{
    // Gaps lie only between cells: 4 positions take 4 * 25 + 3 * 6 = 118 pixels. The inner qMax
    // keeps a count of 0 from adding a negative gap.
    return { m_count * kCellWidth + qMax(0, m_count - 1) * kGap, kCellHeight };
}

QRect PinDots::cellRect(int index) const
{
    const int left = (width() - sizeHint().width()) / 2;
    return { left + index * (kCellWidth + kGap), (height() - kCellHeight) / 2, kCellWidth, kCellHeight };
}

void PinDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(24); // the small headline size
    const QColor secondary = theme_applier::activeTheme().colorScheme.secondary;
    for (int i = 0; i < m_count; ++i) {
        const QRect cell = cellRect(i);
        const bool typed = i < m_text.size();
        if (m_showText && typed) {
            painter.setPen(secondary);
            painter.setFont(bold);
            painter.drawText(cell.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_text.at(i));
            continue;
        }
        const double side = cell.width() - 5;
        // QRect::center() rounds down to whole pixels, so the added 0.5 puts the 20-pixel circle
        // in the true middle of the 25-pixel cell, 2.5 from each side.
        const QRectF circle(cell.center().x() - side / 2 + 0.5, cell.center().y() - side / 2 + 0.5, side, side);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(typed ? QBrush(Qt::white) : QBrush(Qt::transparent));
        painter.drawEllipse(circle);
    }
}
