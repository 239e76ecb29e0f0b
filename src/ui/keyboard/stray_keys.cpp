#include "keyboard/stray_keys.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <utility>

#if __has_include(<xcb/xcb.h>) && defined(ESIR_LINKS_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define ESIR_STRAY_KEYS 1
#endif

#ifdef ESIR_STRAY_KEYS
namespace {

// A screen reader's bridge hands every key on within this, answered or not.
constexpr qint64 kBridgeHoldsAtMostMs = 1000;

const QWindow* knownWindow(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.cbegin(), windows.cend(),
                                    [id](const QWindow* window) { return window->handle() && window->winId() == id; });
    return found == windows.cend() ? nullptr : *found;
}

// The shown modal window that blocks `window`, if any; the windows opened over it (its pop-ups)
// it does not block.
const QWindow* modalBlocking(const QWindow* window)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !modal->isVisible() || !modal->handle())
        return nullptr;
    for (const QWindow* w = window; w; w = w->transientParent()) {
        if (w == modal)
            return nullptr;
    }
    if (modal->modality() == Qt::ApplicationModal)
        return modal;
    for (const QWindow* w = modal->transientParent(); w; w = w->transientParent()) {
        if (w == window)
            return modal;
    }
    return nullptr;
}

class StrayKeys : public QObject, public QAbstractNativeEventFilter {
public:
    StrayKeys(std::function<bool()> keysHeldBack, xcb_connection_t* connection)
        : m_keysHeldBack(std::move(keysHeldBack))
        , m_connection(connection)
    {
        remember(QGuiApplication::focusWindow());
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &StrayKeys::remember);
        qApp->installEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_FOCUS_IN:
            focusIn(reinterpret_cast<xcb_focus_in_event_t*>(event));
            break;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            // A release has the same layout as a press.
            key(reinterpret_cast<xcb_key_press_event_t*>(event));
            m_sinceKey.start();
            break;
        default:
            break;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowUnblocked && watched == m_owedKeyboard.data())
            giveOwedKeyboard();
        return false;
    }

private:
    // Whether a screen reader's bridge may still hold keys back: it holds them now, or it is on and
    // a key came a moment ago. The keys read from the server reach the bridge only later, once Qt
    // hands them to their windows, so what it holds now may not tell of the last ones yet.
    bool mayHoldKeys() const
    {
        return m_keysHeldBack()
            || (QAccessible::isActive() && m_sinceKey.isValid() && !m_sinceKey.hasExpired(kBridgeHoldsAtMostMs));
    }

    void remember(QWindow* window)
    {
        if (window && window->type() != Qt::Popup)
            m_beneath = window;
    }

    void focusIn(xcb_focus_in_event_t* focus)
    {
        const QWindow* window = knownWindow(focus->event);
        const QWindow* modal = window ? modalBlocking(window) : nullptr;
        if (!modal || !mayHoldKeys()) {
            if (window)
                m_owedKeyboard = nullptr;
            return;
        }
        // Qt would take the window's keys from here on and drop them while it is blocked.
        m_owedKeyboard = const_cast<QWindow*>(window);
        focus->event = static_cast<xcb_window_t>(modal->winId());
    }

    void key(xcb_key_press_event_t* key)
    {
        if (const QWindow* window = knownWindow(key->event)) {
            if (const QWindow* modal = modalBlocking(window); modal && mayHoldKeys())
                key->event = static_cast<xcb_window_t>(modal->winId());
            return;
        }
        if (const QWindow* keyboard = keyboardWindow())
            key->event = static_cast<xcb_window_t>(keyboard->winId());
    }

    // The dialog has closed, and the window beneath has had the server's keyboard since: Qt is
    // told so.
    void giveOwedKeyboard()
    {
        const QPointer<QWindow> window = std::exchange(m_owedKeyboard, nullptr);
        if (!window || !window->isVisible() || !window->handle())
            return;
        const auto id = static_cast<xcb_window_t>(window->winId());
        xcb_get_input_focus_reply_t* reply
            = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const bool hasKeyboard = reply && reply->focus == id;
        free(reply);
        if (!hasKeyboard)
            return;
        // Told by an event of its own, not by moving the keyboard away and back: a key pressed in
        // between would go nowhere.
        xcb_focus_in_event_t focusIn {};
        focusIn.response_type = XCB_FOCUS_IN;
        focusIn.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        focusIn.event = id;
        focusIn.mode = XCB_NOTIFY_MODE_NORMAL;
        char message[32] {};
        static_assert(sizeof(focusIn) <= sizeof(message));
        std::memcpy(message, &focusIn, sizeof(focusIn));
        xcb_send_event(m_connection, false, id, XCB_EVENT_MASK_FOCUS_CHANGE, message);
        xcb_flush(m_connection);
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

    std::function<bool()> m_keysHeldBack;
    // Since the last key read from the server.
    QElapsedTimer m_sinceKey;
    xcb_connection_t* m_connection;
    // The last window other than a pop-up that had the keyboard.
    QPointer<QWindow> m_beneath;
    // The window the server gave the keyboard to while a dialog blocked it.
    QPointer<QWindow> m_owedKeyboard;
};

} // namespace
#endif

void stray_keys::install(std::function<bool()> keysHeldBack)
{
#ifdef ESIR_STRAY_KEYS
    static bool installed = false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (installed || !x11 || !x11->connection())
        return;
    installed = true;
    // Owned by the application, and removed from its native filters as it goes.
    auto* strayKeys = new StrayKeys(std::move(keysHeldBack), x11->connection());
    strayKeys->setParent(qApp);
    qApp->installNativeEventFilter(strayKeys);
#else
    Q_UNUSED(keysHeldBack)
#endif
}
