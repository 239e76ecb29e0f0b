#include "utils/focus_return.h"

#include "utils/first_focus.h"

#include <QApplication>

namespace {

// The last control disabled while it held the keyboard, and where Qt moved the keyboard then.
QPointer<QWidget> displacedFrom;
QPointer<QWidget> displacedTo;

} // namespace

void focus_return::install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (old && !old->isEnabled()) {
            displacedFrom = old;
            displacedTo = now;
        } else if (now != displacedTo) {
            displacedFrom = nullptr;
            displacedTo = nullptr;
        }
    });
}

QWidget* focus_return::opener()
{
    QWidget* focused = QApplication::focusWidget();
    if (displacedFrom && focused == displacedTo)
        return displacedFrom;
    return focused;
}

bool focus_return::canTake(const QWidget* control)
{
    return control && control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
}

bool focus_return::focusFirstStop(QWidget* container, Qt::FocusReason reason)
{
    if (!container || !container->isVisible())
        return false;
    // A container names its first control through its focus proxy; one that has gone or hides
    // makes way for the first Tab stop. A proxy that is itself only a frame (a sheet's panel)
    // hands on to its own first stop.
    QWidget* control = container->focusProxy();
    while (control && control->focusProxy())
        control = control->focusProxy();
    if (control && control->focusPolicy() == Qt::NoFocus)
        control = firstTabbableChild(control);
    if (!control || !control->isVisible() || !control->isEnabled())
        control = firstTabbableChild(container);
    if (!control)
        return false;
    control->setFocus(reason);
    return true;
}

bool focus_return::restore(QWidget* opener, QWidget* beneath)
{
    if (canTake(opener) && (!beneath || beneath == opener || beneath->isAncestorOf(opener))) {
        opener->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return focusFirstStop(beneath);
}
