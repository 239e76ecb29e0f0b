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
    return Scale::size(48, 30);
}

void ToggleSwitch::showState(bool on)
{
    const QSignalBlocker blocker(this);
    setChecked(on);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = theme_applier::activeTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    const double trackHeight = area.height() * 0.6;
    const QRectF track(area.left(), area.center().y() - trackHeight / 2, area.width(), trackHeight);
    const bool on = isChecked();
    QColor trackColor = on ? theme.toggleSelected : QColor(0xbd, 0xbd, 0xbd);
    QColor thumbColor = on ? theme.toggleSelected : QColor(0xfa, 0xfa, 0xfa);
    if (on)
        trackColor.setAlpha(128);
    if (!isEnabled()) {
        trackColor = QColor(0, 0, 0, 30);
        thumbColor = QColor(0xe0, 0xe0, 0xe0);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);

    const double diameter = area.height() * 0.8;
    const double x = on ? area.right() - diameter : area.left();
    const QRectF thumb(x, area.center().y() - diameter / 2, diameter, diameter);
    if (hasFocus()) {
        QColor ring = theme.toggleSelected;
        ring.setAlpha(70);
        painter.setBrush(ring);
        painter.drawEllipse(thumb.adjusted(-2, -2, 2, 2));
    }
    painter.setBrush(thumbColor);
    painter.setPen(QPen(QColor(0, 0, 0, 50), 1));
    painter.drawEllipse(thumb);
}
