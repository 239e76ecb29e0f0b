/*
 * Draws an on/off switch and offers a quiet way to set it. The drawing is a static function that
 * gets the state as arguments, so the widget and list delegates share one picture. An ordinary
 * flip emits toggled(), while showState() emits stateShown() instead.
 */
#include "widgets/toggle_switch.h"

#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "utils/scale.h"

#include <QPainter>
#include <QSignalBlocker>

namespace {

const QColor kThumbEdge(0, 0, 0, 50);

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return defaultSize();
}

void ToggleSwitch::showState(bool on)
{
    if (on == isChecked())
        return;
    {
        // The inner scope ends the blocking before stateShown() is emitted, which would otherwise
        // be swallowed too.
        const QSignalBlocker blocker(this);
        setChecked(on);
    }
    Q_EMIT stateShown(on);
}

QSize ToggleSwitch::defaultSize()
{
    return Scale::size(48, 30);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), isChecked(), isEnabled(), hasFocus());
}

void ToggleSwitch::paint(QPainter& painter, const QRectF& bounds, bool on, bool enabled, bool focused)
{
    const AppTheme& theme = theme_applier::activeTheme();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 leaves room for the focus ring. Bounds of 48 by 30 give an area of 44 by 26,
    // a track 15.6 high and a thumb 20.8 across, which stands out 2.6 above and below the track.
    const QRectF area = bounds.adjusted(2, 2, -2, -2);
    const double trackHeight = area.height() * 0.6;
    const QRectF track(area.left(), area.center().y() - trackHeight / 2, area.width(), trackHeight);
    QColor trackColor = on ? theme.toggleSelected : QColor(0xbd, 0xbd, 0xbd);
    QColor thumbColor = on ? theme.toggleSelected : QColor(0xfa, 0xfa, 0xfa);
    if (on)
        trackColor.setAlpha(128);
    // Replaces the colours of both states, so a disabled switch shows on or off by the thumb's
    // position alone.
    if (!enabled) {
        trackColor = QColor(0, 0, 0, 30);
        thumbColor = QColor(0xe0, 0xe0, 0xe0);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);

    const double diameter = area.height() * 0.8;
    const double x = on ? area.right() - diameter : area.left();
    const QRectF thumb(x, area.center().y() - diameter / 2, diameter, diameter);
    painter.setBrush(thumbColor);
    painter.setPen(QPen(kThumbEdge, 1));
    painter.drawEllipse(thumb);
    // Gives the ring the caller's painter settings, not the thumb's pen and brush.
    painter.restore();
    // The ring goes round the whole switch, in the margin left for it, on the light ground; its
    // inner edge can meet the thumb's grey edge.
    if (focused)
        focus_ring::paint(painter, bounds, focus_ring::ringOver({ kThumbEdge }));
}
