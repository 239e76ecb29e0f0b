#pragma once

#include "sim_router.h"

namespace mwsim {

class SimServer;

// The test-only API under "/_sim/": reset, scripted failures and delays, fiscal modes, the
// status channel and the request journal. Bodies and answers are JSON.
class ControlApi
{
public:
    static void install(SimRouter& router, SimServer& server);
};

} // namespace mwsim
