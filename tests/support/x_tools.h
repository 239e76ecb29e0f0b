#pragma once

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <optional>
#include <vector>

#if __has_include(<xcb/xtest.h>)
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#define ESIR_TEST_HAS_XTEST 1
#endif

namespace esir_test {

// Runs a tool (xdotool, xset) to its end without blocking the event loop, so that the window keeps
// taking the server's events meanwhile; returns what it wrote, or nothing when it failed.
inline std::optional<QString> runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The path of xdotool where a suite can drive a real X server (the xcb platform, a display, the
// tool); else why it cannot, as `skip`.
inline QString xdotoolOnRealX(QString& skip)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        skip = QStringLiteral("needs the xcb platform on a real X server");
        return {};
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        skip = QStringLiteral("needs DISPLAY");
        return {};
    }
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        skip = QStringLiteral("needs xdotool");
    return xdotool;
}

// Keys from the X server itself, as a keyboard sends them: XTest's input goes where the server's
// keyboard focus is (the active window, or the pop-up that took it), and the platform reads it as it
// reads a person's keys, override and all. Each key waits until the application has read its
// release from the server (also where a modal window below which it arrived drops it) and then
// until its window has taken it past every filter of the application: a screen reader's bridge
// holds each key back until the registry has answered and posts a copy later, and what comes after
// the key must see what the key did. In-process: a tool run per key would cost a crawl of
// thousands of keys minutes.
class XKeyboard : public QAbstractNativeEventFilter {
public:
    XKeyboard()
    {
#ifdef ESIR_TEST_HAS_XTEST
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            m_why = QStringLiteral("needs the xcb platform on a real X server");
            return;
        }
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            m_why = QStringLiteral("cannot reach the X server of DISPLAY");
            return;
        }
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
        if (!xtest || !xtest->present) {
            m_why = QStringLiteral("the X server has no XTEST");
            return;
        }
        readKeymap();
        QCoreApplication::instance()->installNativeEventFilter(this);
#else
        m_why = QStringLiteral("built without xcb-xtest");
#endif
    }

    ~XKeyboard() override
    {
#ifdef ESIR_TEST_HAS_XTEST
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        if (m_connection)
            xcb_disconnect(m_connection);
#endif
    }

    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    bool isReady() const { return m_why.isEmpty(); }
    // Why it cannot send keys, when it cannot.
    const QString& why() const { return m_why; }

    // Presses and lets go `key` (Key_Backtab: Shift+Tab) with `modifiers` held; true once the
    // application has had the release and its window has taken it, false when it had nothing
    // within `timeoutMs` (the server's keyboard is on no window of the application) or the key is
    // not on the keyboard.
    bool click(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int timeoutMs = 3000)
    {
#ifdef ESIR_TEST_HAS_XTEST
        if (!isReady())
            return false;
        if (key == Qt::Key_Backtab) {
            key = Qt::Key_Tab;
            modifiers |= Qt::ShiftModifier;
        }
        bool shifted = false;
        const xcb_keycode_t code = codeOf(keysymOf(key), shifted);
        if (!code)
            return false;
        if (shifted)
            modifiers |= Qt::ShiftModifier;
        QList<xcb_keycode_t> held;
        const QList<QPair<Qt::KeyboardModifier, uint>> modifierKeys { { Qt::ControlModifier, 0xffe3 },
            { Qt::AltModifier, 0xffe9 }, { Qt::ShiftModifier, 0xffe1 } };
        for (const auto& [modifier, keysym] : modifierKeys) {
            bool unused = false;
            if (modifiers & modifier) {
                if (const xcb_keycode_t heldCode = codeOf(keysym, unused))
                    held << heldCode;
            }
        }
        const int before = m_releases.value(code);
        const int takenBefore = m_taken.releases.value(code);
        m_taken.watchWindows();
        for (const xcb_keycode_t heldCode : std::as_const(held))
            fake(XCB_KEY_PRESS, heldCode);
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
        for (auto it = held.crbegin(); it != held.crend(); ++it)
            fake(XCB_KEY_RELEASE, *it);
        xcb_flush(m_connection);
        if (!QTest::qWaitFor([&] { return m_releases.value(code) > before; }, timeoutMs))
            return false;
        waitTaken(code, takenBefore + 1);
        return true;
#else
        Q_UNUSED(key)
        Q_UNUSED(modifiers)
        Q_UNUSED(timeoutMs)
        return false;
#endif
    }

    // Holds `key` down for `ms` and lets it go, as a person does: the server repeats the key
    // meanwhile by itself (when its auto-repeat is on). Returns once the application has read the
    // last release, with the number of presses it read, repeats included; -1 when the key is not
    // on the keyboard or its presses were not all released within `timeoutMs` after.
    int hold(Qt::Key key, int ms, int timeoutMs = 5000)
    {
#ifdef ESIR_TEST_HAS_XTEST
        bool shifted = false;
        const xcb_keycode_t code = isReady() ? codeOf(keysymOf(key), shifted) : 0;
        if (!code || shifted)
            return -1;
        const int pressesBefore = m_presses.value(code);
        const int releasesBefore = m_releases.value(code);
        const int takenBefore = m_taken.releases.value(code);
        m_taken.watchWindows();
        fake(XCB_KEY_PRESS, code);
        xcb_flush(m_connection);
        QTest::qWait(ms);
        fake(XCB_KEY_RELEASE, code);
        // Every repeat is made by the time the server answers this.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        // A repeat is a release and a press: the hold is over once every press has its release.
        const auto allReleased = [&] {
            const int presses = m_presses.value(code) - pressesBefore;
            return presses > 0 && m_releases.value(code) - releasesBefore == presses;
        };
        if (!QTest::qWaitFor(allReleased, timeoutMs))
            return -1;
        QTest::qWait(50);
        if (!QTest::qWaitFor(allReleased, timeoutMs))
            return -1;
        waitTaken(code, takenBefore + m_releases.value(code) - releasesBefore);
        return m_presses.value(code) - pressesBefore;
#else
        Q_UNUSED(key)
        Q_UNUSED(ms)
        Q_UNUSED(timeoutMs)
        return -1;
#endif
    }

    // Presses `key` and keeps it down (the server repeats it meanwhile, with its auto-repeat on):
    // true once the application has read the press, false when it read none within `timeoutMs`.
    // release() lets it go wherever the server's keyboard is by then, so that a press and its
    // release can reach two windows, as when a key opens a window while it is down.
    bool press(Qt::Key key, int timeoutMs = 3000)
    {
#ifdef ESIR_TEST_HAS_XTEST
        bool shifted = false;
        const xcb_keycode_t code = isReady() ? codeOf(keysymOf(key), shifted) : 0;
        if (!code || shifted)
            return false;
        const int before = m_presses.value(code);
        m_taken.watchWindows();
        fake(XCB_KEY_PRESS, code);
        xcb_flush(m_connection);
        return QTest::qWaitFor([&] { return m_presses.value(code) > before; }, timeoutMs);
#else
        Q_UNUSED(key)
        Q_UNUSED(timeoutMs)
        return false;
#endif
    }

    // Lets go `key` held by press(): true once the application has read its release and the
    // window it reached has taken it (or is gone).
    bool release(Qt::Key key, int timeoutMs = 3000)
    {
#ifdef ESIR_TEST_HAS_XTEST
        bool shifted = false;
        const xcb_keycode_t code = isReady() ? codeOf(keysymOf(key), shifted) : 0;
        if (!code || shifted)
            return false;
        const int before = m_releases.value(code);
        const int takenBefore = m_taken.releases.value(code);
        m_taken.watchWindows();
        fake(XCB_KEY_RELEASE, code);
        // Every repeat is made by the time the server answers this.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        // A repeat is a release and a press: the key is up once every press has its release.
        const auto allReleased
            = [&] { return m_releases.value(code) > before && m_releases.value(code) == m_presses.value(code); };
        if (!QTest::qWaitFor(allReleased, timeoutMs))
            return false;
        QTest::qWait(50);
        if (!QTest::qWaitFor(allReleased, timeoutMs))
            return false;
        waitTaken(code, takenBefore + m_releases.value(code) - before);
        return true;
#else
        Q_UNUSED(key)
        Q_UNUSED(timeoutMs)
        return false;
#endif
    }

    // True when the server's keyboard is on `window`.
    bool focusOn(const QWindow* window) const
    {
#ifdef ESIR_TEST_HAS_XTEST
        if (!isReady() || !window || !window->handle())
            return false;
        xcb_get_input_focus_reply_t* reply
            = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
        free(reply);
        return focus == window->winId();
#else
        Q_UNUSED(window)
        return false;
#endif
    }

    // Presses and lets go each of `keys` in turn, and returns once the server has sent them on to
    // where its keyboard is, before the application has read them; false when one is not on the
    // keyboard (none is sent then). What the application does next happens before it reads them.
    bool sendUnread(const QList<Qt::Key>& keys)
    {
#ifdef ESIR_TEST_HAS_XTEST
        const std::optional<QList<xcb_keycode_t>> codes = unshiftedCodes(keys);
        if (!codes)
            return false;
        for (const xcb_keycode_t code : *codes) {
            fake(XCB_KEY_PRESS, code);
            fake(XCB_KEY_RELEASE, code);
        }
        // The server answers only once it has handled every request sent before.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return true;
#else
        Q_UNUSED(keys)
        return false;
#endif
    }

    // How long typeAtPace() waits: until the application has read the keys from the server, or
    // also until its windows have taken them (a screen reader's bridge holds them back meanwhile).
    // A key read for a pop-up that closed on it is taken by no window: waiting for it would wait
    // in vain.
    enum class Until { read, taken };

    // Types `keys` as a barcode reader does, `msPerKey` apart (0: back to back), the pace kept by
    // the server itself (XTest's delay), so that it holds whatever the application does meanwhile.
    // Returns once the application has read every release (and, `until` taken, its windows have
    // taken them); false when a key is not on the keyboard (none is sent then) or the keys were
    // not all read within `timeoutMs`.
    bool typeAtPace(const QList<Qt::Key>& keys, int msPerKey, Until until = Until::taken, int timeoutMs = 5000)
    {
#ifdef ESIR_TEST_HAS_XTEST
        const std::optional<QList<xcb_keycode_t>> codes = unshiftedCodes(keys);
        if (!codes)
            return false;
        QHash<xcb_keycode_t, int> typed;
        for (const xcb_keycode_t code : *codes)
            ++typed[code];
        QHash<xcb_keycode_t, int> readBefore;
        QHash<xcb_keycode_t, int> takenBefore;
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            readBefore[it.key()] = m_releases.value(it.key());
            takenBefore[it.key()] = m_taken.releases.value(it.key());
        }
        m_taken.watchWindows();
        for (qsizetype i = 0; i < codes->size(); ++i) {
            fake(XCB_KEY_PRESS, codes->at(i), i == 0 ? 0 : quint32(msPerKey));
            fake(XCB_KEY_RELEASE, codes->at(i));
        }
        xcb_flush(m_connection);
        const auto allRead = [&] {
            for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
                if (m_releases.value(it.key()) < readBefore.value(it.key()) + it.value())
                    return false;
            }
            return true;
        };
        if (!QTest::qWaitFor(allRead, timeoutMs))
            return false;
        if (until == Until::taken) {
            for (auto it = typed.cbegin(); it != typed.cend(); ++it)
                waitTaken(it.key(), takenBefore.value(it.key()) + it.value());
        }
        return true;
#else
        Q_UNUSED(keys)
        Q_UNUSED(msPerKey)
        Q_UNUSED(until)
        Q_UNUSED(timeoutMs)
        return false;
#endif
    }

    // Presses and lets go `closer`, gives the server's keyboard to `focusTo` when given (as a
    // window manager gives it to the window beneath a closed one), then presses and lets go `key`
    // (Key_Backtab: Shift+Tab) `gapMs` after (the server keeps the pace), and waits until the
    // application has read both releases; false when a key is not on the keyboard or they were
    // not read within `timeoutMs`.
    bool closeThen(Qt::Key closer, Qt::Key key, int gapMs, const QWindow* focusTo = nullptr, int timeoutMs = 5000)
    {
#ifdef ESIR_TEST_HAS_XTEST
        const std::optional<QList<xcb_keycode_t>> codes = unshiftedCodes({ closer });
        if (!codes)
            return false;
        const xcb_keycode_t code = codes->at(0);
        const int before = m_releases.value(code);
        return sendThen([this, code] {
            fake(XCB_KEY_PRESS, code);
            fake(XCB_KEY_RELEASE, code);
        }, key, gapMs, focusTo, timeoutMs)
            && QTest::qWaitFor([&] { return m_releases.value(code) > before; }, timeoutMs);
#else
        Q_UNUSED(closer)
        Q_UNUSED(key)
        Q_UNUSED(gapMs)
        Q_UNUSED(focusTo)
        Q_UNUSED(timeoutMs)
        return false;
#endif
    }

    // As closeThen(), the closer a click of the pointer's first button at `globalPos`.
    bool clickThen(QPoint globalPos, Qt::Key key, int gapMs, const QWindow* focusTo = nullptr, int timeoutMs = 5000)
    {
#ifdef ESIR_TEST_HAS_XTEST
        return sendThen([this, globalPos] {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
            xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, 0, root, int16_t(globalPos.x()), int16_t(globalPos.y()), 0);
            xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, 0, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, 0, XCB_NONE, 0, 0, 0);
        }, key, gapMs, focusTo, timeoutMs);
#else
        Q_UNUSED(globalPos)
        Q_UNUSED(key)
        Q_UNUSED(gapMs)
        Q_UNUSED(focusTo)
        Q_UNUSED(timeoutMs)
        return false;
#endif
    }

    // Gives the server's keyboard to `window`, as a window manager does on a click there, without
    // asking the application: true once the server has it there.
    bool giveKeyboardTo(const QWindow* window)
    {
#ifdef ESIR_TEST_HAS_XTEST
        if (!isReady() || !window || !window->handle())
            return false;
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        return focusOn(window);
#else
        Q_UNUSED(window)
        return false;
#endif
    }

    // True when the server's keyboard is on a shown window of the application: elsewhere (on
    // none, after the window that had it closed) keys are lost.
    bool focusOnApplication() const
    {
#ifdef ESIR_TEST_HAS_XTEST
        if (!isReady())
            return false;
        xcb_get_input_focus_reply_t* reply
            = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
        free(reply);
        for (QWindow* window : QGuiApplication::allWindows()) {
            if (window->isVisible() && window->handle() && window->winId() == focus)
                return true;
        }
#endif
        return false;
    }

    // Types `text` key by key (digits, Latin letters, space); false at the first key that failed.
    bool type(const QString& text)
    {
        for (const QChar c : text) {
            const ushort u = c.unicode();
            Qt::Key key = Qt::Key_unknown;
            Qt::KeyboardModifiers modifiers;
            if (u >= 'a' && u <= 'z') {
                key = Qt::Key(Qt::Key_A + (u - 'a'));
            } else if (u >= 'A' && u <= 'Z') {
                key = Qt::Key(Qt::Key_A + (u - 'A'));
                modifiers = Qt::ShiftModifier;
            } else if ((u >= '0' && u <= '9') || u == ' ') {
                key = Qt::Key(u);
            }
            if (key == Qt::Key_unknown || !click(key, modifiers))
                return false;
        }
        return true;
    }

    // Keys read from the server whose window was still there and yet did not take them in time:
    // held back somewhere (a key arriving below a modal window is dropped by Qt).
    int untaken() const { return m_untaken; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        Q_UNUSED(result)
#ifdef ESIR_TEST_HAS_XTEST
        if (eventType == "xcb_generic_event_t") {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if ((event->response_type & 0x7f) == XCB_KEY_RELEASE) {
                const auto* release = static_cast<const xcb_key_release_event_t*>(message);
                ++m_releases[release->detail];
                m_releasedOn[release->detail] = release->event;
            } else if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                ++m_presses[static_cast<const xcb_key_press_event_t*>(message)->detail];
        }
#else
        Q_UNUSED(eventType)
        Q_UNUSED(message)
#endif
        return false;
    }

private:
    // Counts the keys each window of the application takes, by the server's key code: as a filter
    // of the window itself it sees a key after the application's filters, the bridge's among them,
    // have let it through, be it the key read from the server or the copy the bridge posted.
    class Taken : public QObject {
    public:
        QHash<quint32, int> releases;

        // Windows come and go: each key watches the ones there (a window takes a filter once).
        void watchWindows()
        {
            for (QWindow* window : QGuiApplication::allWindows())
                window->installEventFilter(this);
        }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::KeyRelease)
                ++releases[static_cast<QKeyEvent*>(event)->nativeScanCode()];
            return QObject::eventFilter(watched, event);
        }
    };

#ifdef ESIR_TEST_HAS_XTEST
    // A held-back key is handed on once the registry answers or its call times out (a tenth of a
    // second): far within this, unless the window that should take it is gone.
    static constexpr int kHeldBackMs = 2000;

    // Waits until the windows have taken `count` releases of `code` in all, the key's release read
    // from the server last: false when they did not, and the window it was for is still there.
    bool waitTaken(xcb_keycode_t code, int count)
    {
        const xcb_window_t target = m_releasedOn.value(code);
        const auto targetGone = [target] {
            for (QWindow* window : QGuiApplication::allWindows()) {
                if (window->handle() && window->winId() == target)
                    return false;
            }
            return true;
        };
        if (QTest::qWaitFor([&] { return m_taken.releases.value(code) >= count || targetGone(); }, kHeldBackMs))
            return true;
        ++m_untaken;
        return false;
    }

    // Sends what `closer` fakes, then gives the keyboard to `focusTo` and sends `key`
    // (Key_Backtab: Shift+Tab) `gapMs` after; true once the application has read the key's release.
    template<typename Closer>
    bool sendThen(Closer closer, Qt::Key key, int gapMs, const QWindow* focusTo, int timeoutMs)
    {
        bool shifted = key == Qt::Key_Backtab;
        bool unused = false;
        const xcb_keycode_t code = codeOf(keysymOf(shifted ? Qt::Key_Tab : key), unused);
        const xcb_keycode_t shift = codeOf(0xffe1, unused);
        if (!code || unused || (shifted && !shift))
            return false;
        const int before = m_releases.value(code);
        closer();
        if (focusTo && focusTo->handle())
            xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(focusTo->winId()), XCB_CURRENT_TIME);
        if (shifted)
            fake(XCB_KEY_PRESS, shift, quint32(gapMs));
        fake(XCB_KEY_PRESS, code, shifted ? 0 : quint32(gapMs));
        fake(XCB_KEY_RELEASE, code);
        if (shifted)
            fake(XCB_KEY_RELEASE, shift);
        xcb_flush(m_connection);
        return QTest::qWaitFor([&] { return m_releases.value(code) > before; }, timeoutMs);
    }

    // The keys that give `keys` without Shift; none when one is not on the keyboard so, or no key
    // can be sent.
    std::optional<QList<xcb_keycode_t>> unshiftedCodes(const QList<Qt::Key>& keys) const
    {
        if (!isReady())
            return std::nullopt;
        QList<xcb_keycode_t> codes;
        for (const Qt::Key key : keys) {
            bool shifted = false;
            const xcb_keycode_t code = codeOf(keysymOf(key), shifted);
            if (!code || shifted)
                return std::nullopt;
            codes << code;
        }
        return codes;
    }

    // The keysym of the unshifted key that gives `key`.
    static uint keysymOf(Qt::Key key)
    {
        static const QHash<int, uint> special { { Qt::Key_Tab, 0xff09 }, { Qt::Key_Return, 0xff0d },
            { Qt::Key_Enter, 0xff8d }, { Qt::Key_Escape, 0xff1b }, { Qt::Key_Space, 0x20 }, { Qt::Key_Up, 0xff52 },
            { Qt::Key_Down, 0xff54 }, { Qt::Key_Left, 0xff51 }, { Qt::Key_Right, 0xff53 }, { Qt::Key_Home, 0xff50 },
            { Qt::Key_End, 0xff57 }, { Qt::Key_PageUp, 0xff55 }, { Qt::Key_PageDown, 0xff56 },
            { Qt::Key_Backspace, 0xff08 }, { Qt::Key_Delete, 0xffff } };
        if (const auto found = special.constFind(key); found != special.constEnd())
            return *found;
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
            return 0xffbe + (key - Qt::Key_F1);
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return 'a' + (key - Qt::Key_A);
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return uint(key);
        return 0;
    }

    void readKeymap()
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        m_minCode = setup->min_keycode;
        const xcb_get_keyboard_mapping_cookie_t cookie
            = xcb_get_keyboard_mapping(m_connection, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(m_connection, cookie, nullptr);
        if (!reply) {
            m_why = QStringLiteral("cannot read the X server's keyboard map");
            return;
        }
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
        m_perCode = reply->keysyms_per_keycode;
        m_keysyms.assign(keysyms, keysyms + length);
        free(reply);
    }

    // The key that gives `keysym`, on its first level, else its second (`shifted`); 0 when none.
    xcb_keycode_t codeOf(uint keysym, bool& shifted) const
    {
        shifted = false;
        if (!keysym || m_perCode <= 0)
            return 0;
        for (const int level : { 0, 1 }) {
            for (size_t at = level; level < m_perCode && at < m_keysyms.size(); at += size_t(m_perCode)) {
                if (m_keysyms[at] == keysym) {
                    shifted = level == 1;
                    return xcb_keycode_t(m_minCode + int(at / size_t(m_perCode)));
                }
            }
        }
        return 0;
    }

    // `delayMs`: the server sends the event that long after it has come to it, past the ones before.
    void fake(uint8_t type, xcb_keycode_t code, quint32 delayMs = 0)
    {
        xcb_test_fake_input(m_connection, type, code, delayMs, XCB_NONE, 0, 0, 0);
    }

    xcb_connection_t* m_connection = nullptr;
    std::vector<xcb_keysym_t> m_keysyms;
    int m_perCode = 0;
    int m_minCode = 0;
#endif
    QString m_why;
    QHash<quint32, int> m_releases;
    QHash<quint32, int> m_presses;
    QHash<quint32, quint32> m_releasedOn; // the window each key's last release was for
    Taken m_taken;
    int m_untaken = 0;
};

} // namespace esir_test
