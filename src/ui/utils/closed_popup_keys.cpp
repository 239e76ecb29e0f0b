#include "utils/closed_popup_keys.h"

#include "utils/escape_route.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ESIR_HAS_XCB 1
#endif

namespace {

bool isPopupWindow(const QWindow* window)
{
    return window && window->type() == Qt::Popup;
}

// The layer on top: the open pop-up, else the innermost layer that holds the keyboard, else the
// active window; none between windows (a dialog window closed, the main one not active yet).
QWidget* layerOnTop()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* focus = QApplication::focusWidget())
        return escape_route::layerHolding(focus);
    return QApplication::activeWindow();
}

// Whether a key press is a repeat of a key held down, as the X server says: Qt reads a repeat from
// the press that follows a release at the same time, when that press has already arrived, which a
// busy application often misses. Here each press is judged against the event before it, and the
// verdicts wait, key by key in the order read, for the events Qt makes of them later.
class ServerRepeats {
public:
    // The verdict on the oldest press of the key with `scanCode` that Qt has not sent on yet; none
    // when no press of it was read (not on X, or a key the application sends itself).
    std::optional<bool> takeVerdict(quint32 scanCode)
    {
        QList<bool>& verdicts = m_verdicts[scanCode];
        if (verdicts.isEmpty())
            return std::nullopt;
        return verdicts.takeFirst();
    }

    void read(bool press, quint32 scanCode, quint32 time)
    {
        if (press) {
            // The server repeats a held key as a release and a press with one time, back to back.
            QList<bool>& verdicts = m_verdicts[scanCode];
            // Bounded: a press Qt drops leaves its verdict behind.
            if (verdicts.size() >= 32)
                verdicts.removeFirst();
            verdicts << (m_down.contains(scanCode) || (m_lastWasRelease && m_lastCode == scanCode && m_lastTime == time));
            m_down.insert(scanCode);
        } else {
            m_down.remove(scanCode);
        }
        m_lastWasRelease = !press;
        m_lastCode = scanCode;
        m_lastTime = time;
    }

    // Where the keyboard left the application, the releases of the keys down go elsewhere.
    void forgetDown() { m_down.clear(); }

private:
    QHash<quint32, QList<bool>> m_verdicts;
    QSet<quint32> m_down;
    bool m_lastWasRelease = false;
    quint32 m_lastCode = 0;
    quint32 m_lastTime = 0;
};

ServerRepeats& serverRepeats()
{
    static ServerRepeats repeats;
    return repeats;
}

// One key, one layer. A key belongs to the layer on top when it was pressed (a pop-up, a dialog,
// a sheet, a page, a window), for as long as it is held: once that layer has closed or another
// lies over it, the rest of the key (the press that follows an override the pop-up closed on, the
// repeats, the release) reaches nothing, whether Qt marks the repeats as such or not. Return that
// takes a pick list's item must not press the form's default button, nor its repeats answer the
// question the choice opened; a held Escape closes one thing. A key pressed anew goes to the
// control that has the keyboard, once; one that reaches a closed pop-up's window (on X it keeps
// the keyboard until the server has taken its grab back) goes on to the control beneath.
//
// The rest of a key is known by its scan code, never by its time: with a screen reader listening,
// Qt's accessibility bridge takes each press and release from the platform and delivers a copy
// without a time once the reader has let it pass, well after the override the pop-up acted on.
class KeyStrokes : public QObject {
public:
    using QObject::QObject;

    // Keys are judged before any other filter sees them: filters installed later run first, and a
    // screen reader's bridge installs its own whenever a reader comes. Called between events only:
    // the application's filters must not move while one of them runs.
    void keepFirst() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (auto* window = qobject_cast<QWindow*>(watched))
            return type != QEvent::ShortcutOverride && relayFromClosedPopup(window, key);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || m_replaying || !isFirstStop(key, widget))
            return false;
        const quint32 code = codeOf(key);
        Stroke& stroke = m_strokes[code];
        if (type == QEvent::ShortcutOverride) {
            begin(stroke, key);
            stroke.overridden = true;
            // A pop-up takes its keys in the order they came. The platform sends a key's override
            // at once, but a screen reader's bridge holds presses back: the override of Return
            // would take the list's item before the arrow pressed first has moved to it. The
            // pop-up gets the override with its press.
            stroke.overrideAtPress = QApplication::activePopupWidget() != nullptr;
            if (stroke.overrideAtPress) {
                key->accept();
                return true;
            }
        } else if (type == QEvent::KeyPress) {
            // Its override came first where the platform sent one.
            if (!std::exchange(stroke.overridden, false))
                begin(stroke, key);
            if (std::exchange(stroke.overrideAtPress, false) && isOnTop(stroke))
                sendOverride(widget, key);
        }
        if (isOnTop(stroke))
            return false;
        // An override taken keeps shortcuts from the key as well.
        key->accept();
        return true;
    }

private:
    struct Stroke {
        // The layer on top when the key was pressed; none between windows.
        QPointer<QWidget> owner;
        bool hadOwner = false;
        bool held = false;
        // Its override has come, its press not yet.
        bool overridden = false;
        // Its override waits for its press.
        bool overrideAtPress = false;
    };

    // The key's layer is still the one on top; a key pressed between windows belongs to none.
    static bool isOnTop(const Stroke& stroke)
    {
        return !stroke.hadOwner || (stroke.owner && stroke.owner == layerOnTop() && stroke.owner->isVisible());
    }

    void sendOverride(QWidget* receiver, const QKeyEvent* press)
    {
        QKeyEvent override(QEvent::ShortcutOverride, press->key(), press->modifiers(), press->nativeScanCode(),
                           press->nativeVirtualKey(), press->nativeModifiers(), press->text(), press->isAutoRepeat(),
                           press->count());
        override.ignore();
        const QScopedValueRollback<bool> replaying(m_replaying, true);
        QCoreApplication::sendEvent(receiver, &override);
    }

    static quint32 codeOf(const QKeyEvent* key)
    {
        // Keys the application sends itself may have no scan code.
        return key->nativeScanCode() ? key->nativeScanCode() : quint32(key->key()) | 0x80000000u;
    }

    static void begin(Stroke& stroke, const QKeyEvent* key)
    {
        const std::optional<bool> serverSays = serverRepeats().takeVerdict(key->nativeScanCode());
        const bool repeat = key->isAutoRepeat() || serverSays.value_or(false);
        if (repeat && stroke.held)
            return;
        stroke.owner = layerOnTop();
        stroke.hadOwner = stroke.owner;
        stroke.held = true;
    }

    // A new key that reached a closed pop-up's window: the control beneath takes it.
    bool relayFromClosedPopup(const QWindow* window, const QKeyEvent* key)
    {
        if (!isPopupWindow(window) || window->isVisible())
            return false;
        QWidget* target = keyboardBeneath(window);
        if (!target)
            return false;
        QKeyEvent relayed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                          key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        relayed.setTimestamp(key->timestamp());
        // Judged there as the rest of the key its override began.
        QCoreApplication::sendEvent(target, &relayed);
        return true;
    }

    // The same event passes the filter once per widget on its way out, each time at a parent of
    // the widget before; a new one has another address, type or key.
    bool isFirstStop(const QKeyEvent* key, QWidget* receiver)
    {
        const bool seen = key == m_last && key->type() == m_lastType && key->key() == m_lastKey && m_lastReceiver
            && receiver->isAncestorOf(m_lastReceiver);
        m_last = key;
        m_lastType = key->type();
        m_lastKey = key->key();
        m_lastReceiver = receiver;
        return !seen;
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

    QHash<quint32, Stroke> m_strokes;
    bool m_replaying = false;
    // Compared, never read: the event is gone once delivered.
    const QKeyEvent* m_last = nullptr;
    QEvent::Type m_lastType = QEvent::None;
    int m_lastKey = 0;
    QPointer<QWidget> m_lastReceiver;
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

// Reads each key from the X server before Qt does: whether a press repeats a held key, and the
// strokes' filter put ahead of the others before Qt sends the key on.
class ServerKeyReader : public QAbstractNativeEventFilter {
public:
    explicit ServerKeyReader(KeyStrokes* strokes)
        : m_strokes(strokes)
    {
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                serverRepeats().forgetDown();
        });
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        serverRepeats().read(type == XCB_KEY_PRESS, key->detail, key->time);
        if (m_strokes)
            m_strokes->keepFirst();
        return false;
    }

private:
    QPointer<KeyStrokes> m_strokes;
};
#endif

} // namespace

void closed_popup_keys::install()
{
    static QPointer<KeyStrokes> strokes;
    if (!qApp)
        return;
    if (strokes) {
        strokes->keepFirst();
        return;
    }
    strokes = new KeyStrokes(qApp);
    qApp->installEventFilter(strokes);
#ifdef ESIR_HAS_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // They live as long as the application: a native filter has no parent to own it.
        static GoneWindowKeys goneWindowKeys;
        qApp->installNativeEventFilter(&goneWindowKeys);
        static ServerKeyReader keyReader(strokes);
        qApp->installNativeEventFilter(&keyReader);
    }
#endif
}
