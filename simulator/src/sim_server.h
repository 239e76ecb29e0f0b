#pragma once

#include "fault_switches.h"
#include "request_journal.h"
#include "sim_context.h"
#include "sim_router.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

class QHttpServerResponder;
class QTcpSocket;

namespace mwsim {

class RouteFamily;
class WsChannel;

// The middleware simulator: HTTP under "/api/", the status WebSocket at "/api/messaging" on the
// same port, and the control API under "/_sim/". Listens on 127.0.0.1 only.
class SimServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit SimServer(SimOptions options, QObject* parent = nullptr);
    ~SimServer() override;

    // Opens the store, seeds it when empty, and listens. With port 0 a free port is taken.
    bool start(QString* error);
    quint16 port() const { return m_port; }
    QString baseUrl() const;

    // The control operations (also reachable over HTTP under "/_sim/").
    void reset();
    void failNext(const QString& path, const FaultSwitches::Failure& failure);
    void delay(const QString& path, const FaultSwitches::Delay& delay);
    bool setModes(const Json& patch, QString* error);
    void setPinRequired(bool required);

    SimContext& context() { return *m_ctx; }
    WsChannel& ws() { return *m_ws; }
    RequestJournal& journal() { return m_journal; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    using Responder = std::shared_ptr<QHttpServerResponder>;
    struct Waiter
    {
        Responder responder;
        QPointer<QTcpSocket> socket;
    };

    void seedIfEmpty();
    void acceptWebSockets();
    bool isAuthorized(const QHttpServerRequest& request) const;
    void handleControl(const SimRequest& request, const Waiter& waiter);
    void handleApi(SimRequest request, const Waiter& waiter);
    SimResponse execute(const SimRequest& request);
    using Failure = FaultSwitches::Failure;
    // `shown`: a scripted failure sent (or a drop done) instead of the answer of a request that
    // was carried out.
    void finish(const QString& requestId, const SimRequest& request, const SimResponse& response,
                const Waiter& waiter, const std::optional<Failure>& shown = std::nullopt);
    static void dropConnection(const Waiter& waiter);
    void send(const Waiter& waiter, const SimResponse& response);
    void logAnswer(const QString& method, const QString& path, int status) const;

    std::unique_ptr<SimContext> m_ctx;
    WsChannel* m_ws = nullptr;
    SimRouter m_router;
    SimRouter m_control;
    std::vector<std::unique_ptr<RouteFamily>> m_families;
    FaultSwitches m_faults;
    RequestJournal m_journal;
    QHash<QString, std::vector<Waiter>> m_inFlight;   // POSTs by RequestId still being carried out
    quint16 m_port = 0;
};

} // namespace mwsim
