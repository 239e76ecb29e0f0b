#pragma once

// The state service at its fresh state against the middleware simulator in-process: an open
// preference store in a temporary folder, the fake translator, a recording notifier, the client
// pointed at the simulator and the start-up retries shortened. Create one per test function.
// The simulator starts when the client first asks for its address (or the test for the
// simulator), so a case that never talks to the middleware does not start one.

#include "services/data_service.h"
#include "support/await_task.h"
#include "support/fake_translator.h"
#include "support/recording_notifier.h"
#include "support/sim_harness.h"
// What the suites using this fixture have always had from it.
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/pos_mw_utils.h"
#include "utils/preferences.h"

#include <QByteArray>
#include <QCoroTask>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class StateSimFixture {
public:
    explicit StateSimFixture(const QByteArray& env = "SN=SIM-TEST\n");
    ~StateSimFixture();
    StateSimFixture(const StateSimFixture&) = delete;
    StateSimFixture& operator=(const StateSimFixture&) = delete;

    static DataService& ds() { return DataService::instance(); }
    // Started on first use.
    SimHarness& sim();
    Preferences& prefs() { return *ds().prefs; }
    RecordingNotifier& notifier() { return *m_notifier; }
    QString prefsPath() const;

    QStringList alertMessages() const;
    QStringList toastMessages() const;

    // The requests the simulator received on `path` (relative to "/api/") with `method`; none
    // when it never started.
    QList<mwsim::JournalEntry> requests(const QString& path, const QString& method = {}) const;

    static Json bodyOf(const mwsim::JournalEntry& entry);

    // Runs a task to its end and gives its result, or throws what it threw. Tests only: it spins
    // a nested event loop.
    template <class T>
    static T await(QCoro::Task<T>&& task)
    {
        return awaitTask(std::move(task));
    }

private:
    std::unique_ptr<SimHarness> m_sim;
    QTemporaryDir m_dir;
    FakeTranslator::Scope m_translator;
    RecordingNotifier::Scope m_notifier;
};
