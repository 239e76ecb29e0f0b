/*
 * Wraps an in-process simulator server so that a test can steer it with direct calls instead of
 * requests. The constructor starts the server, and nearly everything else forwards to it: faults
 * and delays are queued by path, modes and outbox are read from its context, and WebSocket traffic
 * goes through its channel. The journal of received requests is read back whole or by path.
 */
#include "sim_harness.h"

#include "fault_switches.h"
#include "fiscal_state.h"
#include "sim_server.h"
#include "ws_channel.h"

mwsim::SimOptions SimHarness::defaultOptions()
{
    mwsim::SimOptions options;
    options.port = 0;
    options.seed = QStringLiteral("demo");
    options.logRequests = false;
    return options;
}

SimHarness::SimHarness(mwsim::SimOptions options)
    : m_server(std::make_unique<mwsim::SimServer>(std::move(options)))
{
    // A failed start does not throw; it shows only in m_running and m_error, so check these before
    // relying on the port or the addresses.
    m_running = m_server->start(&m_error);
}

SimHarness::~SimHarness() = default;

quint16 SimHarness::port() const
{
    return m_server->port();
}

QString SimHarness::baseUrl() const
{
    return m_server->baseUrl();
}

QUrl SimHarness::url(const QString& path) const
{
    return QUrl(baseUrl() + path);
}

QUrl SimHarness::webSocketUrl() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/api/messaging?s=null").arg(port()));
}

QUrl SimHarness::controlUrl(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/_sim/").arg(port()) + path);
}

void SimHarness::reset()
{
    m_server->reset();
}

void SimHarness::failNext(const QString& path, int status, const mwsim::Json& body, int count, const QString& method)
{
    mwsim::FaultSwitches::Failure failure;
    failure.method = method;
    failure.remaining = count;
    failure.status = status;
    // Serialised now, so later changes to the caller's JSON do not reach the queued failure.
    failure.body = mwsim::js::dump(body);
    failure.contentType = "application/json; charset=utf-8";
    m_server->failNext(path, failure);
}

void SimHarness::failNextWithText(const QString& path, int status, const QString& text, int count, const QString& method,
                                  bool carryOut)
{
    mwsim::FaultSwitches::Failure failure;
    failure.method = method;
    failure.remaining = count;
    failure.status = status;
    failure.body = text.toUtf8();
    failure.contentType = "text/plain; charset=utf-8";
    failure.carryOut = carryOut;
    m_server->failNext(path, failure);
}

void SimHarness::dropNext(const QString& path, int count, const QString& method, bool carryOut)
{
    mwsim::FaultSwitches::Failure failure;
    failure.method = method;
    failure.remaining = count;
    // No status, body or content type is set here, unlike in the two methods above; the drop flag
    // marks the failure instead.
    failure.drop = true;
    failure.carryOut = carryOut;
    m_server->failNext(path, failure);
}

void SimHarness::delay(const QString& path, int milliseconds, int count, const QString& method)
{
    // The braces fill the fields by position: the method comes first here although it is the last
    // parameter.
    m_server->delay(path, {method, milliseconds, count});
}

bool SimHarness::setModes(const mwsim::Json& patch)
{
    QString error;
    return m_server->setModes(patch, &error);
}

mwsim::Json SimHarness::outbox() const
{
    // Starting from an explicit array makes an empty outbox come back as [] and not as null. The
    // mails are copied, so the result does not change when more are sent.
    mwsim::Json out = mwsim::Json::array();
    for (const mwsim::Json& mail : m_server->context().outbox) out.push_back(mail);
    return out;
}

mwsim::Json SimHarness::modes() const
{
    return mwsim::fiscalModesToJson(m_server->context().modes);
}

void SimHarness::dropWebSocket()
{
    m_server->ws().dropAll();
}

void SimHarness::pushFrame(const QString& type, const mwsim::Json& data)
{
    m_server->ws().pushFrame(type, data);
}

void SimHarness::pushText(const QString& text)
{
    m_server->ws().pushText(text);
}

int SimHarness::webSocketClients() const
{
    return m_server->ws().clientCount();
}

QStringList SimHarness::webSocketFramesReceived() const
{
    return m_server->ws().received();
}

QList<mwsim::JournalEntry> SimHarness::journal() const
{
    return m_server->journal().entries();
}

QList<mwsim::JournalEntry> SimHarness::journal(const QString& path) const
{
    QList<mwsim::JournalEntry> out;
    for (const auto& entry : m_server->journal().entries()) {
        // The whole path has to match: "status" finds "/api/status" but not "/api/status/1", and
        // "/status" would look for "/api//status".
        if (entry.path == QLatin1String("/api/") + path) out.append(entry);
    }
    return out;
}

void SimHarness::clearJournal()
{
    m_server->journal().clear();
}
