#pragma once

#include "route_family.h"

namespace mwsim {

// The device and its diagnostics, the settings map, the scale, the customer display, and
// backup/restore of the middleware's data.
class DeviceRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

private:
    SimResponse deviceStatus();
    SimResponse deviceData();
    SimResponse token();
    SimResponse postSettings(const SimRequest& request);
    SimResponse backup(const SimRequest& request);
    SimResponse restore(const SimRequest& request);
    SimResponse cloudFiles();
};

} // namespace mwsim
