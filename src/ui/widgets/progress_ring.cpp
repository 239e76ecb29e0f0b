/*
 * Draws a ring as a track with an arc over it, the arc showing either a value or a turning
 * quarter. The setters store state and ask for a repaint, and paintEvent() reads it. A timer,
 * created at the first spin and owned by the ring, advances the angle; updateTurning() lets it run
 * only while spinning is on and the ring is shown.
 */
#include "widgets/progress_ring.h"

#include "localization/theme_applier.h"
#include "utils/scale.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

ProgressRing::ProgressRing(double diameter, double stroke, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_stroke(stroke)
    , m_track(0xE0, 0xE0, 0xE0)
{
    setObjectName(QStringLiteral("progressRing"));
    setFixedSize(sizeHint());
}

void ProgressRing::setValue(double value)
{
    // Out-of-range input is pulled in: 1.2 is stored as 1 and -0.3 as 0. While the ring spins, the
    // value is kept but not drawn.
    m_value = std::clamp(value, 0.0, 1.0);
    update();
}

void ProgressRing::setColors(const QColor& track, const QColor& arc)
{
    m_track = track;
    m_arc = arc;
    update();
}

void ProgressRing::setSpinning(bool on)
{
    if (on == m_spinning)
        return;
    m_spinning = on;
    if (on && !m_spin) {
        m_spin = new QTimer(this);
        m_spin->setInterval(16);
        connect(m_spin, &QTimer::timeout, this, [this] {
            // 6 degrees every 16 ms makes a full turn in 60 ticks, a little under a second.
            m_spinAngle = (m_spinAngle + 6) % 360;
            update();
        });
    }
    // Spinning may be switched on while the ring is hidden; the timer then waits for showEvent().
    updateTurning(isVisible());
    update();
}

bool ProgressRing::isTurning() const
{
    return m_spin && m_spin->isActive();
}

void ProgressRing::updateTurning(bool shown)
{
    if (!m_spin)
        return;
    // A ring on a page that is not shown (a stack's other page, a minimised window) costs nothing.
    if (m_spinning && shown)
        m_spin->start();
    else
        m_spin->stop();
}

void ProgressRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTurning(true);
}

void ProgressRing::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTurning(false);
}

QSize ProgressRing::sizeHint() const
{
    return Scale::size(m_diameter, m_diameter);
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = Scale::exact(m_stroke);
    // The pen straddles its path, so the path moves in by half the stroke: a stroke of 15 needs
    // 7.5 on each side to stay uncut.
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.setPen(QPen(m_track, stroke));
    painter.drawEllipse(ring);
    const QColor arc = m_arc.isValid() ? m_arc : theme_applier::activeTheme().colorScheme.primary;
    painter.setPen(QPen(arc, stroke, Qt::SolidLine, Qt::FlatCap));
    if (isSpinning()) {
        // Subtracting the angle turns the arc clockwise: at 6 it starts at 84 degrees and runs
        // back a quarter circle.
        painter.drawArc(ring, (90 - m_spinAngle) * 16, -90 * 16);
        return;
    }
    if (m_value <= 0)
        return;
    // Qt counts angles in 1/16 degree, anticlockwise from three o'clock.
    painter.drawArc(ring, 90 * 16, -static_cast<int>(m_value * 360 * 16));
}
