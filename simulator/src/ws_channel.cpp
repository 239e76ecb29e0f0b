/*
 * Holds the connected web sockets and owns them from accept() until they disconnect, are dropped
 * or the channel is destroyed. Incoming text is recorded and signalled, then parsed; known
 * requests are answered to the asking socket alone with values taken from the snapshot function at
 * that moment. Pushed frames go to all sockets instead.
 */
#include "ws_channel.h"

#include <QTimer>
#include <QWebSocket>

namespace mwsim {

WsChannel::WsChannel(Snapshot snapshot, QObject* parent)
    : QObject(parent)
    , m_snapshot(std::move(snapshot))
{
}

WsChannel::~WsChannel()
{
    // abort() emits disconnected() at once; without cutting the connection first, remove() would
    // erase from the list while this loop walks it.
    for (auto& socket : m_sockets) {
        socket->disconnect(this);
        socket->abort();
    }
}

void WsChannel::accept(std::unique_ptr<QWebSocket> socket)
{
    // The lambdas keep the raw pointer to tell which socket spoke, as ownership moves into the
    // list below.
    QWebSocket* raw = socket.get();
    connect(raw, &QWebSocket::textMessageReceived, this,
            [this, raw](const QString& text) { handleText(raw, text); });
    connect(raw, &QWebSocket::disconnected, this, [this, raw] { remove(raw); });
    m_sockets.push_back(std::move(socket));
}

void WsChannel::remove(QWebSocket* socket)
{
    for (auto it = m_sockets.begin(); it != m_sockets.end(); ++it) {
        if (it->get() != socket) continue;
        // Deleting the socket inside its own signal is unsafe: hand it to the event loop.
        (*it)->disconnect(this);
        it->release()->deleteLater();
        m_sockets.erase(it);
        // The erase invalidated the iterator, so the loop must not go on.
        return;
    }
}

void WsChannel::handleText(QWebSocket* socket, const QString& text)
{
    // Recorded before any check, so frames that get no answer show up in received() too.
    m_received.append(text);
    Q_EMIT frameReceived(text);
    const Json frame = js::parse(text.toUtf8());
    if (js::str(frame, "type") != QLatin1String("Request")) return;
    const QString request = js::str(frame, "data");
    if (request == QLatin1String("GetAll")) {
        for (const auto& [type, data] : m_snapshot()) {
            socket->sendTextMessage(QString::fromUtf8(js::dump(Json{{"type", js::s(type)}, {"data", data}})));
        }
    } else if (request == QLatin1String("GetAlerts")) {
        pushTo(socket, QStringLiteral("AlertsUpdate"));
    } else if (request == QLatin1String("GetEfiQueueSize")) {
        pushTo(socket, QStringLiteral("TaxCoreQueueSizeUpdate"));
        pushTo(socket, QStringLiteral("FisQueueSizeUpdate"));
    } else if (request == QLatin1String("GetEFakturaUpdate")) {
        pushTo(socket, QStringLiteral("EFakturaUpdate"));
    }
}

void WsChannel::pushTo(QWebSocket* socket, const QString& type)
{
    // A type missing from the snapshot sends nothing.
    for (const auto& [name, data] : m_snapshot()) {
        if (name != type) continue;
        socket->sendTextMessage(QString::fromUtf8(js::dump(Json{{"type", js::s(name)}, {"data", data}})));
    }
}

void WsChannel::pushFrame(const QString& type, const Json& data)
{
    pushText(QString::fromUtf8(js::dump(Json{{"type", js::s(type)}, {"data", data}})));
}

void WsChannel::pushText(const QString& text)
{
    for (const auto& socket : m_sockets) socket->sendTextMessage(text);
}

void WsChannel::dropAll()
{
    // Like a lost connection: no closing handshake. The sockets leave the list first, because
    // aborting one emits its disconnected() at once.
    std::vector<std::unique_ptr<QWebSocket>> sockets = std::move(m_sockets);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    m_sockets.clear();
    for (auto& socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        // Deferred deletion lets a frameReceived() handler call this while the socket is still
        // delivering that frame.
        socket.release()->deleteLater();
    }
}

} // namespace mwsim
