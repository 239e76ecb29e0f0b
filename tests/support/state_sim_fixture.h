#pragma once

// The state service at its fresh state against the middleware simulator in-process: an open
// preference store in a temporary folder, the fake translator, a recording notifier, the client
// pointed at the simulator and the start-up retries shortened. Create one per test function.

#include "services/data_service.h"
#include "support/fake_translator.h"
#include "support/recording_notifier.h"
#include "support/sim_harness.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/pos_mw_utils.h"
#include "utils/preferences.h"

#include <QCoroTask>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>

class StateSimFixture {
public:
    explicit StateSimFixture(const QByteArray& env = "SN=SIM-TEST\n")
    {
        using namespace std::chrono_literals;
        QStandardPaths::setTestModeEnabled(true);
        Env::loadText(env);
        HttpUtils::setTimeoutSecond(1000ms);
        const QString base = m_sim.baseUrl();
        PosMwUtils::setApiUrlSource([base] { return base; });
        PosMwUtils::resetCachedStatus();
        ds().reset();
        ds().setRetryDelays(1ms, 1ms);
        ds().prefs = Preferences::open(prefsPath());
    }
    ~StateSimFixture()
    {
        // Requests started without waiting (display events, freeing a table) land here, not on
        // the simulator of the next test, which may get the same port.
        QTest::qWait(50);
        ds().reset();
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000));
        Env::clear();
    }
    StateSimFixture(const StateSimFixture&) = delete;
    StateSimFixture& operator=(const StateSimFixture&) = delete;

    static DataService& ds() { return DataService::instance(); }
    SimHarness& sim() { return m_sim; }
    Preferences& prefs() { return *ds().prefs; }
    RecordingNotifier& notifier() { return *m_notifier; }
    QString prefsPath() const { return m_dir.filePath(QStringLiteral("preferences.json")); }

    QStringList alertMessages() const
    {
        QStringList out;
        for (const auto& alert : m_notifier->alerts)
            out.append(alert.message);
        return out;
    }
    QStringList toastMessages() const
    {
        QStringList out;
        for (const auto& toast : m_notifier->toasts)
            out.append(toast.message);
        return out;
    }

    // The requests the simulator received on `path` (relative to "/api/") with `method`.
    QList<mwsim::JournalEntry> requests(const QString& path, const QString& method = {}) const
    {
        QList<mwsim::JournalEntry> out;
        for (const auto& entry : m_sim.journal(path)) {
            if (method.isEmpty() || entry.method == method)
                out.append(entry);
        }
        return out;
    }

    static Json bodyOf(const mwsim::JournalEntry& entry) { return Json::parse(entry.body.toStdString()); }

    // Runs a task to its end and gives its result, or throws what it threw. Tests only: it spins
    // a nested event loop.
    template <class T>
    static T await(QCoro::Task<T>&& task)
    {
        std::exception_ptr failure;
        if constexpr (std::is_void_v<T>) {
            QCoro::waitFor(capture(std::move(task), failure));
            if (failure)
                std::rethrow_exception(failure);
        } else {
            std::optional<T> result = QCoro::waitFor(capture(std::move(task), failure));
            if (failure)
                std::rethrow_exception(failure);
            return std::move(*result);
        }
    }

private:
    // The task's result, with a failure kept aside rather than lost in the event loop.
    template <class T>
    static auto capture(QCoro::Task<T> task, std::exception_ptr& failure)
        -> QCoro::Task<std::conditional_t<std::is_void_v<T>, void, std::optional<T>>>
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                co_return;
            } else {
                co_return std::optional<T>(co_await std::move(task));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if constexpr (!std::is_void_v<T>)
            co_return std::nullopt;
    }

    SimHarness m_sim;
    QTemporaryDir m_dir;
    FakeTranslator::Scope m_translator;
    RecordingNotifier::Scope m_notifier;
};
