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
    // The key under which this request waits for a payment made outside (PaymentHolds), or an
    // empty text when it goes on at once: a fiscalisation naming a gateway transaction the buyer
    // has not settled yet, or a card sale while the terminal holds card payments.
    static QString holdKey(SimContext& ctx, const SimRequest& request);

    // Control: {"buyer": "pays" (at once, the default) | "waits" (until settled) | "declines",
    // "down": the gateway cannot be reached, "ipsStatus": the modes answered, null for none}.
    static SimResponse configureGateway(SimContext& ctx, const Json& body);
    // Control: the buyer pays or declines the transaction {"id"} (the last one waiting when none
    // is given); a fiscalisation waiting for it goes on.
    static SimResponse settle(SimContext& ctx, const Json& body, bool paid);
    // Control: {"hold": true} makes the card terminal hold card sales until paid or cancelled.
    static SimResponse configureTerminal(SimContext& ctx, const Json& body);
    // Control: the buyer's card is accepted on the terminal; the held card sales go on.
    static SimResponse cardPaid(SimContext& ctx);
    // Control: how many fiscalisations wait, {"card", "lumo"}.
    static SimResponse held(SimContext& ctx);

private:
    SimResponse pay(const SimRequest& request);
    SimResponse cancel(const QString& id);
    SimResponse ipsStatus();
};

} // namespace mwsim
