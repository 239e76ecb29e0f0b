#pragma once

#include "route_family.h"

namespace mwsim {

// The period summary, cash deposits and withdrawals, and the financial reports.
class FinancialRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

private:
    SimResponse summary();
    SimResponse resetSummary(const SimRequest& request);
    SimResponse cashMovement(const SimRequest& request, double sign);
    SimResponse report(const SimRequest& request, const QString& name);

    // Totals over the fiscal turnover of the transactions matching `where`.
    Json totals(const QString& where, const QVariantList& bindings);
    Json period();
    double cash();
};

} // namespace mwsim
