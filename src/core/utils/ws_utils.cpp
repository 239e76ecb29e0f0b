/*
 * Runs a single WebSocket as a loop of connect, end and delayed retry, with its state in one
 * lazily created instance. connect() wires the socket's signals; an opened socket requests the
 * full state, and its text frames go through m_values.applyFrame before changed() is emitted. A
 * refused address or an ended socket leads to reconnect(), which drops the socket, counts the
 * failure and starts the one-shot timer that calls connect() again. m_channel marks the current
 * socket, so a null pointer means that none is open or opening.
 */
#include "utils/ws_utils.h"

#include "utils/pos_mw_utils.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QUrl>
#include <QWebSocket>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcWs, "esir.ws")

const QString kGetAll = QStringLiteral(R"({"type":"Request","data":"GetAll"})");
const QString kPing = QStringLiteral(R"({"type":"Request","data":"Ping"})");

// Set by instance() and cleared by the destructor, so deleting the object is enough to let the
// next call create a new one.
WsUtils* s_instance = nullptr;

WsUtils::Timing& configuredTiming()
{
    static WsUtils::Timing timing;
    return timing;
}

void destroyInstance()
{
    delete s_instance; // clears s_instance
}

} // namespace

WsUtils& WsUtils::instance()
{
    if (!s_instance) {
        s_instance = new WsUtils(configuredTiming());
        // A static initialiser runs once, so the post routine is registered a single time even
        // when resetForTests causes more instances to be made. Qt runs it while the application
        // object is being destroyed.
        static const bool cleanupRegistered = [] {
            qAddPostRoutine(destroyInstance);
            return true;
        }();
        Q_UNUSED(cleanupRegistered);
    }
    return *s_instance;
}

void WsUtils::resetForTests(Timing timing)
{
    destroyInstance();
    configuredTiming() = timing;
}

QString WsUtils::address()
{
    QString base = PosMwUtils::apiUrl();
    if (base.isEmpty())
        base = QStringLiteral("ws://127.0.0.1:3566/api/");
    base.replace(QLatin1String("http://"), QLatin1String("ws://"));
    base.replace(QLatin1String("https://"), QLatin1String("wss://"));
    // The middleware takes a session value "s"; this client has none to give.
    return base + QStringLiteral("messaging?s=null");
}

WsUtils::WsUtils(Timing timing)
    : m_timing(timing)
{
    m_pingTimer.setInterval(m_timing.pingInterval);
    QObject::connect(&m_pingTimer, &QTimer::timeout, this, &WsUtils::ping);
    m_pingTimer.start();

    m_reconnectTimer.setSingleShot(true);
    m_reconnectTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, &WsUtils::connect);
}

WsUtils::~WsUtils()
{
    if (m_channel) {
        // abort() changes the socket's state; without this disconnect onEnded would start a retry
        // on an object being destroyed.
        QObject::disconnect(m_channel, nullptr, this, nullptr);
        m_channel->abort();
    }
    if (s_instance == this)
        s_instance = nullptr;
}

void WsUtils::connect()
{
    // Also covers a retry timer that fires after a screen has already opened a channel.
    if (m_channel)
        return;
    const QUrl url(address());
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
        qCWarning(lcWs).noquote() << QStringLiteral("Exception: the address %1 is not a WebSocket address")
                                         .arg(url.toDisplayString(QUrl::RemoveUserInfo));
        reconnect();
        return;
    }

    auto* channel = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Stored before open(), because onEnded ignores a channel that is not the current one.
    m_channel = channel;
    QObject::connect(channel, &QWebSocket::connected, this, &WsUtils::onOpened);
    QObject::connect(channel, &QWebSocket::textMessageReceived, this, &WsUtils::onFrame);
    // A channel that fails to open never reports disconnected(): its end is seen as the state
    // going back to unconnected, or as an error while unconnected (a refused address). onEnded
    // acts once per channel, whichever comes first.
    QObject::connect(channel, &QWebSocket::stateChanged, this, [this, channel](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            onEnded(channel);
    });
    QObject::connect(channel, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        [this, channel](QAbstractSocket::SocketError) {
            qCWarning(lcWs).noquote() << QStringLiteral("WebSocket error: ") + channel->errorString();
            if (channel->state() == QAbstractSocket::UnconnectedState)
                onEnded(channel);
        });
    channel->open(url);
}

void WsUtils::sendMessage(const QString& text)
{
    instance().send(text);
}

void WsUtils::send(const QString& text)
{
    if (m_channel)
        m_channel->sendTextMessage(text);
}

void WsUtils::setSecureElementAmountSum(double value)
{
    if (m_values.secureElementAmountSum == value)
        return;
    m_values.secureElementAmountSum = value;
    Q_EMIT changed();
}

void WsUtils::setSyncQueueSize(int value)
{
    if (m_values.syncQueueSize == value)
        return;
    m_values.syncQueueSize = value;
    Q_EMIT changed();
}

void WsUtils::onOpened()
{
    qCInfo(lcWs) << "WebSocket connected";
    m_isConnected = true;
    m_retryCount = 0;
    send(kGetAll);
}

void WsUtils::onFrame(const QString& text)
{
    if (!m_values.applyFrame(text.toUtf8())) {
        qCDebug(lcWs) << "WebSocket frame dropped";
        return;
    }
    Q_EMIT changed();
}

void WsUtils::onEnded(QWebSocket* channel)
{
    if (channel != m_channel)
        return; // this channel's end is already being handled
    qCInfo(lcWs) << "WebSocket done";
    reconnect();
}

void WsUtils::reconnect()
{
    ++m_retryCount;
    qCInfo(lcWs).noquote() << QStringLiteral("WebSocket reconnecting (retry %1)").arg(m_retryCount);
    // m_channel is cleared and the signals are cut before close(), so the old socket's late
    // signals cannot count the same failure twice.
    if (QWebSocket* channel = std::exchange(m_channel, nullptr)) {
        QObject::disconnect(channel, nullptr, this, nullptr);
        if (channel->state() != QAbstractSocket::UnconnectedState)
            channel->close();
        channel->deleteLater(); // may be inside one of its own signals
    }
    m_isConnected = false;
    // With the default step the first failure waits 2000 ms and the third 6000 ms; starting a
    // running timer restarts it.
    m_reconnectTimer.start(m_timing.reconnectStep * m_retryCount);
}

void WsUtils::ping()
{
    // The timer also runs while disconnected, so those ticks are skipped here.
    if (m_isConnected)
        send(kPing);
}
