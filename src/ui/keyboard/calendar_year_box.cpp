/*
 * Gives the keyboard back to a calendar when a focused spin box inside it hides, through an
 * application-wide filter that lets the event pass on.
 */
#include "keyboard/calendar_year_box.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QSpinBox>

namespace {

class YearBoxKeyboard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide)
            return false;
        auto* box = qobject_cast<QSpinBox*>(watched);
        if (!box || !box->hasFocus())
            return false;
        // The climb stops at the window, so a spin box with no calendar around it is left alone.
        for (QWidget* w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
            if (auto* calendar = qobject_cast<QCalendarWidget*>(w)) {
                calendar->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        return false;
    }
};

} // namespace

void calendar_year_box::install()
{
    qApp->installEventFilter(new YearBoxKeyboard(qApp));
}
