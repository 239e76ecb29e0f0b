#pragma once

#include "route_family.h"

namespace mwsim {

// The payment gateway (instant payments, NBS IPS) and the card terminal's cancel.
class PaymentRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

    // Why a fiscalisation that names this gateway transaction must be refused (unknown,
    // cancelled or already used), or a null text when it may go on.
    static QString refusalOf(SimContext& ctx, const QString& transactionId);
    // The transaction has paid a fiscalised invoice: it can no longer be cancelled.
    static void complete(SimContext& ctx, const QString& transactionId);

private:
    SimResponse pay(const SimRequest& request);
    SimResponse cancel(const QString& id);
};

} // namespace mwsim
