#include "routes_payments.h"

#include "qr_image.h"

#include <QUuid>

namespace mwsim {

namespace {
// Gateway failures are reported inside the record, whatever the HTTP status.
SimResponse gatewayError(int status, const QString& message)
{
    return SimResponse::json(Json{{"success", false}, {"errorResponse", Json{{"status", status}, {"message", js::s(message)}}}},
                             status);
}

// The NBS IPS text of a payment at the point of sale, as the buyer's bank application reads it.
QString ipsText(double amount, const QString& id)
{
    return QStringLiteral("K:PT|V:01|C:1|R:160000000012345678|N:%1|I:RSD%2|SF:221|S:Plaćanje na prodajnom mestu|RO:%3")
        .arg(FiscalIdentity::businessName(), QString::number(amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
             id.left(20));
}
} // namespace

QString PaymentRoutes::refusalOf(SimContext& ctx, const QString& transactionId)
{
    const Json transactions = ctx.store.value(QStringLiteral("lumo.transactions"), Json::object());
    const auto it = transactions.find(js::s(transactionId));
    if (it == transactions.end()) return QStringLiteral("The instant payment is unknown");
    const QString status = js::str(*it, "status");
    if (status == QLatin1String("Cancelled")) return QStringLiteral("The instant payment was cancelled");
    if (status == QLatin1String("Completed")) return QStringLiteral("The instant payment has already paid an invoice");
    return {};
}

void PaymentRoutes::complete(SimContext& ctx, const QString& transactionId)
{
    Json transactions = ctx.store.value(QStringLiteral("lumo.transactions"), Json::object());
    const std::string key = js::s(transactionId);
    if (!transactions.contains(key)) return;
    transactions[key]["status"] = "Completed";
    ctx.store.setValue(QStringLiteral("lumo.transactions"), transactions);
}

void PaymentRoutes::install(SimRouter& router)
{
    using Args = SimRouter::Args;
    router.post(QStringLiteral("lumo/payment"), [this](const SimRequest& r, const Args&) { return pay(r); });
    router.get(QStringLiteral("lumo/cancel/{id}"), [this](const SimRequest&, const Args& a) { return cancel(a.at(0)); });
    router.get(QStringLiteral("lumo/status/ips"), [this](const SimRequest&, const Args&) {
        const Json flags = m_ctx.store.value(QStringLiteral("lumo.ips"), Json{{"allowIpsSkeniraj", true}, {"allowIpsPokazi", true}});
        return SimResponse::json(Json{{"success", true}, {"ipsStatus", flags}});
    });
    router.get(QStringLiteral("eftpos/cancel"), [this](const SimRequest& r, const Args&) {
        // A card payment held back before this cancel is refused when its turn comes.
        m_ctx.eftPosCancelSerial = r.serial;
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
    // Without a scanned code ("IPS Skeniraj") the buyer scans our code: answer it as a QR image.
    // With one ("IPS Pokaži") the buyer's code was read, and there is nothing to show.
    const bool scanned = !js::str(body, "ipsPokaziData").isEmpty();
    out["ipsQrCodeBase64"] = scanned ? Json(nullptr) : Json(QrImage::png(ipsText(amount, id)).toBase64().toStdString());
    return SimResponse::json(out);
}

SimResponse PaymentRoutes::cancel(const QString& id)
{
    Json transactions = m_ctx.store.value(QStringLiteral("lumo.transactions"), Json::object());
    const std::string key = js::s(id);
    if (!transactions.contains(key)) return gatewayError(404, QStringLiteral("Unknown transaction"));
    if (transactions[key].value("status", Json("")) == Json("Completed")) {
        return gatewayError(409, QStringLiteral("The transaction has paid an invoice"));
    }
    transactions[key]["status"] = "Cancelled";
    transactions[key]["authorized"] = false;
    m_ctx.store.setValue(QStringLiteral("lumo.transactions"), transactions);
    return SimResponse::json(Json{{"success", true}, {"transactionPublic", transactions[key]}});
}

} // namespace mwsim
