#pragma once

#include "request_journal.h"
#include "sim_json.h"
#include "sim_options.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace mwsim {
class SimServer;
}

// The middleware simulator started in-process on a free port of 127.0.0.1, for client and
// end-to-end tests. Its control API is offered as plain calls, so a test scripts failures,
// delays and fiscal modes without speaking HTTP to "/_sim/".
class SimHarness
{
public:
    // A demo shop in memory, quiet, on a free port.
    static mwsim::SimOptions defaultOptions();

    explicit SimHarness(mwsim::SimOptions options = defaultOptions());
    ~SimHarness();
    SimHarness(const SimHarness&) = delete;
    SimHarness& operator=(const SimHarness&) = delete;

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    quint16 port() const;
    // "http://127.0.0.1:<port>/api/"
    QString baseUrl() const;
    // The base URL with `path` appended ("invoices/last" -> ".../api/invoices/last").
    QUrl url(const QString& path) const;
    // "ws://127.0.0.1:<port>/api/messaging?s=null"
    QUrl webSocketUrl() const;
    // "http://127.0.0.1:<port>/_sim/" + path
    QUrl controlUrl(const QString& path) const;

    // Back to the seeded state: data, modes, faults and the journal.
    void reset();

    // The next `count` calls of `path` (relative to "/api/", without the query) answer `status`
    // with a JSON body, or with a text body. An empty method matches any.
    void failNext(const QString& path, int status, const mwsim::Json& body, int count = 1, const QString& method = {});
    // `carryOut`: the request takes effect all the same, only its answer is replaced.
    void failNextWithText(const QString& path, int status, const QString& text, int count = 1, const QString& method = {},
                          bool carryOut = false);
    // The next `count` calls get their connection closed instead of an answer, after taking
    // effect when `carryOut`.
    void dropNext(const QString& path, int count = 1, const QString& method = {}, bool carryOut = false);
    // Holds the answers of `path` back; `count` -1 delays every call, 0 removes the delay.
    void delay(const QString& path, int milliseconds, int count = -1, const QString& method = {});

    // Fiscal modes as the control API takes them: {"pinRequired": true, "pin": "1234",
    // "pinAttemptsLeft": 3, "pacMissing": true, "pac": "...", "printerStatus": 2,
    // "printerDescription": "...", "printFailure": "...", "validationModelState": [...],
    // "tokenStatus": 401, "hasCamera": true}.
    bool setModes(const mwsim::Json& patch);
    mwsim::Json modes() const;

    void dropWebSocket();
    void pushFrame(const QString& type, const mwsim::Json& data);
    void pushText(const QString& text);
    int webSocketClients() const;
    QStringList webSocketFramesReceived() const;

    // The e-mails the middleware sent, oldest first: {"kind", "to", "document", "format"}.
    mwsim::Json outbox() const;

    QList<mwsim::JournalEntry> journal() const;
    // Only the requests of one path (relative to "/api/").
    QList<mwsim::JournalEntry> journal(const QString& path) const;
    void clearJournal();

    mwsim::SimServer& server() { return *m_server; }

private:
    std::unique_ptr<mwsim::SimServer> m_server;
    bool m_running = false;
    QString m_error;
};
