/*
 * Takes each HTTP request from the Qt server, turns it into a plain request value and answers it
 * through one of two routers, one for the API and one for the control paths. API requests pass the
 * journal, the authorization check, the scripted faults and the RequestId lookup before a handler
 * runs. An answer may come long after the request was taken in, so the responder and socket travel
 * together in a Waiter. The store must be open and seeded before listening starts, and POSTs in
 * progress are shared through m_inFlight.
 */
#include "sim_server.h"

#include "control_api.h"
#include "demo_seed.h"
#include "routes_catalogue.h"
#include "routes_device.h"
#include "routes_einvoices.h"
#include "routes_financial.h"
#include "routes_fiscal.h"
#include "routes_invoices.h"
#include "routes_people.h"
#include "routes_payments.h"
#include "sync_mirror.h"
#include "ws_channel.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

namespace mwsim {

Q_LOGGING_CATEGORY(lcServer, "mwsim.server")

namespace {
// Both prefixes end in a slash, so a bare "/api" belongs to neither and is left to
// missingHandler().
const QString apiPrefix = QStringLiteral("/api/");
const QString controlPrefix = QStringLiteral("/_sim/");

// The routers compare methods as text, so these names must equal the ones used at registration.
// HEAD keeps its own name and therefore does not reach a route added with get().
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    default: return QStringLiteral("OTHER");
    }
}

// Splits the still-encoded path after `prefix` and decodes each segment on its own, so that an
// encoded "/" inside a value stays inside its segment.
SimRequest toSimRequest(const QHttpServerRequest& request, const QString& prefix)
{
    SimRequest out;
    out.method = methodName(request.method());
    // Cutting the prefix from "/api/invoices/12" leaves "invoices/12", hence two segments. For
    // "/api/" alone the rest is empty and gives one empty segment, not none.
    const QString encoded = request.url().path(QUrl::FullyEncoded).mid(prefix.size());
    for (const QString& segment : encoded.split(QLatin1Char('/'))) {
        out.segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    }
    // The joined path is for fault lookups and the log. A value "a%2Fb" reads there like two
    // segments, so routing uses the segments instead.
    out.path = out.segments.join(QLatin1Char('/'));
    out.rawQuery = request.url().query(QUrl::FullyEncoded);
    const QUrlQuery query(request.url());
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) out.query.insert(key, value);
    out.headers = request.headers();
    out.body = request.body();
    return out;
}

bool isWebSocketUpgrade(const QHttpServerRequest& request)
{
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

// Gathers the differences of all bytes before answering, so the time taken does not tell where the
// first mismatch is. Different lengths return at once.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

SimServer::SimServer(SimOptions options, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_ctx(std::make_unique<SimContext>(std::move(options)))
{
    // The context needs its channel before the route families are built from it. The families are
    // declared after m_ctx in the class, so they are also destroyed before it.
    m_ws = new WsChannel([this] { return m_ctx->statusSnapshot(); }, this);
    m_ctx->ws = m_ws;
    m_families.push_back(std::make_unique<DeviceRoutes>(*m_ctx));
    m_families.push_back(std::make_unique<InvoiceRoutes>(*m_ctx));
    m_families.push_back(std::make_unique<FinancialRoutes>(*m_ctx));
    m_families.push_back(std::make_unique<FiscalRoutes>(*m_ctx));
    m_families.push_back(std::make_unique<CatalogueRoutes>(*m_ctx));
    m_families.push_back(std::make_unique<PeopleRoutes>(*m_ctx));
    m_families.push_back(std::make_unique<EInvoiceRoutes>(*m_ctx));
    m_families.push_back(std::make_unique<PaymentRoutes>(*m_ctx));
    for (const auto& family : m_families) family->install(m_router);
    ControlApi::install(m_control, *this);
    // Must be connected before listening, or upgrades are refused.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &SimServer::acceptWebSockets);
}

// Defined here because the header only forward-declares RouteFamily, and destroying the
// unique_ptrs in m_families needs the complete type.
SimServer::~SimServer() = default;

// Seeding comes before listening, so the first request already finds its data. The caller must
// pass a real string for the error, since a failed listen writes through the pointer.
bool SimServer::start(QString* error)
{
    const QString path = m_ctx->options.databasePath.isEmpty() ? QStringLiteral(":memory:")
                                                               : m_ctx->options.databasePath;
    if (!m_ctx->store.open(path, error)) return false;
    seedIfEmpty();
    // listen() returns the port actually bound, which matters when the option is 0, and returns 0
    // on failure. baseUrl() is meaningful only after this has succeeded.
    m_port = listen(QHostAddress::LocalHost, m_ctx->options.port);
    if (m_port == 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(m_ctx->options.port);
        return false;
    }
    return true;
}

QString SimServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/api/").arg(m_port);
}

// Two marks in the key/value table make this repeatable: "seeded" for the base data and
// "seed.articles" for the number of generated articles. A database file that carries the first
// mark keeps its data, even when it is opened later with the "demo" option.
void SimServer::seedIfEmpty()
{
    SimStore& store = m_ctx->store;
    if (store.value(QStringLiteral("seeded")).is_null()) {
        DemoSeed::seedBase(*m_ctx);
        if (m_ctx->options.seed == QLatin1String("demo")) DemoSeed::seedDemoShop(*m_ctx);
        store.setValue(QStringLiteral("seeded"), m_ctx->options.seed.isEmpty() ? "base" : js::s(m_ctx->options.seed));
        // The remote server starts with the seeded catalogue and clients.
        for (const char* kind : {"articles", "categories", "clients"}) SyncMirror::push(store, QLatin1String(kind));
    }
    const int generated = int(js::num(store.value(QStringLiteral("seed.articles"), Json::object()), "count"));
    // Only the shortfall is generated: with 100 recorded and 250 asked for, the call gets 100 and
    // 250, and 250 is recorded. Asking for fewer than recorded removes nothing.
    if (m_ctx->options.seedArticles > generated) {
        DemoSeed::seedArticles(*m_ctx, generated, m_ctx->options.seedArticles);
        store.setValue(QStringLiteral("seed.articles"), Json{{"count", m_ctx->options.seedArticles}});
        SyncMirror::push(store, QStringLiteral("articles"));
    }
}

// Seeding must come last, because clearing the store also removes the marks that would make
// seedIfEmpty() skip its work. The remembered RequestId answers go too, so a repeated POST is
// carried out anew. m_inFlight is left alone: requests still waiting on a delay timer finish later
// and take out their own entries.
void SimServer::reset()
{
    m_ctx->paymentHolds.dropAll();
    m_ctx->store.clear();
    m_ctx->modes = FiscalModes();
    m_ctx->status = StatusValues();
    m_ctx->displayEvents.clear();
    m_ctx->outbox.clear();
    m_faults.clear();
    m_journal.clear();
    m_ws->clearReceived();
    seedIfEmpty();
}

void SimServer::failNext(const QString& path, const FaultSwitches::Failure& failure)
{
    m_faults.failNext(path, failure);
}

void SimServer::delay(const QString& path, const FaultSwitches::Delay& delay)
{
    m_faults.delay(path, delay);
}

bool SimServer::setModes(const Json& patch, QString* error)
{
    // Remembered before the patch is applied, so that a status push goes out only when the PIN
    // requirement really changes. Other modes change without a push from here.
    const bool wasPinRequired = m_ctx->modes.pinRequired;
    if (!applyFiscalModes(m_ctx->modes, patch, error)) return false;
    if (wasPinRequired != m_ctx->modes.pinRequired) m_ctx->pushStatus(QStringLiteral("StatusUpdate"));
    return true;
}

void SimServer::setPinRequired(bool required)
{
    QString ignored;
    setModes(Json{{"pinRequired", required}}, &ignored);
}

void SimServer::acceptWebSockets()
{
    // One signal may stand for several waiting connections, so the queue is emptied. A socket for
    // another path is closed and then destroyed by its unique_ptr at the end of the pass; an
    // accepted one passes to the channel.
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (!socket) break;
        const QString path = socket->requestUrl().path();
        if (path != apiPrefix + QLatin1String("messaging")) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        m_ws->accept(std::move(socket));
    }
}

// Without both a serial number and a key in the options, every request passes. Both comparisons
// are made before they are combined, so a wrong serial number does not cut the check short.
bool SimServer::isAuthorized(const QHttpServerRequest& request) const
{
    const SimOptions& options = m_ctx->options;
    if (!options.requiresAuth()) return true;
    const bool serialOk = constantTimeEquals(request.value("X-Malvo-SerialNumber"), options.serialNumber.toUtf8());
    const bool keyOk = constantTimeEquals(request.value("Authorization"), "Bearer " + options.apiKey.toUtf8());
    return serialOk && keyOk;
}

// Returning true means the request is dealt with, even if its answer is sent later; false lets Qt
// call missingHandler().
bool SimServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    const bool isApi = path.startsWith(apiPrefix);
    const bool isControl = path.startsWith(controlPrefix);
    if (!isApi && !isControl) return false;

    if (path == apiPrefix + QLatin1String("messaging")) {
        // The upgrade itself is done by the server after this returns: write nothing for it.
        if (isWebSocketUpgrade(request)) return true;
        makeResponder(request, socket).write("WebSocket only", "text/plain", QHttpServerResponder::StatusCode::UpgradeRequired);
        return true;
    }

    // Shared ownership keeps the responder alive while timers, payment holds or m_inFlight still
    // carry a copy. The QPointer turns null when the socket is deleted in the meantime.
    const Waiter waiter{std::make_shared<QHttpServerResponder>(makeResponder(request, socket)), QPointer<QTcpSocket>(socket)};
    if (isControl) {
        handleControl(toSimRequest(request, controlPrefix), waiter);
        return true;
    }

    SimRequest simRequest = toSimRequest(request, apiPrefix);
    simRequest.serial = ++m_ctx->requestSerial;
    // Recorded before the authorization check, so the journal also shows refused requests. Control
    // and messaging requests have already left by now and are not recorded.
    m_journal.record({simRequest.method, path, simRequest.rawQuery, simRequest.headers, simRequest.body,
                      QDateTime::currentDateTimeUtc()});
    // Refused here, ahead of handleApi(), so a request without valid credentials does not use up a
    // scripted delay or failure.
    if (!isAuthorized(request)) {
        const SimResponse denied = SimResponse::error(401, QStringLiteral("Unauthorized"));
        logAnswer(simRequest.method, simRequest.path, denied.status);
        send(waiter, denied);
        return true;
    }
    handleApi(std::move(simRequest), waiter);
    return true;
}

void SimServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const SimResponse response = SimResponse::notFound(QStringLiteral("Path"));
    makeResponder(request, socket).write(response.body, response.contentType, QHttpServerResponder::StatusCode::NotFound);
}

// Answered at once, without the authorization check, faults or RequestId handling, so the
// simulator stays controllable while API faults are set.
void SimServer::handleControl(const SimRequest& request, const Waiter& waiter)
{
    SimRouter::Args args;
    const SimRouter::Handler* handler = m_control.match(request.method, request.segments, &args);
    SimResponse response = handler ? (*handler)(request, args) : SimResponse::notFound(QStringLiteral("Control path"));
    send(waiter, response);
}

// Decides whether a request is failed, answered from an earlier result, joined to a running twin,
// held for a payment, delayed or run right away. The order matters: a scripted failure comes
// before the RequestId lookup and leaves no trace there.
void SimServer::handleApi(SimRequest request, const Waiter& waiter)
{
    const int delayMs = m_faults.takeDelay(request.method, request.path);
    std::optional<FaultSwitches::Failure> failure = m_faults.takeFailure(request.method, request.path);
    // A failure that is not to be carried out never reaches a handler and stores nothing, so a
    // retry with the same RequestId starts afresh.
    if (failure && !failure->carryOut) {
        if (failure->drop) {
            logAnswer(request.method, request.path, 0);
            // With the server as context object, the timer call is dropped if the server is
            // destroyed first.
            QTimer::singleShot(delayMs, this, [waiter] { dropConnection(waiter); });
            return;
        }
        const SimResponse response = SimResponse::bytes(failure->body, failure->contentType, failure->status);
        logAnswer(request.method, request.path, response.status);
        QTimer::singleShot(delayMs, this, [this, waiter, response] { send(waiter, response); });
        return;
    }

    // Only POSTs are protected against repetition; for other methods the id stays empty and the
    // steps that depend on it are skipped.
    const QString requestId = request.method == QLatin1String("POST") ? QString::fromLatin1(request.header("RequestId")) : QString();
    if (!requestId.isEmpty()) {
        // A repeat of a POST that was carried out gets the stored answer, and the handler does not
        // run a second time.
        QSqlQuery cached = m_ctx->store.exec(
            QStringLiteral("SELECT status, content_type, body FROM request_ids WHERE request_id = ?"), {requestId});
        if (cached.next()) {
            const SimResponse response = SimResponse::bytes(cached.value(2).toByteArray(), cached.value(1).toByteArray(),
                                                            cached.value(0).toInt());
            logAnswer(request.method, request.path, response.status);
            send(waiter, response);
            return;
        }
        const auto inFlight = m_inFlight.find(requestId);
        if (inFlight != m_inFlight.end()) {
            // The first request with this id is still being carried out: share its answer.
            inFlight->push_back(waiter);
            return;
        }
        // The list starts empty because the first request's waiter travels in the closure below;
        // only its repeats are added here.
        m_inFlight.insert(requestId, {});
    }

    std::optional<Failure> shown;
    if (failure) shown = *failure;
    // Must be worked out before the closure below, which moves the request away.
    const QString holdKey = PaymentRoutes::holdKey(*m_ctx, request);
    auto run = [this, request = std::move(request), requestId, waiter, shown] {
        finish(requestId, request, execute(request), waiter, shown);
    };
    // A sale paid outside waits until the card terminal or the buyer has settled the payment.
    if (!holdKey.isEmpty()) {
        // If the hold is dropped, the first client and its waiting repeats all lose their
        // connection. Taking the id out of m_inFlight lets a later retry run instead of waiting
        // for an answer that will not come.
        m_ctx->paymentHolds.hold(holdKey, std::move(run), [this, requestId, waiter] {
            dropConnection(waiter);
            for (const Waiter& other : m_inFlight.take(requestId)) dropConnection(other);
        });
        return;
    }
    // A delayed request is still carried out when its client has stopped waiting.
    if (delayMs > 0) QTimer::singleShot(delayMs, this, std::move(run));
    else run();
}

// An exception from a handler, such as one for malformed JSON, becomes a bad-request answer here,
// so finish() still runs and releases the RequestId.
SimResponse SimServer::execute(const SimRequest& request)
{
    SimRouter::Args args;
    const SimRouter::Handler* handler = m_router.match(request.method, request.segments, &args);
    if (!handler) return SimResponse::notFound(QStringLiteral("Path"));
    try {
        return (*handler)(request, args);
    } catch (const std::exception& e) {
        return SimResponse::badRequest(QStringLiteral("Invalid request: ") + QString::fromUtf8(e.what()));
    }
}

// A scripted failure replaces the answer for the first client only. If that client is shown a 500
// while the handler succeeded with 200, the 200 is stored, and a retry with the same RequestId
// receives it.
void SimServer::finish(const QString& requestId, const SimRequest& request, const SimResponse& response,
                       const Waiter& waiter, const std::optional<Failure>& shown)
{
    if (!shown) {
        logAnswer(request.method, request.path, response.status);
        send(waiter, response);
    } else if (shown->drop) {
        logAnswer(request.method, request.path, 0);
        dropConnection(waiter);
    } else {
        logAnswer(request.method, request.path, shown->status);
        send(waiter, SimResponse::bytes(shown->body, shown->contentType, shown->status));
    }
    if (requestId.isEmpty()) return;
    // Other failures are not stored, so a corrected retry with the same id is carried out.
    if (response.isSuccess() || response.carriedOut) {
        m_ctx->store.exec(QStringLiteral("INSERT OR REPLACE INTO request_ids (request_id, status, content_type, body) "
                                         "VALUES (?, ?, ?, ?)"),
                          {requestId, response.status, response.contentType, response.body});
    }
    // Taken out whether or not the answer was stored; an entry left behind would make later
    // repeats wait without end.
    const std::vector<Waiter> others = m_inFlight.take(requestId);
    for (const Waiter& other : others) send(other, response);
}

// abort() closes the socket at once without an answer, which the client sees as a broken
// connection.
void SimServer::dropConnection(const Waiter& waiter)
{
    if (waiter.socket) waiter.socket->abort();
}

void SimServer::send(const Waiter& waiter, const SimResponse& response)
{
    // The client may have gone during a delay or a hold. Its answer is then discarded, but the
    // work done by the handler stands.
    if (!waiter.socket || waiter.socket->state() != QAbstractSocket::ConnectedState) return;
    const auto status = static_cast<QHttpServerResponder::StatusCode>(response.status);
    if (response.body.isEmpty() && response.contentType.isEmpty()) waiter.responder->write(status);
    else waiter.responder->write(response.body, response.contentType, status);
}

// Status 0 marks a connection dropped on purpose. The path arrives without its prefix.
void SimServer::logAnswer(const QString& method, const QString& path, int status) const
{
    // Only the method, the path and the status: never headers, queries or bodies (keys, PINs).
    if (m_ctx->options.logRequests) qCInfo(lcServer).noquote() << method << apiPrefix + path << "->" << status;
}

} // namespace mwsim
