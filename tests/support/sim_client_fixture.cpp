/*
 * Ties the client's global settings to a running simulator and picks entries out of its journal.
 * Both start() and reset() end in pointClientAt(), whose harness overload prepares the
 * environment, timeout and cached status before passing the base address to the string overload.
 */
#include "support/sim_client_fixture.h"

#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/lpfr_utils.h"
#include "utils/pos_mw_utils.h"

#include <QStandardPaths>

#include <chrono>

bool SimClientFixture::start()
{
    if (!isRunning())
        return false;
    pointClientAt(*this);
    return true;
}

void SimClientFixture::reset()
{
    // The qualified name is needed: a plain reset() would call this method again without end.
    SimHarness::reset();
    pointClientAt(*this);
}

QList<mwsim::JournalEntry> SimClientFixture::requests(const QString& path, const QString& method) const
{
    QList<mwsim::JournalEntry> out;
    for (const auto& entry : journal(path)) {
        if (method.isEmpty() || entry.method == method)
            out.append(entry);
    }
    return out;
}

Json SimClientFixture::bodyOf(const mwsim::JournalEntry& entry)
{
    return Json::parse(entry.body.toStdString());
}

void pointClientAt(const SimHarness& sim)
{
    QStandardPaths::setTestModeEnabled(true);
    Env::loadText("SN=SIM-TEST\n");
    HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000));
    PosMwUtils::resetCachedStatus();
    pointClientAt(sim.baseUrl());
}

void pointClientAt(const QString& base)
{
    // The lambda holds its own copy of the address, since it is called after this function has
    // returned.
    PosMwUtils::setApiUrlSource([base] { return base; });
    LpfrUtils::resetApiUrl();
}
