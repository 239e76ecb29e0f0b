/*
 * Paints a centred row of equal cells, one per page, whose width sizeHint() and dotRect() must
 * work out alike for the row to fill the hinted size.
 */
#include "widgets/page_dots.h"

#include "utils/scale.h"

#include <QPainter>

#include <algorithm>

PageDots::PageDots(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageDots"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PageDots::setCount(int count)
{
    m_count = std::max(0, count);
    updateGeometry();
    update();
}

// An index that has no dot leaves every dot a ring.
void PageDots::setCurrent(int index)
{
    m_current = index;
    update();
}

QSize PageDots::sizeHint() const
{
    const int cell = Scale::px(kDot + 2 * kSideMargin);
    return { m_count * cell, Scale::px(kDot + 2 * kVerticalMargin) };
}

QRect PageDots::dotRect(int index) const
{
    // Spare width is split between both sides. With unscaled pixels, 3 dots in a width of 100 have
    // cells of 12, start at (100 - 36) / 2 = 32 and put dot 1 at 32 + 12 + 2 = 46.
    const int cell = Scale::px(kDot + 2 * kSideMargin);
    const int left = (width() - m_count * cell) / 2;
    return { left + index * cell + Scale::px(kSideMargin), (height() - Scale::px(kDot)) / 2, Scale::px(kDot),
             Scale::px(kDot) };
}

void PageDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_count; ++i) {
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(i == m_current ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        painter.drawEllipse(QRectF(dotRect(i)).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
