#pragma once

#include "route_family.h"

namespace mwsim {

// The payment gateway (instant payments, NBS IPS) and the card terminal's cancel.
class PaymentRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

private:
    SimResponse pay(const SimRequest& request);
    SimResponse cancel(const QString& id);
};

} // namespace mwsim
