/*
 * Turns raw mouse events into one signal per finished sideways drag. An application-wide filter
 * picks out the events aimed at the area or its children and returns false for each, so the
 * widgets still receive them. A left press starts a list of samples, moves extend and trim it, and
 * the release reports the speed computed from what remains.
 */
#include "layouts/horizontal_swipe_detector.h"

#include "utils/scale.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

namespace {

// The speed is measured over the last stretch of the drag only.
constexpr qint64 kWindowMs = 100;

} // namespace

HorizontalSwipeDetector::HorizontalSwipeDetector(QWidget* area)
    : QObject(area)
    , m_area(area)
{
    qApp->installEventFilter(this);
}

bool HorizontalSwipeDetector::inArea(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && m_area && (widget == m_area || m_area->isAncestorOf(widget));
}

bool HorizontalSwipeDetector::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    if (!inArea(watched))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Global coordinates stay comparable when events come from different children, and dividing by
    // the scale keeps the slop distance the same at every scale.
    const double x = mouse->globalPosition().x() / Scale::factor();
    const qint64 ms = static_cast<qint64>(mouse->timestamp());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_pressed = true;
        m_dragging = false;
        m_start = mouse->globalPosition() / Scale::factor();
        m_samples = { { x, ms } };
    } else if (type == QEvent::MouseMove && m_pressed) {
        // The same move reaches the filter once per widget it propagates through.
        if (!m_samples.empty() && m_samples.back().ms == ms && m_samples.back().x == x)
            return false;
        m_samples.push_back({ x, ms });
        // Samples at 0, 60 and 130 ms lose the first one, as it is older than 100 ms. Two are kept
        // however old, because a speed needs two points.
        while (m_samples.size() > 2 && ms - m_samples.front().ms > kWindowMs)
            m_samples.pop_front();
        // Once set, this holds until the release, even if the pointer comes back to its start.
        if (std::abs(x - m_start.x()) > kSlop)
            m_dragging = true;
    } else if (type == QEvent::MouseButtonRelease && m_pressed && mouse->button() == Qt::LeftButton) {
        // Cleared before the signal, so the same release propagating to a parent widget does not
        // report twice.
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            // Counts a pause before letting go: 40 pixels in 80 ms, then held until 1000 ms, gives
            // 40 per second, which velocity() reports as 0.
            m_samples.push_back({ x, ms });
            Q_EMIT dragEnded(velocity());
        }
    }
    return false;
}

double HorizontalSwipeDetector::velocity() const
{
    if (m_samples.size() < 2)
        return 0;
    const Sample& first = m_samples.front();
    const Sample& last = m_samples.back();
    const qint64 elapsed = last.ms - first.ms;
    if (elapsed <= 0)
        return 0;
    const double speed = (last.x - first.x) * 1000.0 / static_cast<double>(elapsed);
    return std::abs(speed) < kMinSpeed ? 0 : speed;
}
