/*
 * Draws slides around one fractional page position, m_position, which timer, animation and
 * dragging all change through setPosition(). The position is not wrapped: it may run below zero or
 * past the last slide, and is reduced to a slide index only when read. Timer, next(), previous()
 * and the end of a drag go through animateTo(), which also restarts the auto-play wait.
 */
#include "widgets/carousel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <QVariantAnimation>

#include <cmath>

namespace {

// The part of `source` that covers `target` when scaled up or down to fill it, centred.
QRectF coverSource(const QSize& source, const QSizeF& target)
{
    // The larger ratio leaves no gap. A 200x100 source for a 100x100 target gives max(0.5, 1) = 1,
    // so a 100x100 part is used, starting 50 from the left. The source must not be empty.
    const double scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF used(target.width() / scale, target.height() / scale);
    return { (source.width() - used.width()) / 2, (source.height() - used.height()) / 2, used.width(),
             used.height() };
}

} // namespace

Carousel::Carousel(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("carousel"));
    // Qt then does not clear the background, so paintEvent() has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer->setInterval(kAutoPlayMs);
    connect(m_timer, &QTimer::timeout, this, &Carousel::next);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPosition(value.toDouble()); });
}

void Carousel::setSlides(const QList<QPixmap>& slides)
{
    m_animation->stop();
    m_slides = slides;
    m_position = 0;
    // Reset together with the position, so new slides do not cause a pageChanged signal.
    m_reportedIndex = 0;
    restartTimer();
    update();
}

int Carousel::currentIndex() const
{
    if (m_slides.isEmpty())
        return 0;
    const int n = count();
    const auto rounded = static_cast<int>(std::lround(m_position));
    // The remainder of a negative number is negative in C++, hence the added n. With 3 slides,
    // position -1 gives -1 + 3 = 2, the last slide, and position 3 gives 0.
    return ((rounded % n) + n) % n;
}

void Carousel::setViewportFraction(double fraction)
{
    // The lower bound keeps the page from shrinking to nothing and limits how many pages are
    // painted.
    m_fraction = std::clamp(fraction, 0.1, 1.0);
    update();
}

void Carousel::setAutoPlay(bool on)
{
    m_autoPlay = on;
    restartTimer();
}

bool Carousel::isAutoPlaying() const
{
    return m_autoPlay && count() > 1;
}

void Carousel::next()
{
    if (count() < 2)
        return;
    // Rounding makes the target a resting position even in mid-movement: from 1.6 it is 3.
    animateTo(std::round(m_position) + 1);
}

void Carousel::previous()
{
    if (count() < 2)
        return;
    animateTo(std::round(m_position) - 1);
}

double Carousel::pageWidth() const
{
    return width() * m_fraction;
}

void Carousel::setPosition(double position)
{
    m_position = position;
    update();
    // Many animation steps fall on the same index; the signal goes out only when the rounded one
    // changes, about halfway between two pages.
    const int index = currentIndex();
    if (index != m_reportedIndex) {
        m_reportedIndex = index;
        Q_EMIT pageChanged(index);
    }
}

void Carousel::animateTo(double target)
{
    {
        // A finished animation reports its new end value at once when it is changed: that jump
        // must not move the slides.
        const QSignalBlocker quiet(m_animation);
        m_animation->stop();
        m_animation->setStartValue(m_position);
        m_animation->setEndValue(target);
    }
    // Started after the blocker has gone out of scope, because the slides move through the
    // animation's valueChanged signal.
    m_animation->start();
    restartTimer();
}

void Carousel::restartTimer()
{
    // A carousel that is not shown does not move on by itself.
    if (isAutoPlaying() && isVisible())
        m_timer->start();
    else
        m_timer->stop();
}

void Carousel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    restartTimer();
}

void Carousel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void Carousel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x21, 0x21, 0x21));
    if (m_slides.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double page = pageWidth();
    // With a width of 800 and a fraction of 0.8 the page is 640 wide and starts at 80, so 80
    // pixels of each neighbour show at rest.
    const double firstLeft = (width() - page) / 2;
    const int n = count();
    // Enough pages on each side to fill the width at the narrowest fraction.
    const int reach = static_cast<int>(std::ceil(width() / std::max(page, 1.0))) + 1;
    const auto base = static_cast<int>(std::floor(m_position));
    for (int k = base - reach; k <= base + reach; ++k) {
        const QRectF target(firstLeft + (k - m_position) * page, 0, page, height());
        if (!target.intersects(rect()))
            continue;
        const QPixmap& slide = m_slides.at(((k % n) + n) % n);
        if (slide.isNull())
            continue;
        painter.drawPixmap(target, slide, coverSource(slide.size(), target.size()));
    }
}

void Carousel::mousePressEvent(QMouseEvent* event)
{
    if (count() < 2 || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Holds the slides still under the pointer; animateTo() starts the timer again on release.
    m_animation->stop();
    m_timer->stop();
    m_dragStartX = event->position().x();
    m_dragStartPosition = m_position;
}

void Carousel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragStartX)
        return QWidget::mouseMoveEvent(event);
    // Dragging left raises the position: 160 pixels on a 640 wide page add 0.25.
    setPosition(m_dragStartPosition - (event->position().x() - *m_dragStartX) / std::max(pageWidth(), 1.0));
}

void Carousel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragStartX)
        return QWidget::mouseReleaseEvent(event);
    m_dragStartX.reset();
    // A fifth of a page is enough to move on; less springs back.
    const double moved = m_position - m_dragStartPosition;
    // Counted from the page where the drag began, so even a long drag moves on by one page at
    // most.
    double target = std::round(m_dragStartPosition);
    if (moved > 0.2)
        target += 1;
    else if (moved < -0.2)
        target -= 1;
    animateTo(target);
}
