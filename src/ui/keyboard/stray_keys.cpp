#include "keyboard/stray_keys.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <utility>

#if __has_include(<xcb/xcb.h>) && defined(ESIR_LINKS_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define ESIR_STRAY_KEYS 1
#endif

namespace {

// The X server's key state has 16 bits: modifiers, buttons and the keyboard group use 15.
constexpr quint32 kTypedInBlockedMark = 0x8000;

} // namespace

#ifdef ESIR_STRAY_KEYS
namespace {

// A dialog that stays open this long after the server gave its blocked window the keyboard was
// not closing: it takes the keyboard back, as Qt gives it to a dialog. A screen reader's bridge
// hands every key on within this, answered or not.
constexpr int kClosingAtMostMs = 1000;

const QWindow* knownWindow(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.cbegin(), windows.cend(),
                                    [id](const QWindow* window) { return window->handle() && window->winId() == id; });
    return found == windows.cend() ? nullptr : *found;
}

// The shown modal window that blocks `window`, if any; the windows opened over it (its pop-ups)
// it does not block.
QWindow* modalBlocking(const QWindow* window)
{
    QWindow* modal = QGuiApplication::modalWindow();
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
    explicit StrayKeys(xcb_connection_t* connection)
        : m_connection(connection)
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
    void remember(QWindow* window)
    {
        if (window && window->type() != Qt::Popup)
            m_beneath = window;
    }

    // Qt would give the dialog the keyboard at once, while the keys it still has to take (an
    // Escape the bridge holds back) may close it: the keyboard would then go to no window. Qt is
    // told the dialog kept it; the window is told it has it once the dialog has closed.
    void focusIn(xcb_focus_in_event_t* focus)
    {
        auto* window = const_cast<QWindow*>(knownWindow(focus->event));
        QWindow* modal = window ? modalBlocking(window) : nullptr;
        if (!modal) {
            if (window)
                m_owedKeyboard = nullptr;
            return;
        }
        m_owedKeyboard = window;
        focus->event = static_cast<xcb_window_t>(modal->winId());
        const QPointer<QWindow> dialog(modal);
        QTimer::singleShot(kClosingAtMostMs, this, [this, dialog] { keyboardBackToDialog(dialog); });
    }

    void key(xcb_key_press_event_t* key)
    {
        if (const QWindow* window = knownWindow(key->event)) {
            if (const QWindow* modal = modalBlocking(window)) {
                key->state |= kTypedInBlockedMark;
                key->event = static_cast<xcb_window_t>(modal->winId());
            }
            return;
        }
        if (const QWindow* keyboard = keyboardWindow())
            key->event = static_cast<xcb_window_t>(keyboard->winId());
    }

    bool serverKeyboardOn(xcb_window_t id) const
    {
        xcb_get_input_focus_reply_t* reply
            = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const bool on = reply && reply->focus == id;
        free(reply);
        return on;
    }

    // The dialog has closed, and the window beneath has had the server's keyboard since: Qt is
    // told so.
    void giveOwedKeyboard()
    {
        const QPointer<QWindow> window = std::exchange(m_owedKeyboard, nullptr);
        if (!window || !window->isVisible() || !window->handle())
            return;
        const auto id = static_cast<xcb_window_t>(window->winId());
        if (!serverKeyboardOn(id))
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

    // The dialog stayed open: it was not closing, and takes the server's keyboard back from the
    // window it blocks, whose keys act nowhere.
    void keyboardBackToDialog(const QPointer<QWindow>& dialog)
    {
        const QWindow* window = m_owedKeyboard;
        if (!dialog || !window || modalBlocking(window) != dialog)
            return;
        if (serverKeyboardOn(static_cast<xcb_window_t>(window->winId())))
            dialog->requestActivate();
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

    xcb_connection_t* m_connection;
    // The last window other than a pop-up that had the keyboard.
    QPointer<QWindow> m_beneath;
    // The window the server gave the keyboard to while a dialog blocked it.
    QPointer<QWindow> m_owedKeyboard;
};

StrayKeys* strayKeys = nullptr;

} // namespace
#endif

void stray_keys::install()
{
#ifdef ESIR_STRAY_KEYS
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (strayKeys || !x11 || !x11->connection())
        return;
    // Owned by the application, and removed from its native filters as it goes.
    strayKeys = new StrayKeys(x11->connection());
    strayKeys->setParent(qApp);
    qApp->installNativeEventFilter(strayKeys);
#endif
}

bool stray_keys::isTypedInBlockedWindow(const QKeyEvent* key)
{
    return key->nativeModifiers() & kTypedInBlockedMark;
}

quint32 stray_keys::withoutBlockedMark(quint32 nativeModifiers)
{
    return nativeModifiers & ~kTypedInBlockedMark;
}
