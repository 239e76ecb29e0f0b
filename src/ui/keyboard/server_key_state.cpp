/*
 * Feeds the X server's key events from a native event filter into one shared record, and answers
 * questions about repeats and held keys from it. Each key is recorded first, then the callback
 * runs, then Qt goes on with the event, so the verdict is there before anyone can ask for it.
 */
#include "keyboard/server_key_state.h"

#include "keyboard/server_key_verdicts.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <utility>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ESIR_HAS_XCB 1
#endif

namespace {

// Whether the reader is installed: off X, nothing is known of the keys.
bool serverKeysRead = false;

ServerKeyVerdicts& serverKeys()
{
    static ServerKeyVerdicts keys;
    return keys;
}

#ifdef ESIR_HAS_XCB
class ServerKeyReader : public QAbstractNativeEventFilter {
public:
    explicit ServerKeyReader(std::function<void()> beforeKey)
        : m_beforeKey(std::move(beforeKey))
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client rather than the server; without it
        // 0x82 reads as 2, a key press like any other.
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
    if (serverKeysRead || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    serverKeysRead = true;
    // It lives as long as the application: a native filter has no parent to own it.
    static ServerKeyReader reader(std::move(beforeKey));
    qApp->installNativeEventFilter(&reader);
#else
    Q_UNUSED(beforeKey)
#endif
}

std::optional<bool> server_key_state::repeatVerdict(quint32 scanCode, quint32 time)
{
    // Zero stands for no time stamp. Passed on, it could also cost stored presses: verdict() lets
    // go of earlier ones, and by its wrap-around rule times in the upper half of the range are
    // earlier than 0.
    if (!time)
        return std::nullopt;
    return serverKeys().verdict(scanCode, time);
}

void server_key_state::forgetDown()
{
    serverKeys().forgetDown();
}

std::optional<bool> server_key_state::isDown(quint32 scanCode)
{
    // Without the reader the set of keys down is empty, and each key would wrongly be reported as
    // up.
    if (!serverKeysRead)
        return std::nullopt;
    return serverKeys().isDown(scanCode);
}
