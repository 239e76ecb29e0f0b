#pragma once

// What the catalogue endpoint suites share: the endpoint fixture (simulator in-process, journal,
// bodies), with a wait on a task that hands back what the task threw. QCoro::waitFor alone never
// returns when the task throws, and most catalogue calls throw on a refusal.

#include "core/endpoints/endpoint_fixture.h"
#include "support/await_task.h"

namespace catalogue_test {

using endpoint_test::bodyOf;
using endpoint_test::pointClientAt;

// Runs a task to its end and gives its result, or throws what it threw. Tests only.
template <class T>
T await(QCoro::Task<T>&& task)
{
    return awaitTask(std::move(task));
}

} // namespace catalogue_test
