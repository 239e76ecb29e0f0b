/*
 * Times a left press on a cell of the watched viewport. The press starts the timer, and moving too
 * far, releasing or hiding stops it; if it runs out, held() is emitted and the next release is
 * swallowed.
 */
#include "screens/sales/tiles/cell_press_and_hold.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

#include <utility>

CellPressAndHold::CellPressAndHold(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kHoldMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Set before the signal, so that a handler calling cancel() can clear it again and let the
        // release through.
        m_fired = true;
        Q_EMIT held(m_row, m_at);
    });
    m_viewport->installEventFilter(this);
}

void CellPressAndHold::cancel()
{
    m_timer.stop();
    m_fired = false;
}

bool CellPressAndHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click, and it has to be able to start a
    // hold too.
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        cancel();
        const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            m_row = index.row();
            m_at = mouse->position().toPoint();
            m_timer.start();
        }
        break;
    }
    case QEvent::MouseMove: {
        const QPoint moved = static_cast<QMouseEvent*>(event)->position().toPoint() - m_at;
        if (m_timer.isActive() && moved.manhattanLength() > QApplication::startDragDistance())
            m_timer.stop();
        break;
    }
    case QEvent::MouseButtonRelease:
        // True once after a hold, and the flag is cleared for the next press.
        m_timer.stop();
        // The release that ends a hold is no tap.
        return std::exchange(m_fired, false);
    case QEvent::Hide:
        cancel();
        break;
    default:
        break;
    }
    return false;
}
