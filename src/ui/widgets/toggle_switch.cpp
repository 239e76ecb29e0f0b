#include "widgets/toggle_switch.h"

#include "localization/theme_applier.h"
#include "utils/scale.h"

#include <QPainter>
#include <QSignalBlocker>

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
    const QRectF area = bounds.adjusted(2, 2, -2, -2);
    const double trackHeight = area.height() * 0.6;
    const QRectF track(area.left(), area.center().y() - trackHeight / 2, area.width(), trackHeight);
    QColor trackColor = on ? theme.toggleSelected : QColor(0xbd, 0xbd, 0xbd);
    QColor thumbColor = on ? theme.toggleSelected : QColor(0xfa, 0xfa, 0xfa);
    if (on)
        trackColor.setAlpha(128);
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
    if (focused) {
        QColor ring = theme.toggleSelected;
        ring.setAlpha(70);
        painter.setBrush(ring);
        painter.drawEllipse(thumb.adjusted(-3, -3, 3, 3));
    }
    painter.setBrush(thumbColor);
    painter.setPen(QPen(QColor(0, 0, 0, 50), 1));
    painter.drawEllipse(thumb);
    painter.restore();
}
