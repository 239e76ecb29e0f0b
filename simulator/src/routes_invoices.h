#pragma once

#include "route_family.h"

namespace mwsim {

// Fiscalisation ("invoices", "invoices/final"), stored receipts, the last receipt, delivery notes,
// the receipt search, and kitchen/bar orders.
class InvoiceRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

    // Signs a valid invoice, stores the transaction with its advance bookkeeping, and returns the
    // fiscal answer. `body` is the submission around it (advance keys, note).
    Json signAndStore(const Json& invoice, const Json& body);

private:
    SimResponse postInvoice(const SimRequest& request);
    SimResponse postFinal(const SimRequest& request);
    SimResponse getTransaction(const SimRequest& request, const QString& number, bool advance);
    SimResponse lastTransaction();
    SimResponse deliveryNote(const SimRequest& request, const QString& number);
    SimResponse search(const SimRequest& request);
    SimResponse postOrder(const SimRequest& request);

    // The refusal of a payment that was cancelled or refused outside (gateway, card terminal).
    std::optional<SimResponse> paymentRefusal(const SimRequest& request, const Json& body, const Json& payments);
    // The refusal the fiscal modes impose on a new signature, if any.
    std::optional<SimResponse> fiscalRefusal();
    // Adds the image, prints, and turns a print failure into the middleware's error answer.
    SimResponse deliver(const Json& body, Json result);
};

} // namespace mwsim
