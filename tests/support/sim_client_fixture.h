#pragma once

#include "support/sim_harness.h"
#include "utils/json.h"

#include <QList>
#include <QString>

// The middleware simulator in-process with the client pointed at it: the set-up every suite of
// client calls shares. A suite holds one as its member `m_sim` and uses it as the harness:
//     void initTestCase() { QVERIFY2(m_sim.start(), qPrintable(m_sim.error())); }
//     void init() { m_sim.reset(); }
class SimClientFixture : public SimHarness {
public:
    SimClientFixture() = default;

    // Whether the simulator runs; when it does, the client (environment loaded, real-length
    // seconds, cached statuses cleared) is pointed at it.
    bool start();
    // Back to the seeded state, with the client pointed at it again.
    void reset();

    // The requests received on `path` (relative to "/api/"), of `method` when one is given.
    QList<mwsim::JournalEntry> requests(const QString& path, const QString& method = {}) const;
    static Json bodyOf(const mwsim::JournalEntry& entry);
};

// Points the client at `sim`, with real-length seconds and an environment that is loaded.
void pointClientAt(const SimHarness& sim);
// Points the client at another base address (a scripted server, a port nothing listens on).
void pointClientAt(const QString& base);
