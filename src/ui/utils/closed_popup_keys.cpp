#include "utils/closed_popup_keys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ESIR_HAS_XCB 1
#endif

namespace {

bool isPopupWindow(const QWindow* window)
{
    return window && window->type() == Qt::Popup;
}

// The window a key event is delivered to first: a key reaches its window before any widget, a
// shortcut's override goes straight to the control that has the keyboard.
const QWindow* windowOf(QObject* receiver)
{
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return window;
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget->window()->windowHandle();
    return nullptr;
}

// One key, one layer. A key belongs to the layer that was on top when it was pressed: a pop-up
// (a pick list, a menu, a completer, a calendar) that handles a key by its override or its press
// may close on it, and the rest of that key (the press after its override, the repeats, the
// release) must not act on what lies beneath: Return that takes a pick list's item would press
// the default button of the form as well. Keys pressed after the pop-up closed that still reach
// its window (on X it keeps the keyboard until the server has taken its grab back) go on to the
// control that has the keyboard beneath.
class PopupKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (popupHasTheKeys(watched)) {
            notePopupKey(key);
            return false;
        }
        if (type == QEvent::ShortcutOverride)
            return false;
        if (isPopupsKey(key))
            return true;
        // A new key that reached a closed pop-up's window: the control beneath takes it.
        const QWindow* window = qobject_cast<QWindow*>(watched);
        if (!isPopupWindow(window) || window->isVisible())
            return false;
        QWidget* target = keyboardBeneath(window);
        if (!target)
            return false;
        QKeyEvent relayed(type, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                          key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        relayed.setTimestamp(key->timestamp());
        QCoreApplication::sendEvent(target, &relayed);
        return true;
    }

private:
    // The key's press, as its override and its press carry it.
    struct Press {
        int key = 0;
        quint32 scanCode = 0;
        quint64 timestamp = 0;

        bool operator==(const Press&) const = default;
    };

    static Press pressOf(const QKeyEvent* key) { return { key->key(), key->nativeScanCode(), key->timestamp() }; }

    // An open pop-up takes every key, wherever it was sent; a pop-up's own window is one only
    // while it shows.
    static bool popupHasTheKeys(QObject* receiver)
    {
        if (QApplication::activePopupWidget())
            return true;
        const QWindow* window = windowOf(receiver);
        return isPopupWindow(window) && window->isVisible();
    }

    void notePopupKey(const QKeyEvent* key)
    {
        switch (key->type()) {
        case QEvent::ShortcutOverride:
            // The press follows, when no pop-up may be left to take it.
            m_overridden = pressOf(key);
            break;
        case QEvent::KeyPress:
            m_overridden.reset();
            m_held.insert(key->key());
            break;
        default:
            // Released where it was pressed.
            if (!key->isAutoRepeat())
                m_held.remove(key->key());
            break;
        }
    }

    // True when the rest of a key the pop-up had is arriving after the pop-up closed.
    bool isPopupsKey(const QKeyEvent* key)
    {
        if (key->type() == QEvent::KeyPress) {
            const bool overridden = m_overridden == pressOf(key);
            m_overridden.reset();
            if (overridden) {
                m_held.insert(key->key());
                return true;
            }
            // Held down, it stays the pop-up's; pressed anew, it is a key of its own.
            if (key->isAutoRepeat())
                return m_held.contains(key->key());
            m_held.remove(key->key());
            return false;
        }
        if (!m_held.contains(key->key()))
            return false;
        if (!key->isAutoRepeat())
            m_held.remove(key->key());
        return true;
    }

    // The control that holds the keyboard in the window the pop-up dropped from.
    static QWidget* keyboardBeneath(const QWindow* popupWindow)
    {
        QWidget* popup = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == popupWindow)
                popup = top;
        }
        QWidget* beneath = popup && popup->parentWidget() ? popup->parentWidget()->window() : nullptr;
        QWidget* target = beneath ? beneath->focusWidget() : QApplication::focusWidget();
        if (!target || !target->isVisible() || target->window()->windowType() == Qt::Popup)
            return nullptr;
        return target;
    }

    // The override a pop-up saw last, until the press that follows it arrives.
    std::optional<Press> m_overridden;
    // Keys pressed while a pop-up had them and not released yet.
    QSet<int> m_held;
};

#ifdef ESIR_HAS_XCB
// A menu closed by Escape gives up its X window at once (it gets a new one when it opens again),
// and Qt drops the keys that arrive for a window it no longer knows. Those keys are turned to the
// window that has the keyboard, or had it before the pop-up opened, before Qt looks for theirs.
class GoneWindowKeys : public QAbstractNativeEventFilter {
public:
    GoneWindowKeys()
    {
        remember(QGuiApplication::focusWindow());
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [this](QWindow* window) { remember(window); });
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const auto type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // A release has the same layout as a press.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (isKnown(key->event))
            return false;
        if (const QWindow* keyboard = keyboardWindow())
            key->event = static_cast<xcb_window_t>(keyboard->winId());
        return false;
    }

private:
    void remember(QWindow* window)
    {
        if (window && window->type() != Qt::Popup)
            m_beneath = window;
    }

    static bool isKnown(xcb_window_t id)
    {
        const QWindowList windows = QGuiApplication::allWindows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [id](const QWindow* window) { return window->handle() && window->winId() == id; });
    }

    // The pop-up that had the keyboard took Qt's focus window with its X window.
    const QWindow* keyboardWindow() const
    {
        for (const QWindow* window : { QGuiApplication::focusWindow(), m_beneath.data() }) {
            if (window && window->handle() && window->isVisible())
                return window;
        }
        return nullptr;
    }

    // The last window other than a pop-up that had the keyboard.
    QPointer<QWindow> m_beneath;
};
#endif

} // namespace

void closed_popup_keys::install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new PopupKeys(qApp));
#ifdef ESIR_HAS_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Lives as long as the application: a native filter has no parent to own it.
        static GoneWindowKeys goneWindowKeys;
        qApp->installNativeEventFilter(&goneWindowKeys);
    }
#endif
}
