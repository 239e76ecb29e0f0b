#include "keyboard/calendar_typing.h"

#include <QCalendarWidget>
#include <QFrame>

namespace calendar_typing {

// The typed date shows in a plain frame, a direct child of the calendar.
bool showsTypedDate(const QCalendarWidget* calendar)
{
    if (!calendar)
        return false;
    for (QObject* child : calendar->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->metaObject() == &QFrame::staticMetaObject && widget->isVisible())
            return true;
    }
    return false;
}

} // namespace calendar_typing
