#pragma once

#include "soak_faults.h"

#include "support/sim_harness.h"
#include "utils/invoice_submission.h"

#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// The simulator of the soak: in-process, its data in a database file so that it can be restarted
// with the data kept, on the same port each time. Switches a sale's fault on, and off again the
// way the cashier or the service technician would once it has been reported.
class SoakMiddleware {
public:
    // One second of the client's time-outs lasts this long in the soak: a GET waits 300 ms, the
    // submission 350 ms.
    static constexpr int kSecondMs = 5;
    // The time the simulator holds a late submission: past the submission's time-out.
    static constexpr int kLateMinMs = InvoiceSubmission::kTimeoutSeconds * kSecondMs + 50;
    static constexpr int kLateSpreadMs = 300;

    explicit SoakMiddleware(QRandomGenerator& random);
    ~SoakMiddleware();
    SoakMiddleware(const SoakMiddleware&) = delete;
    SoakMiddleware& operator=(const SoakMiddleware&) = delete;

    bool isRunning() const { return m_sim && m_sim->isRunning(); }
    QString error() const { return m_error; }
    QString baseUrl() const { return m_baseUrl; }
    // Where the client finds the middleware: nowhere that answers while a refusal is switched on.
    QString apiUrl() const;
    int restarts() const { return m_restarts; }

    // Switches `fault` on for the next press.
    void apply(SoakFault fault);
    // What the press after an applied fault starts in the background (the restart, the drop).
    void duringPress(SoakFault fault);
    // Puts right what a refusal reported: the printer, the PIN, the network.
    void mend();
    // Stops the simulator and starts it again on its port with its database, after `downMs`
    // during which nothing listens.
    void restart(int downMs);

    // The receipts signed so far, as "number,..." lines of the receipt search.
    QStringList receipts();
    // The stored request of receipt `number`, or none.
    std::optional<mwsim::Json> receiptRequest(const QString& number);

private:
    bool start();

    QRandomGenerator& m_random;
    QTemporaryDir m_dir;
    std::unique_ptr<SimHarness> m_sim;
    quint16 m_port = 0;
    QString m_baseUrl;
    QString m_error;
    int m_restarts = 0;
    bool m_refusing = false;
    QObject m_guard; // the context of the timers, which must not outlive this
};
