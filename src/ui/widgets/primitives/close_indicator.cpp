#include "widgets/primitives/close_indicator.h"

#include "localization/theme_applier.h"
#include "utils/navigator.h"

#include <QMouseEvent>
#include <QPainter>

CloseIndicator::CloseIndicator(double leftInset, QWidget* parent)
    : QWidget(parent)
    , m_leftInset(leftInset)
{
    setFixedHeight(34);
    setCursor(Qt::PointingHandCursor);
}

QRect CloseIndicator::barRect() const
{
    const int inset = qRound(m_leftInset);
    // The strip ends where the help icon begins; the bar is centred on strip plus icon.
    const int rest = width() - inset;
    return { inset + (rest - 44) / 2, 20, 44, 4 };
}

void CloseIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme_applier::activeTheme().colorScheme.primary);
    painter.drawRoundedRect(barRect(), 4, 4);
}

void CloseIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    Q_EMIT tapped();
    // The sheet that holds the bar; it is the topmost route whenever the bar can be tapped.
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    for (QWidget* overlay : navigator->overlays()) {
        if (overlay->isAncestorOf(this)) {
            navigator->removeOverlay(overlay);
            return;
        }
    }
}
