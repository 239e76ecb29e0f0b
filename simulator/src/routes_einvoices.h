#pragma once

#include "route_family.h"

namespace mwsim {

// The state e-invoice system as relayed by the middleware: sales and purchase e-invoices, their
// code lists, statuses, PDFs and attachments, and the import of a purchase invoice into stock.
class EInvoiceRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

    // Stores an e-invoice of "sales" or "purchase"; assigns "invoiceId" when it has none.
    static Json storeEInvoice(SimContext& ctx, const QString& kind, Json invoice);

private:
    SimResponse send(const SimRequest& request);
    SimResponse last();
    SimResponse search(const SimRequest& request, const QString& kind);
    SimResponse get(const QString& kind, const QString& id);
    SimResponse pdf(const QString& kind, const QString& id);
    SimResponse attachment(const QString& kind, const QString& id, const QString& index);
    SimResponse changeStatus(const SimRequest& request, const QString& kind, const QString& id, const QString& action);
    SimResponse email(const SimRequest& request, const QString& kind, const QString& id);
    SimResponse markAsRead();
    SimResponse import(const SimRequest& request, const QString& id);

    // A new article for an e-invoice line that matches none.
    Json newArticle(const Json& item, const QString& name, double quantity);

    std::optional<Json> find(const QString& kind, const QString& id);
    void update(const QString& kind, const Json& invoice);
};

} // namespace mwsim
