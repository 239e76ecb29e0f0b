#pragma once

// What the suites of client calls share, all from the test support library: the simulator with the
// client pointed at it, waiting on a task, the JSON bodies it received, and captured log lines.

#include "support/await_task.h"
#include "support/json_test_output.h"
#include "support/log_capture.h"
#include "support/sim_client_fixture.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/lpfr_utils.h"
#include "utils/pos_mw_utils.h"

#include <QCoroTask>
#include <QStandardPaths>
#include <QTest>

#include <chrono>

namespace endpoint_test {

using ::LogCapture;
using ::pointClientAt;

// Runs a task to its end and gives its result or throws what it threw. Tests only.
template <class T>
T await(QCoro::Task<T>&& task)
{
    return awaitTask(std::move(task));
}

inline Json bodyOf(const mwsim::JournalEntry& entry)
{
    return SimClientFixture::bodyOf(entry);
}

// The one request `sim` received on `path`; fails the test when there is not exactly one.
#define ENDPOINT_ONE_REQUEST(sim, path, out)                                                        \
    do {                                                                                            \
        const auto requests_ = (sim).journal(path);                                                 \
        QCOMPARE(requests_.size(), qsizetype(1));                                                   \
        out = requests_.constFirst();                                                               \
    } while (false)

} // namespace endpoint_test
