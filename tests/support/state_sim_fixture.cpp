#include "support/state_sim_fixture.h"

#include "support/scripted_http_server.h"
#include "support/sim_client_fixture.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/pos_mw_utils.h"

#include <QStandardPaths>
#include <QTest>

#include <chrono>

StateSimFixture::StateSimFixture(const QByteArray& env)
{
    using namespace std::chrono_literals;
    QStandardPaths::setTestModeEnabled(true);
    Env::loadText(env);
    HttpUtils::setTimeoutSecond(1000ms);
    PosMwUtils::setApiUrlSource([this] { return sim().baseUrl(); });
    PosMwUtils::resetCachedStatus();
    ds().reset();
    ds().setRetryDelays(1ms, 1ms);
    ds().prefs = Preferences::open(prefsPath());
}

StateSimFixture::~StateSimFixture()
{
    // Requests started without waiting (display events, freeing a table) land here, not on the
    // simulator of the next test, which may get the same port. Without a simulator no request
    // was started: each asks for the address first.
    if (m_sim)
        QTest::qWait(50);
    ds().reset();
    // Whatever asks later finds nothing listening, as it would at a stopped simulator.
    const QString refused = ScriptedHttpServer::refusingBaseUrl();
    PosMwUtils::setApiUrlSource([refused] { return refused; });
    HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000));
    Env::clear();
}

SimHarness& StateSimFixture::sim()
{
    if (!m_sim) {
        m_sim = std::make_unique<SimHarness>();
        if (!m_sim->isRunning())
            qWarning("the simulator did not start: %s", qPrintable(m_sim->error()));
    }
    return *m_sim;
}

QString StateSimFixture::prefsPath() const
{
    return m_dir.filePath(QStringLiteral("preferences.json"));
}

QStringList StateSimFixture::alertMessages() const
{
    QStringList out;
    for (const auto& alert : m_notifier->alerts)
        out.append(alert.message);
    return out;
}

QStringList StateSimFixture::toastMessages() const
{
    QStringList out;
    for (const auto& toast : m_notifier->toasts)
        out.append(toast.message);
    return out;
}

QList<mwsim::JournalEntry> StateSimFixture::requests(const QString& path, const QString& method) const
{
    if (!m_sim)
        return {};
    QList<mwsim::JournalEntry> out;
    for (const auto& entry : m_sim->journal(path)) {
        if (method.isEmpty() || entry.method == method)
            out.append(entry);
    }
    return out;
}

Json StateSimFixture::bodyOf(const mwsim::JournalEntry& entry)
{
    return SimClientFixture::bodyOf(entry);
}
