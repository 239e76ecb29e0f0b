/*
 * Runs the simulator inside the test process and bends its behaviour for one sale at a time.
 * apply() sets a fault up before the press, duringPress() starts timers for the two faults that
 * strike while the submission waits, and mend() lifts the standing ones. A restart destroys the
 * simulator and builds another on the remembered port and database file. m_sim can be null in
 * between, so apply() must wait until isRunning() is true.
 */
#include "soak_middleware.h"

#include "sim_server.h"
#include "transaction_ledger.h"

#include <QTimer>

namespace {

const QString kInvoices = QStringLiteral("invoices");
const QString kPost = QStringLiteral("POST");

} // namespace

SoakMiddleware::SoakMiddleware(QRandomGenerator& random)
    : m_random(random)
{
    start();
}

SoakMiddleware::~SoakMiddleware() = default;

// m_port is 0 on the first start. The port the simulator then reports is kept, so later starts ask
// for the same one and the client's address stays valid. After a failure the port and address are
// left as they were.
bool SoakMiddleware::start()
{
    mwsim::SimOptions options = SimHarness::defaultOptions();
    options.port = m_port;
    options.databasePath = m_dir.filePath(QStringLiteral("middleware.sqlite"));
    m_sim = std::make_unique<SimHarness>(options);
    if (!m_sim->isRunning()) {
        m_error = m_sim->error();
        return false;
    }
    m_port = m_sim->port();
    m_baseUrl = m_sim->baseUrl();
    return true;
}

QString SoakMiddleware::apiUrl() const
{
    // Port 1 on the loopback: refused at once.
    return m_refusing ? QStringLiteral("http://127.0.0.1:1/api/") : m_baseUrl;
}

void SoakMiddleware::apply(SoakFault fault)
{
    SimHarness& sim = *m_sim;
    switch (fault) {
    case SoakFault::none:
        break;
    case SoakFault::lateSigning:
        // With a submission time-out of 350 ms the minimum is 400 ms and the spread adds 0 to 299,
        // so the request is held for 400 to 699 ms.
        sim.delay(kInvoices, kLateMinMs + int(m_random.bounded(kLateSpreadMs)), 1, kPost);
        break;
    case SoakFault::failedWithFiscalAnswer:
        sim.setModes(mwsim::Json { { "printFailure", "Paper jam" } });
        break;
    case SoakFault::failedWithoutFiscalAnswer:
        sim.failNext(kInvoices, 503, mwsim::Json { { "message", "Service Unavailable" }, { "statusCode", 503 } }, 1,
                     kPost);
        break;
    case SoakFault::unreadable:
        sim.failNextWithText(kInvoices, 502, QStringLiteral("<html>Bad Gateway</html>"), 1, kPost);
        break;
    case SoakFault::unreadableAfterSigning:
        sim.failNextWithText(kInvoices, 200, QStringLiteral("{\"invoiceNumber\": "), 1, kPost, true);
        break;
    case SoakFault::dropped:
        sim.dropNext(kInvoices, 2, kPost);
        break;
    case SoakFault::droppedAfterSigning:
        sim.dropNext(kInvoices, 1, kPost, true);
        break;
    case SoakFault::refusedConnection:
        m_refusing = true;
        break;
    case SoakFault::webSocketDropped:
        // Long enough for the drop to land while the submission waits.
        sim.delay(kInvoices, 150, 1, kPost);
        break;
    case SoakFault::restart:
        // Held past the moment of the restart, which so ends it unsigned.
        sim.delay(kInvoices, 2000, 1, kPost);
        break;
    case SoakFault::pinRequired:
        sim.setModes(mwsim::Json { { "pinRequired", true } });
        break;
    case SoakFault::printerNotReady:
        sim.setModes(mwsim::Json { { "printerStatus", 3 }, { "printerDescription", "Cover open" } });
        break;
    }
}

void SoakMiddleware::duringPress(SoakFault fault)
{
    if (fault == SoakFault::webSocketDropped) {
        // Fires after 40 to 99 ms, within the 150 ms for which apply() has the submission held.
        QTimer::singleShot(40 + int(m_random.bounded(60)), &m_guard, [this] {
            if (isRunning())
                m_sim->dropWebSocket();
        });
    } else if (fault == SoakFault::restart) {
        // Drawn here and not in the timer, so the order of draws from the shared generator does
        // not depend on when the timer fires.
        const int downMs = int(m_random.bounded(250));
        QTimer::singleShot(60 + int(m_random.bounded(120)), &m_guard, [this, downMs] { restart(downMs); });
    }
}

void SoakMiddleware::mend()
{
    // Only the refusal and the modes last until they are undone; delays, failures and drops were
    // ordered for a set number of POSTs.
    m_refusing = false;
    if (isRunning())
        m_sim->setModes(mwsim::Json { { "pinRequired", false }, { "printerStatus", 0 }, { "printFailure", "" } });
}

void SoakMiddleware::restart(int downMs)
{
    ++m_restarts;
    // Requests it holds end with it, unanswered and not carried out.
    m_sim.reset();
    if (downMs <= 0) {
        start();
        return;
    }
    // Until this fires m_sim is null, so isRunning() is false and receipts() returns an empty
    // list. With m_guard as its context the timer dies with this object.
    QTimer::singleShot(downMs, &m_guard, [this] { start(); });
}

QStringList SoakMiddleware::receipts()
{
    if (!isRunning())
        return {};
    // Built anew on each call, because the store belongs to the running simulator and is gone
    // after a restart.
    mwsim::TransactionLedger ledger(m_sim->server().context().store);
    return ledger.search(mwsim::Json::object(), false);
}

std::optional<mwsim::Json> SoakMiddleware::receiptRequest(const QString& number)
{
    if (!isRunning())
        return std::nullopt;
    mwsim::TransactionLedger ledger(m_sim->server().context().store);
    const std::optional<mwsim::Json> receipt = ledger.find(number);
    if (!receipt || !receipt->contains("invoiceRequest"))
        return std::nullopt;
    return receipt->at("invoiceRequest");
}
