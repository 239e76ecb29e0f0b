#include "keyboard/server_key_state.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QSet>

#include <utility>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ESIR_HAS_XCB 1
#endif

namespace {

// Each press is judged against the event before it; the verdicts wait, key by key in the order
// read, for the events Qt makes of them later.
class ServerKeys {
public:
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
            QList<bool>& verdicts = m_verdicts[scanCode];
            // Bounded: a press Qt drops leaves its verdict behind.
            if (verdicts.size() >= 32)
                verdicts.removeFirst();
            verdicts << (m_down.contains(scanCode) || isRepeatPair(scanCode, time));
            m_down.insert(scanCode);
            m_pressedAt.insert(scanCode, time);
        } else {
            m_down.remove(scanCode);
        }
        m_lastWasRelease = !press;
        m_lastCode = scanCode;
        m_lastTime = time;
    }

    bool isDown(quint32 scanCode) const { return m_down.contains(scanCode); }

    // Where the keyboard left the application, the releases of the keys down go elsewhere.
    void forgetDown() { m_down.clear(); }

    bool reading = false;

private:
    // The server repeats a held key as a release and a press with one time, back to back, no sooner
    // than its repeat interval after the press before. A scanner typing a run of one digit at full
    // speed sends the same pair within a millisecond or two of the first press: that is typing.
    bool isRepeatPair(quint32 scanCode, quint32 time) const
    {
        constexpr quint32 kShortestRepeatMs = 10;
        return m_lastWasRelease && m_lastCode == scanCode && m_lastTime == time
            && time - m_pressedAt.value(scanCode, time) >= kShortestRepeatMs;
    }

    QHash<quint32, QList<bool>> m_verdicts;
    QHash<quint32, quint32> m_pressedAt;
    QSet<quint32> m_down;
    bool m_lastWasRelease = false;
    quint32 m_lastCode = 0;
    quint32 m_lastTime = 0;
};

ServerKeys& serverKeys()
{
    static ServerKeys keys;
    return keys;
}

#ifdef ESIR_HAS_XCB
class ServerKeyReader : public QAbstractNativeEventFilter {
public:
    explicit ServerKeyReader(std::function<void()> beforeKey)
        : m_beforeKey(std::move(beforeKey))
    {
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                serverKeys().forgetDown();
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
        // A release has the same layout as a press.
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        serverKeys().read(type == XCB_KEY_PRESS, key->detail, key->time);
        if (m_beforeKey)
            m_beforeKey();
        return false;
    }

private:
    std::function<void()> m_beforeKey;
};
#endif

} // namespace

void server_key_state::install(std::function<void()> beforeKey)
{
#ifdef ESIR_HAS_XCB
    if (serverKeys().reading || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    serverKeys().reading = true;
    // It lives as long as the application: a native filter has no parent to own it.
    static ServerKeyReader reader(std::move(beforeKey));
    qApp->installNativeEventFilter(&reader);
#else
    Q_UNUSED(beforeKey)
#endif
}

std::optional<bool> server_key_state::takeRepeatVerdict(quint32 scanCode)
{
    return serverKeys().takeVerdict(scanCode);
}

std::optional<bool> server_key_state::isDown(quint32 scanCode)
{
    if (!serverKeys().reading)
        return std::nullopt;
    return serverKeys().isDown(scanCode);
}
