#pragma once

#include "sim_context.h"
#include "sim_router.h"

namespace mwsim {

// One family of middleware endpoints (device, invoices, catalogue...). Each registers its paths
// on the router and works on the shared context.
class RouteFamily
{
public:
    explicit RouteFamily(SimContext& context)
        : m_ctx(context)
    {
    }
    virtual ~RouteFamily() = default;
    RouteFamily(const RouteFamily&) = delete;
    RouteFamily& operator=(const RouteFamily&) = delete;

    virtual void install(SimRouter& router) = 0;

protected:
    SimContext& m_ctx;
};

} // namespace mwsim
