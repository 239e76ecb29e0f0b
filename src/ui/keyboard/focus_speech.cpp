#include "keyboard/focus_speech.h"

#include "keyboard/current_item_focus.h"
#include "utils/navigator.h"
#include "widgets/progress_ring.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Long enough for what a close sets going at once (a give-back deferred to the next turn of the
// event loop, a window the server activates), short enough that the answer to Tab is immediate.
// While a wait shows, the news is looked at again this often until it is over.
constexpr int kRestMs = 60;
// A page that loads with the keyboard on it is told once loaded, or after this long at most: the
// cashier may be moving about a page that waits for long.
constexpr int kLongestLoadMs = 1500;

// Whether `control` still has the keyboard: a widget that lost it, or lies beneath a window that
// is taking it (shown, not yet active), is not told.
bool holdsKeyboard(QObject* control)
{
    if (!control->isWidgetType())
        return true;
    auto* widget = static_cast<QWidget*>(control);
    if (!widget->isVisible())
        return false;
    if (const QWidget* popup = QApplication::activePopupWidget())
        return widget == popup || popup->isAncestorOf(widget);
    if (widget != QApplication::focusWidget())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == widget->window();
}

// `control` shows a wait of its own (a page that loads with the keyboard on it): where the keyboard
// goes once it has loaded is where it rests.
bool loadsInside(const QWidget* control)
{
    if (!control)
        return false;
    const QList<ProgressRing*> rings = control->findChildren<ProgressRing*>();
    return std::any_of(rings.cbegin(), rings.cend(), [](const ProgressRing* ring) { return ring->isTurning(); });
}

class FocusSpeech : public QObject {
public:
    explicit FocusSpeech(QObject* parent)
        : QObject(parent)
    {
        m_rest.setSingleShot(true);
        m_rest.setInterval(kRestMs);
        connect(&m_rest, &QTimer::timeout, this, &FocusSpeech::tell);
        s_speech = this;
        m_next = QAccessible::installUpdateHandler(&take);
    }

    ~FocusSpeech() override
    {
        s_speech = nullptr;
        QAccessible::installUpdateHandler(m_next);
    }

private:
    static void take(QAccessibleEvent* event)
    {
        FocusSpeech* speech = s_speech;
        if (!speech)
            return;
        if (event->type() != QAccessible::Focus || !event->object()) {
            speech->pass(event);
            return;
        }
        if (!speech->m_control)
            speech->m_held.start();
        // The last news replaces what was held.
        speech->m_control = event->object();
        speech->m_child = event->child();
        speech->m_rest.start();
    }

    void tell()
    {
        // What a wait leads to is where the keyboard rests.
        const QWidget* focus = QApplication::focusWidget();
        if (Navigator::waitShowsOver(focus) || (loadsInside(focus) && m_held.elapsed() < kLongestLoadMs)) {
            m_rest.start();
            return;
        }
        QPointer<QObject> control = std::exchange(m_control, nullptr);
        int child = m_child;
        if (!control || !holdsKeyboard(control)) {
            // Moved on without news (a pop-up closed, a window activated): told where it rests.
            control = QApplication::focusWidget();
            child = -1;
            if (!control || !holdsKeyboard(control))
                return;
        }
        QAccessibleEvent event(control, QAccessible::Focus);
        // A list told alone is heard by its current item.
        if (child < 0 && control->isWidgetType())
            child = current_item_focus::currentChild(static_cast<QWidget*>(control.data()));
        if (child >= 0)
            event.setChild(child);
        pass(&event);
    }

    // To whatever took Qt's events before, this handler out of the way meanwhile.
    void pass(QAccessibleEvent* event)
    {
        QAccessible::installUpdateHandler(m_next);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(&take);
    }

    static inline FocusSpeech* s_speech = nullptr;
    QAccessible::UpdateHandler m_next = nullptr;
    QTimer m_rest;
    QElapsedTimer m_held; // since the news held now first came
    QPointer<QObject> m_control;
    int m_child = -1;
};

} // namespace

void focus_speech::install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    new FocusSpeech(qApp);
}
