#include "utils/first_focus.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace {

void focusNow(QWidget* page)
{
    if (QWidget* first = firstTabbableChild(page)) {
        page->setFocusProxy(first);
        first->setFocus(Qt::TabFocusReason);
    }
}

// Waits for the page's first show; the layout settles one turn of the event loop later.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(QWidget* page)
        : QObject(page)
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* page = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, page, [page] { focusNow(page); });
            deleteLater();
        }
        return false;
    }
};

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
    if (!page)
        return;
    if (page->isVisible())
        QTimer::singleShot(0, page, [page] { focusNow(page); });
    else
        new ShowWatcher(page);
}
