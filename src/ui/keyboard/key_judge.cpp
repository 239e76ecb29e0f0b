#include "keyboard/key_judge.h"

#include "keyboard/bridge_copy_stamps.h"
#include "keyboard/bridge_held_keys.h"
#include "keyboard/escape_route.h"
#include "keyboard/held_keys.h"
#include "keyboard/key_hand_over.h"
#include "keyboard/server_key_state.h"
#include "keyboard/stray_keys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcKeys, "esir.keys", QtInfoMsg)

// The layer on top: the open pop-up, else the innermost layer that holds the keyboard, else the
// active window; none between windows (a dialog window closed, the main one not active yet).
QWidget* layerOnTop()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    // The control a closed dialog window left with the keyboard holds no layer any more.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->isVisible())
        return escape_route::layerHolding(focus);
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// One key, one layer, one control. A key belongs to the layer on top when it was pressed (a
// pop-up, a dialog, a sheet, a page, a window) for as long as it is held: once that layer has
// closed or another lies over it, the rest of the key (the press that follows an override the
// pop-up closed on, the repeats, the release) reaches nothing. Return that takes a pick list's item
// must not press the form's default button, nor its repeats answer the question the choice opened.
// Within the layer, a held key acts once: its repeats reach nothing but what held_keys lets repeat,
// on the control that took the first press; and the release goes only to the control that took the
// press, so that a press that moved the keyboard on is not taken again where it went (a field's
// Return and its form's, the code's Return and the quantity's). A key pressed anew goes to the
// control that has the keyboard, once; one that reaches a closed window goes on to the control
// beneath (on X a pop-up keeps the keyboard until the server has taken its grab back, and a
// screen reader's bridge posts its copy to the window the key first reached).
//
// Where a key is judged is the order Qt delivers presses in. With a screen reader listening, Qt's
// accessibility bridge takes each press and release from the platform and posts a copy (without a
// time) once the reader has let it pass, while the key's override from the platform comes at once,
// ahead of the presses still held: a key typed right after the one that closes a layer would be
// judged by the layer it never reached. Qt sends a posted press's override again just before the
// press, in order; the platform's early one is then taken here and goes nowhere, so shortcuts too
// act in the order the keys came. The rest of a key is known by its scan code, never by its time.
class KeyJudge : public QObject {
public:
    using QObject::QObject;

    // Keys are judged before any other filter sees them: filters installed later run first, and a
    // screen reader's bridge installs its own whenever a reader comes. Called between events only:
    // the application's filters must not move while one of them runs.
    void keepFirst() { qApp->installEventFilter(this); }

    // Windows deleted on close wait for the keys the bridge still holds for them.
    void keepWindowsForHeldKeys() { qApp->installEventFilter(&m_bridge); }

    // Whatever was held is let go: the keys' next presses are new, whichever window their releases
    // reached.
    void forgetHeldKeys()
    {
        m_strokes.clear();
        server_key_state::forgetDown();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked) {
            // A modal dialog opened or closed: the keys down may be released where it went.
            forgetHeldKeys();
            return false;
        }
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            // Whether the bridge takes this key, by the keys before it.
            const bool heldBack = event->spontaneous() && m_bridge.holdsPresses();
            noteAtWindow(key, event->spontaneous());
            m_bridge.noteAtWindow(window, key, event->spontaneous());
            return type != QEvent::ShortcutOverride && !heldBack && relayFromClosedWindow(window, key);
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !isFirstStop(key, widget))
            return false;
        const quint32 code = codeOf(key);
        const bool spontaneous = event->spontaneous();
        if (type == QEvent::KeyPress)
            notePressAtControl(key, code, spontaneous);
        // A key typed in a window a dialog blocked acts nowhere while the dialog is open: once it
        // has closed, the key is handed on to that window's control without the mark.
        if (stray_keys::isTypedInBlockedWindow(key)) {
            qCDebug(lcKeys) << "typed in a blocked window" << type << key->key() << widget;
            return swallow(key);
        }
        if (key_hand_over::keep(key, widget, isOwnKey(code) ? 0 : code, stampOf(key, code)))
            return true;
        Stroke& stroke = m_strokes[code];
        switch (type) {
        case QEvent::ShortcutOverride:
            if (spontaneous && m_bridge.holdsPresses())
                return swallow(key);
            // The override Qt sends again with a press that comes later (a copy, a key relayed from a
            // closed pop-up) belongs to the key the platform's override began, where there was one.
            if (spontaneous || !std::exchange(stroke.begunByPlatform, false))
                begin(stroke, key, widget, code);
            // Known by its scan code only: keys without one are the application's own, each new.
            stroke.begunByPlatform = spontaneous && !isOwnKey(code);
            stroke.overridden = true;
            break;
        case QEvent::KeyPress:
            if (!std::exchange(stroke.overridden, false))
                begin(stroke, key, widget, code);
            stroke.begunByPlatform = false;
            // The control that takes the press is the key's, also where its override went to a
            // closed pop-up's list and the press came on to the control beneath.
            if (!stroke.repeat)
                stroke.pressedOn = widget;
            break;
        default: {
            const bool released = mayRelease(stroke, key, widget);
            // The key is up: nothing of it outlives the release.
            if (!key->isAutoRepeat())
                m_strokes.remove(code);
            return released ? false : swallow(key);
        }
        }
        qCDebug(lcKeys) << type << key->key() << code << "at" << key->timestamp() << stampOf(key, code) << widget
                        << "repeat" << stroke.repeat << "owner" << stroke.owner
                        << "on top" << layerOnTop() << "pressed on" << stroke.pressedOn;
        return mayAct(stroke, key, widget) ? false : swallow(key);
    }

private:
    struct Stroke {
        // The layer on top when the key was pressed; none between windows.
        QPointer<QWidget> owner;
        bool hadOwner = false;
        // The control the key was first pressed on.
        QPointer<QWidget> pressedOn;
        // The event judged repeats the key held down.
        bool repeat = false;
        // Its override has come, its press not yet.
        bool overridden = false;
        // The platform's override began the key, whose press is still to come.
        bool begunByPlatform = false;
    };

    // A key the platform sent, as it reaches its window.
    struct WindowKey {
        quint32 code = 0;
        int key = 0;
        bool awaited = false;
        // The server's time of the press, also for the bridge's copy, which has none.
        quint32 stamp = 0;
    };

    static bool swallow(QKeyEvent* key)
    {
        // An override taken keeps shortcuts from the key as well.
        key->accept();
        return true;
    }

    // The key's layer is still the one on top; a key pressed between windows belongs to none.
    static bool isOnTop(const Stroke& stroke)
    {
        return !stroke.hadOwner || (stroke.owner && stroke.owner == layerOnTop() && stroke.owner->isVisible());
    }

    static bool mayAct(const Stroke& stroke, const QKeyEvent* key, const QWidget* receiver)
    {
        if (!isOnTop(stroke))
            return false;
        return !stroke.repeat || held_keys::mayRepeat(key, receiver, isPressedOn(stroke, receiver));
    }

    static bool mayRelease(const Stroke& stroke, const QKeyEvent* key, const QWidget* receiver)
    {
        if (!isOnTop(stroke))
            return false;
        if (held_keys::isModifier(key))
            return true;
        if (key->isAutoRepeat())
            return held_keys::mayRepeat(key, receiver, isPressedOn(stroke, receiver));
        return isPressedOn(stroke, receiver);
    }

    static bool isPressedOn(const Stroke& stroke, const QWidget* receiver)
    {
        return stroke.pressedOn && stroke.pressedOn == receiver;
    }

    // A press has come through to a control: the platform's press it stands for is no longer
    // awaited.
    void notePressAtControl(const QKeyEvent* key, quint32 code, bool spontaneous)
    {
        if (m_windowKey.awaited && m_windowKey.code == code)
            m_windowKey.awaited = false;
        if (spontaneous)
            m_copyStamps.claim(code, quint32(key->timestamp()));
        m_bridge.notePressAtControl(spontaneous);
    }

    // The override Qt sends before a press that reached a window belongs to that press.
    void noteAtWindow(const QKeyEvent* key, bool spontaneous)
    {
        if (key->type() == QEvent::ShortcutOverride)
            return;
        const quint32 code = key->nativeScanCode();
        const bool press = key->type() == QEvent::KeyPress;
        auto stamp = quint32(key->timestamp());
        if (press && code && spontaneous && stamp)
            m_copyStamps.note(code, stamp);
        else if (press && code && !spontaneous && !stamp)
            stamp = m_copyStamps.takeForCopy(code);
        m_windowKey = { code, key->key(), press, stamp };
    }

    // The server's time of a press: its own, or that of the platform's press a copy stands for.
    quint32 stampOf(const QKeyEvent* key, quint32 code) const
    {
        if (key->timestamp())
            return quint32(key->timestamp());
        if (m_windowKey.code && m_windowKey.code == code && m_windowKey.key == key->key())
            return m_windowKey.stamp;
        return 0;
    }


    quint32 codeOf(const QKeyEvent* key) const
    {
        if (key->nativeScanCode())
            return key->nativeScanCode();
        // The override Qt sends just before a press that reached the window: that press's.
        if (key->type() == QEvent::ShortcutOverride && m_windowKey.awaited && m_windowKey.code
            && m_windowKey.key == key->key())
            return m_windowKey.code;
        // Keys the application sends itself may have no scan code.
        return quint32(key->key()) | kOwnKey;
    }

    static bool isOwnKey(quint32 code) { return code & kOwnKey; }

    // A key's first event: the layer and the control it belongs to, unless it repeats a key held.
    // Only the server makes a repeat: where it has judged the press, its word holds (Qt takes a
    // scanner's run of one digit for repeats); elsewhere Qt's mark does. A repeat of a key whose
    // press was forgotten belongs to no control.
    void begin(Stroke& stroke, const QKeyEvent* key, QWidget* receiver, quint32 code) const
    {
        std::optional<bool> serverSays;
        if (!isOwnKey(code))
            serverSays = server_key_state::repeatVerdict(code, stampOf(key, code));
        stroke.repeat = serverSays.value_or(key->isAutoRepeat());
        if (stroke.repeat)
            return;
        stroke.owner = layerOnTop();
        stroke.hadOwner = stroke.owner;
        stroke.pressedOn = receiver;
    }

    // A new key that reached a closed window (a pop-up, or a dialog closed by the key before it)
    // goes on to the control beneath, which has the keyboard now. One the bridge holds back comes
    // on as its copy, behind the keys it held before: a screen reader's bridge aims its copy at
    // the window the key first reached, which may have closed meanwhile (the Escape before it,
    // held back too, closed it), and Qt would drop it there.
    bool relayFromClosedWindow(const QWindow* window, const QKeyEvent* key)
    {
        if (window->isVisible())
            return false;
        QWidget* target = keyboardBeneath(window);
        if (!target)
            return false;
        if (key->type() == QEvent::KeyPress)
            m_bridge.notePressAtControl(key->spontaneous());
        QKeyEvent relayed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                          stray_keys::withoutBlockedMark(key->nativeModifiers()), key->text(), key->isAutoRepeat(),
                          key->count());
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

    // The control that holds the keyboard in the window the closed one opened over.
    static QWidget* keyboardBeneath(const QWindow* closedWindow)
    {
        QWidget* closed = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == closedWindow)
                closed = top;
        }
        QWidget* beneath = closed && closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
        QWidget* target = beneath ? beneath->focusWidget() : QApplication::focusWidget();
        if (!target || !target->isVisible() || target->window()->windowType() == Qt::Popup)
            return nullptr;
        return target;
    }

    static constexpr quint32 kOwnKey = 0x80000000u;

    QHash<quint32, Stroke> m_strokes;
    WindowKey m_windowKey;
    BridgeCopyStamps m_copyStamps;
    BridgeHeldKeys m_bridge { this };
    // Compared, never read: the event is gone once delivered.
    const QKeyEvent* m_last = nullptr;
    QEvent::Type m_lastType = QEvent::None;
    int m_lastKey = 0;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace

void key_judge::install()
{
    static QPointer<KeyJudge> judge;
    if (!qApp)
        return;
    if (judge) {
        judge->keepFirst();
        return;
    }
    judge = new KeyJudge(qApp);
    qApp->installEventFilter(judge);
    judge->keepWindowsForHeldKeys();
    // Where the keyboard moves between windows or leaves the application, the releases of the keys
    // down may go where the judge does not see them.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, judge, [] { judge->forgetHeldKeys(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, judge, [] { judge->forgetHeldKeys(); });
    stray_keys::install();
    // The judge's filter is put back ahead of the others before Qt sends each key on.
    server_key_state::install([] {
        if (judge)
            judge->keepFirst();
    });
}
