#pragma once

#include "route_family.h"

namespace mwsim {

// The fiscal-processor calls the middleware relays: "status", "status/internal", "pin/internal"
// and "attention", with the PIN and PAC modes.
class FiscalRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

private:
    SimResponse status();
    SimResponse internalStatus();
    SimResponse verifyPin(const SimRequest& request);
};

} // namespace mwsim
