#include "keyboard/first_focus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

using ControlOf = std::function<QWidget*(QWidget* page)>;

void focusNow(QWidget* page, const ControlOf& controlOf, Qt::FocusReason reason)
{
    if (QWidget* control = controlOf(page)) {
        page->setFocusProxy(control);
        if (!control->hasFocus())
            control->setFocus(reason);
    }
}

// Focuses at once, so that keys typed right after the key that opened the page land in it, and
// once more a turn later for a page whose host hands the keyboard elsewhere while showing it.
void focusNowAndAfterShow(QWidget* page, const ControlOf& controlOf, Qt::FocusReason reason)
{
    focusNow(page, controlOf, reason);
    QTimer::singleShot(0, page, [page, controlOf, reason] {
        if (page->isVisible() && !page->isAncestorOf(QApplication::focusWidget()))
            focusNow(page, controlOf, reason);
    });
}

// Waits for the page's first show.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget* page, ControlOf controlOf, Qt::FocusReason reason)
        : QObject(page)
        , m_controlOf(std::move(controlOf))
        , m_reason(reason)
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            focusNowAndAfterShow(static_cast<QWidget*>(watched), m_controlOf, m_reason);
            deleteLater();
        }
        return false;
    }

private:
    ControlOf m_controlOf;
    Qt::FocusReason m_reason;
};

void focusOnShow(QWidget* page, ControlOf controlOf, Qt::FocusReason reason)
{
    if (!page)
        return;
    if (page->isVisible())
        focusNowAndAfterShow(page, controlOf, reason);
    else
        new ShowWatcher(page, std::move(controlOf), reason);
}

} // namespace

QWidget* firstTabbableChild(QWidget* container)
{
    if (!container)
        return nullptr;
    for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        // A scroll area only holds the controls; the keyboard belongs to what it holds.
        if (container->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(container)
            && w->isEnabled() && !qobject_cast<QScrollArea*>(w))
            return w;
    }
    return nullptr;
}

void focusFirstChildWhenShown(QWidget* page)
{
    focusOnShow(page, &firstTabbableChild, Qt::TabFocusReason);
}

void focusWhenShown(QWidget* page, QWidget* control)
{
    if (!page || !control)
        return;
    // The page is the proxy's owner from now on, also for a focus asked before it shows.
    page->setFocusProxy(control);
    QPointer<QWidget> guard(control);
    // No text selected: a stored name is not replaced by the next key.
    focusOnShow(page, [guard](QWidget*) { return guard.data(); }, Qt::OtherFocusReason);
}
