#include "layouts/print_key_watcher.h"

#include "services/data_service.h"

#include <QApplication>
#include <QKeyEvent>

PrintKeyWatcher::PrintKeyWatcher(QWidget* area)
    : QObject(area)
    , m_area(area)
{
    qApp->installEventFilter(this);
}

bool PrintKeyWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_F10 && key->key() != Qt::Key_F12) || key->isAutoRepeat())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_area || !(widget == m_area || m_area->isAncestorOf(widget)))
        return false;
    DataService::instance().f10IsPressed();
    return true;
}
