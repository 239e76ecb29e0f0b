#pragma once

// What the catalogue endpoint suites share: the endpoint fixture (simulator in-process, journal,
// bodies, a wait on a task that hands back what the task threw).

#include "core/endpoints/endpoint_fixture.h"

namespace catalogue_test {

using endpoint_test::await;
using endpoint_test::bodyOf;
using endpoint_test::pointClientAt;

} // namespace catalogue_test
