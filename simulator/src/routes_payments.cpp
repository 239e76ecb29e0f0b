#include "routes_payments.h"

#include "receipt_renderer.h"

#include <QUuid>

namespace mwsim {

namespace {
// Gateway failures are reported inside the record, whatever the HTTP status.
SimResponse gatewayError(int status, const QString& message)
{
    return SimResponse::json(Json{{"success", false}, {"errorResponse", Json{{"status", status}, {"message", js::s(message)}}}},
                             status);
}
} // namespace

void PaymentRoutes::install(SimRouter& router)
{
    using Args = SimRouter::Args;
    router.post(QStringLiteral("lumo/payment"), [this](const SimRequest& r, const Args&) { return pay(r); });
    router.get(QStringLiteral("lumo/cancel/{id}"), [this](const SimRequest&, const Args& a) { return cancel(a.at(0)); });
    router.get(QStringLiteral("lumo/status/ips"), [this](const SimRequest&, const Args&) {
        const Json flags = m_ctx.store.value(QStringLiteral("lumo.ips"), Json{{"allowIpsSkeniraj", true}, {"allowIpsPokazi", true}});
        return SimResponse::json(Json{{"success", true}, {"ipsStatus", flags}});
    });
    router.get(QStringLiteral("eftpos/cancel"), [](const SimRequest&, const Args&) {
        return SimResponse::json(Json{{"cancelled", true}});
    });
}

SimResponse PaymentRoutes::pay(const SimRequest& request)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("amount") || !body["amount"].is_number() || body["amount"].get<double>() <= 0) {
        return gatewayError(400, QStringLiteral("The amount must be a positive number"));
    }
    const double amount = body["amount"].get<double>();
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    Json transaction = Json{{"id", js::s(id)}, {"status", "Authorized"}, {"amount", amount}, {"authorized", true}};
    Json transactions = m_ctx.store.value(QStringLiteral("lumo.transactions"), Json::object());
    transactions[js::s(id)] = transaction;
    m_ctx.store.setValue(QStringLiteral("lumo.transactions"), transactions);

    Json out = Json::object();
    out["success"] = true;
    out["transactionPublic"] = transaction;
    // "Pokaži": the terminal shows a code for the buyer's bank app to scan.
    const bool show = !js::str(body, "ipsPokaziData").isEmpty();
    out["ipsQrCodeBase64"] = show ? Json(ReceiptRenderer::renderPng({QStringLiteral("NBS IPS"), id.left(16)}).toBase64().toStdString())
                                  : Json(nullptr);
    return SimResponse::json(out);
}

SimResponse PaymentRoutes::cancel(const QString& id)
{
    Json transactions = m_ctx.store.value(QStringLiteral("lumo.transactions"), Json::object());
    const std::string key = js::s(id);
    if (!transactions.contains(key)) return gatewayError(404, QStringLiteral("Unknown transaction"));
    transactions[key]["status"] = "Cancelled";
    transactions[key]["authorized"] = false;
    m_ctx.store.setValue(QStringLiteral("lumo.transactions"), transactions);
    return SimResponse::json(Json{{"success", true}, {"transactionPublic", transactions[key]}});
}

} // namespace mwsim
