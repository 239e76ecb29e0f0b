#include "utils/combo_wheel_focus.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>

ComboWheelFocus::ComboWheelFocus(QObject* parent)
    : QObject(parent)
{
}

void ComboWheelFocus::install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new ComboWheelFocus(qApp));
}

bool ComboWheelFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel)
        return false;
    auto* combo = qobject_cast<QComboBox*>(watched);
    if (!combo)
        return false;
    if (event->type() == QEvent::Polish) {
        // Qt gives a focus-by-wheel widget the focus before it delivers the wheel event, which
        // would leave nothing to tell a focused drop-down from one merely scrolled over.
        if (combo->focusPolicy() == Qt::WheelFocus)
            combo->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (combo->hasFocus())
        return false;
    // Ignored and not delivered: the application hands the wheel on to the parents, up to the
    // scroll area that holds the drop-down.
    event->ignore();
    return true;
}
