#include "utils/closed_popup_keys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ESIR_HAS_XCB 1
#endif

namespace {

// Keys that reach a closed pop-up's window (it is hidden, not gone) are caught there, before any
// of the pop-up's widgets, and sent to the control that holds the keyboard in the window beneath.
class HiddenPopupRelay : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || window->type() != Qt::Popup || window->isVisible())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Escape that closed the pop-up (on X a pick list closes on the key's override, and
        // the press follows) was the pop-up's: passed on, it would close what lies beneath as well.
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back)
            return false;
        QWidget* target = keyboardBeneath(window);
        if (!target)
            return false;
        QKeyEvent relayed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                          key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        relayed.setTimestamp(key->timestamp());
        QCoreApplication::sendEvent(target, &relayed);
        return true;
    }

private:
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
    qApp->installEventFilter(new HiddenPopupRelay(qApp));
#ifdef ESIR_HAS_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Lives as long as the application: a native filter has no parent to own it.
        static GoneWindowKeys goneWindowKeys;
        qApp->installNativeEventFilter(&goneWindowKeys);
    }
#endif
}
