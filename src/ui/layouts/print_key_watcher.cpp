#include "layouts/print_key_watcher.h"

#include "layouts/bill_sheet.h"
#include "services/data_service.h"

#include <QApplication>
#include <QKeyEvent>

#include <utility>

PrintKeyWatcher::PrintKeyWatcher(QWidget* area, std::function<void()> showBill)
    : QObject(area)
    , m_area(area)
    , m_showBill(std::move(showBill))
{
    qApp->installEventFilter(this);
}

bool PrintKeyWatcher::covers(const QWidget* widget) const
{
    if (!widget || !m_area)
        return false;
    if (widget == m_area || m_area->isAncestorOf(widget))
        return true;
    const QWidget* sheet = bill_sheet::shown();
    return sheet && (widget == sheet || sheet->isAncestorOf(widget));
}

bool PrintKeyWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_F10 && key->key() != Qt::Key_F12) || key->isAutoRepeat())
        return false;
    if (!covers(qobject_cast<QWidget*>(watched)))
        return false;
    DataService& data = DataService::instance();
    data.f10IsPressed();
    if (data.isF10Pressed && m_showBill)
        m_showBill();
    data.isF10Pressed = false;
    return true;
}
