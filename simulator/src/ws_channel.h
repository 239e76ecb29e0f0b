#pragma once

#include "sim_json.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QWebSocket;

namespace mwsim {

// The status channel at "/api/messaging": answers the client's "Request" frames with the current
// values and pushes frames to every connected client.
class WsChannel : public QObject
{
    Q_OBJECT
public:
    // Gives the current value of each status frame type ("AlertsUpdate" -> {...}), in push order.
    using Snapshot = std::function<std::vector<std::pair<QString, Json>>()>;

    explicit WsChannel(Snapshot snapshot, QObject* parent = nullptr);
    ~WsChannel() override;

    void accept(std::unique_ptr<QWebSocket> socket);
    void pushFrame(const QString& type, const Json& data);
    void pushText(const QString& text);
    // Closes every connection from this side (the client then reconnects).
    void dropAll();
    int clientCount() const { return int(m_sockets.size()); }

    // Frames received from clients, in order (for tests).
    const QStringList& received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

Q_SIGNALS:
    void frameReceived(const QString& text);

private:
    void handleText(QWebSocket* socket, const QString& text);
    void pushTo(QWebSocket* socket, const QString& type);
    void remove(QWebSocket* socket);

    Snapshot m_snapshot;
    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
    QStringList m_received;
};

} // namespace mwsim
