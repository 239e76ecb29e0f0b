#include "keyboard/focus_guard.h"

#include "keyboard/focus_return.h"
#include "utils/navigator.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcGuard, "esir.focusguard", QtInfoMsg)

bool isPlainContainer(const QWidget* widget)
{
    const QByteArray name = widget->metaObject()->className();
    return name == "QWidget" || name == "QFrame" || name == "QScrollArea" || name == "QStackedWidget"
        || name == "QMainWindow";
}

bool hasName(const QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    return face && !face->text(QAccessible::Name).trimmed().isEmpty();
}

Navigator* navigatorOf(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* navigator = qobject_cast<Navigator*>(window))
        return navigator;
    return window->findChild<Navigator*>();
}

// The layer the keyboard belongs to now: the overlay on top, else the page on top (a spinner
// leaves it beneath).
QWidget* topLayer(Navigator* navigator)
{
    return navigator->keyboardLayer();
}

bool isActivation(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
}

class FocusGuard : public QObject {
public:
    explicit FocusGuard(QObject* parent)
        : QObject(parent)
    {
        m_look.setSingleShot(true);
        m_look.setInterval(0);
        connect(&m_look, &QTimer::timeout, this, &FocusGuard::look);
        connect(qApp, &QApplication::focusChanged, this, &FocusGuard::focusChanged);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::EnabledChange:
            if (watched == m_busy && m_busy->isEnabled())
                QTimer::singleShot(0, this, &FocusGuard::giveBackToBusy);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Enter on what stands in for a working button would act on the wrong control.
            if (isBusyWorking() && watched == m_busyTo.data() && isActivation(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::WindowActivate:
            if (qobject_cast<QWidget*>(watched) && static_cast<QWidget*>(watched)->isWindow())
                queueCheck();
            break;
        case QEvent::Show:
            // The guard looks again when something shows while the keyboard is not on a control
            // that can keep it: on a slow machine a page or layer may show after the guard's own
            // looks, and only then can its controls take the keyboard.
            if (!m_moving && watched->isWidgetType()) {
                QWidget* focused = QApplication::focusWidget();
                if (!focused || !focus_guard::isRest(focused))
                    queueCheck();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void focusChanged(QWidget* old, QWidget* now)
    {
        if (m_moving) {
            // The guard's own move: whatever works goes on working.
        } else if (old && !old->isEnabled() && old->isVisible()) {
            // A stand-in disabled in turn (the form's other buttons, "delete" among them) hands
            // the keyboard on: the button that was pressed stays the one to give it back to.
            if (!m_busy || m_busy->isEnabled() || old != m_busyTo) {
                m_busy = old;
                m_busyCovered = false;
            }
            m_busyTo = now;
        } else if (m_busy && now && now != m_busy) {
            busyFocusMoved(now);
        } else if (now && now == m_busy) {
            forgetBusy();
        }
        if (now && focus_guard::isRest(now))
            m_lastRest = now;
        queueCheck();
    }

    // A button of a layer that has closed (a question's answer, disabled once chosen) works no
    // more: the keys after it belong to where the keyboard went, however late the layer is deleted.
    bool isBusyWorking() const { return m_busy && !m_busy->isEnabled() && m_busy->isVisible(); }

    void forgetBusy()
    {
        m_busy = nullptr;
        m_busyTo = nullptr;
        m_busyCovered = false;
    }

    // True while a layer opened above the working button (the alert of its refusal) is on top.
    bool busyCovered() const
    {
        Navigator* navigator = m_busy ? navigatorOf(m_busy->window()) : nullptr;
        QWidget* layer = navigator ? topLayer(navigator) : nullptr;
        return layer && layer != m_busy && !layer->isAncestorOf(m_busy);
    }

    void busyFocusMoved(QWidget* now)
    {
        if (busyCovered()) {
            // Into what opened above the form (the refusal's alert): not the form's decision.
            m_busyCovered = true;
        } else if (m_busyCovered) {
            // Back from above: where the keyboard lands stands in until the button is given back.
            m_busyCovered = false;
            m_busyTo = now;
            if (m_busy->isEnabled())
                QTimer::singleShot(0, this, &FocusGuard::giveBackToBusy);
        } else if (now != m_busyTo) {
            // The keyboard moved on by a key or the form's own choice (the offending field).
            forgetBusy();
        }
    }

    void giveBackToBusy()
    {
        if (!m_busy || !m_busy->isEnabled())
            return;
        // An alert of the refusal above the form: the button is given back once it has closed.
        if (busyCovered())
            return;
        QWidget* focused = QApplication::focusWidget();
        const bool untouched = !focused || focused == m_busyTo || !focus_guard::isRest(focused);
        QWidget* busy = m_busy;
        forgetBusy();
        if (untouched && focus_return::canTake(busy) && busy->window()->isActiveWindow())
            busy->setFocus(Qt::OtherFocusReason);
    }

    // The look waits for the event loop by a timer of no delay, not by a posted call. A move made
    // inside a long stretch of posted work (on a slow machine, the shell built from the loader's
    // answer and focused as a whole) would post the look behind that work: Qt sends what is posted
    // meanwhile only on its next round, after the timers that fell due meanwhile and the keys
    // typed meanwhile, which would all find the keyboard on the shell. Qt runs timers in the order
    // they fall due, so this look comes before any timer started after the move.
    void queueCheck()
    {
        if (!m_look.isActive())
            m_look.start();
    }

    void look()
    {
        check();
        // Once more when what closed has gone: a page deleted later takes the keyboard along.
        QTimer::singleShot(30, this, &FocusGuard::check);
    }

    void check()
    {
        const QScopedValueRollback<bool> moving(m_moving, true);
        QWidget* window = QApplication::activeWindow();
        Navigator* navigator = navigatorOf(window);
        if (!navigator)
            return;
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused->window() == window && focus_guard::isRest(focused))
            return;
        // A menu or pick list keeps the keyboard while it is open, and Qt gives it back as it closes.
        if (focused && focused->window()->windowType() == Qt::Popup && focused->window()->isVisible())
            return;
        qCDebug(lcGuard) << "keyboard on" << focused << "top" << topLayer(navigator) << "last" << m_lastRest;
        QWidget* layer = topLayer(navigator);
        if (!layer)
            return;
        const auto inLayer = [layer](const QWidget* widget) { return layer == widget || layer->isAncestorOf(widget); };
        // A tap on what takes no keyboard leaves it where it was.
        if (focused && focus_return::tappedLast(focused) && m_lastRest && m_lastRest != focused
            && inLayer(m_lastRest) && focus_return::canTake(m_lastRest)) {
            m_lastRest->setFocus(Qt::OtherFocusReason);
            return;
        }
        // A page or panel focused as a whole hands the keyboard to its first control.
        if (focused && focused->isVisible() && inLayer(focused) && focus_return::focusFirstStop(focused))
            return;
        // A working button left nothing behind: the keyboard waits on the first control of its
        // form (where Enter does nothing meanwhile), and goes back to it once it is done.
        if (isBusyWorking() && inLayer(m_busy)) {
            for (QWidget* w = m_busy->parentWidget(); w && inLayer(w); w = w->parentWidget()) {
                if (focus_return::focusFirstStop(w)) {
                    m_busyTo = QApplication::focusWidget();
                    return;
                }
            }
        }
        if (m_lastRest && m_lastRest != focused && inLayer(m_lastRest) && focus_return::canTake(m_lastRest)) {
            m_lastRest->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (focus_return::focusFirstStop(layer))
            return;
        // Nothing in it takes the keyboard yet (a form still loading): it rests on the layer
        // itself, which says what it is.
        QWidget* named = layer;
        while (named && !hasName(named))
            named = named->focusProxy();
        if (named && focused != named)
            named->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QWidget> m_lastRest;
    QPointer<QWidget> m_busy;
    QPointer<QWidget> m_busyTo;
    bool m_busyCovered = false;
    QTimer m_look;
    bool m_moving = false;
};

} // namespace

void focus_guard::install()
{
    new FocusGuard(qApp);
}

bool focus_guard::isRest(const QWidget* widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    if (hasName(widget))
        return true;
    // A container, a page focused as a whole or a filler that takes a click tells a screen reader
    // nothing.
    return !isPlainContainer(widget) && (widget->focusPolicy() & Qt::TabFocus);
}
