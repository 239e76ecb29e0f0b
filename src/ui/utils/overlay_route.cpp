#include "utils/overlay_route.h"

#include "keyboard/key_hand_over.h"
#include "keyboard/tab_chain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>


OverlayRoute::OverlayRoute(QWidget* content, OverlayOptions options, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_options(options)
{
    setAttribute(Qt::WA_NoSystemBackground);
    content->setParent(this);
    content->show();
    content->installEventFilter(this);
    connect(content, &QObject::destroyed, this, [this] {
        if (!m_dying)
            Q_EMIT contentDestroyed();
    });
    placeContent();
    if (!m_options.takesKeyboard)
        qApp->installEventFilter(this);
}

OverlayRoute::~OverlayRoute()
{
    // The content dies with the route: that is not a loss to report. It goes here, while this is
    // still a whole OverlayRoute; left to QWidget's destructor, its destroyed() would reach the
    // handler above after this part of the object is gone.
    m_dying = true;
    if (m_content) {
        m_content->removeEventFilter(this);
        delete m_content.data();
    }
}

bool OverlayRoute::eventFilter(QObject* watched, QEvent* event)
{
    // The content asks for a new size when its texts change: place it again.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        placeContent();
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease)
        && holdsKeyFor(watched)) {
        // Taken, so that no shortcut acts on it either.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool OverlayRoute::holdsKeyFor(QObject* watched) const
{
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (m_options.takesKeyboard || !receiver || !isVisible() || receiver->window() != window())
        return false;
    // Keys typed as a layer closed wait for the control that will have the keyboard once this wait
    // is over.
    if (key_hand_over::isHolding())
        return false;
    // A layer opened above this one keeps its keys.
    const QObjectList& stacked = parentWidget()->children();
    for (QWidget* w = receiver; w && w != parentWidget(); w = w->parentWidget()) {
        if (w->parentWidget() == parentWidget() && w != this)
            return stacked.indexOf(w) < stacked.indexOf(this);
    }
    return true;
}

void OverlayRoute::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_options.barrierColor);
}

void OverlayRoute::mousePressEvent(QMouseEvent* event)
{
    // Presses that reach the route itself fell on the barrier: nothing below receives them.
    m_pressedOnBarrier = event->button() == Qt::LeftButton;
    event->accept();
}

void OverlayRoute::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click = m_pressedOnBarrier && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressedOnBarrier = false;
    if (click && m_options.barrierDismissible)
        Q_EMIT barrierClicked();
}

void OverlayRoute::resizeEvent(QResizeEvent*)
{
    placeContent();
}

bool OverlayRoute::focusNextPrevChild(bool next)
{
    // Keep Tab inside the overlay: the pages below are not reachable while it shows.
    if (m_content)
        focusNeighbourInChain(this, next);
    return true;
}

void OverlayRoute::placeContent()
{
    if (!m_content)
        return;
    const QRect area = rect();
    switch (m_options.placement) {
    case OverlayPlacement::Fill:
        m_content->setGeometry(area);
        break;
    case OverlayPlacement::Center: {
        const QSize hint = m_content->sizeHint().boundedTo(area.size());
        const int width = std::min(area.width(), std::max(hint.width(), m_content->minimumWidth()));
        const int height = std::min(area.height(),
                                     m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : hint.height());
        m_content->setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, QSize(width, height), area));
        break;
    }
    case OverlayPlacement::Bottom: {
        const int height = std::min(area.height(), m_content->sizeHint().height());
        m_content->setGeometry(0, area.height() - height, area.width(), height);
        break;
    }
    }
}
