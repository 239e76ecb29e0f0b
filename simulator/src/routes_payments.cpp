/*
 * Simulates an instant-payment gateway and the cancel of a card terminal, so that fiscalisations
 * can meet paid, waiting, declined and cancelled payments. Transactions live in the store under
 * "lumo.transactions": pay adds one, and settle, cancel and complete change its status. The
 * control functions keep the behaviour of buyer and terminal in the store too, and pay and holdKey
 * read it from there. A fiscalisation that has to wait gets its key from holdKey, and settle,
 * cancel, cardPaid and the terminal routes release the same key in m_ctx.paymentHolds. New states
 * are stored before the release.
 */
#include "routes_payments.h"

#include "qr_image.h"

#include <QUuid>

namespace mwsim {

namespace {
// Gateway failures are reported inside the record, whatever the HTTP status.
SimResponse gatewayError(int status, const QString& message)
{
    // The code goes out twice, for example 503 as the HTTP status and again inside errorResponse.
    return SimResponse::json(Json{{"success", false}, {"errorResponse", Json{{"status", status}, {"message", js::s(message)}}}},
                             status);
}

// How the simulated gateway and buyer behave (control API).
Json gatewayMode(SimContext& ctx)
{
    return ctx.store.value(QStringLiteral("lumo.sim"), Json::object());
}

// The gateway routes pay, cancel and ipsStatus ask this first. The control functions and refusalOf
// do not, so a buyer can still settle a transaction while the gateway is down.
bool gatewayDown(SimContext& ctx)
{
    return js::flag(gatewayMode(ctx), "down");
}

SimResponse unreachable()
{
    return gatewayError(503, QStringLiteral("The payment gateway cannot be reached"));
}

// The result is a copy of the whole table, keyed by transaction id. A change lasts only once the
// caller writes the table back with setValue.
Json transactionsOf(SimContext& ctx)
{
    return ctx.store.value(QStringLiteral("lumo.transactions"), Json::object());
}

// The NBS IPS text of a payment at the point of sale, as the buyer's bank application reads it.
QString ipsText(double amount, const QString& id)
{
    // The amount has two decimals and a comma: 1234.5 becomes "RSD1234,50". QString::number adds
    // no thousands separators, so the replacement touches the decimal point alone. The three
    // values go in through one arg call, so a "%2" inside the business name would not be taken for
    // a placeholder. The 32-character id is cut to its first 20 characters for RO.
    return QStringLiteral("K:PT|V:01|C:1|R:160000000012345678|N:%1|I:RSD%2|SF:221|S:Plaćanje na prodajnom mestu|RO:%3")
        .arg(FiscalIdentity::businessName(), QString::number(amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
             id.left(20));
}
} // namespace

// Of the statuses set in this class only "Authorized" falls through to the null text, so a new
// status would be let through unless it gets its own line here.
QString PaymentRoutes::refusalOf(SimContext& ctx, const QString& transactionId)
{
    const Json transactions = ctx.store.value(QStringLiteral("lumo.transactions"), Json::object());
    const auto it = transactions.find(js::s(transactionId));
    if (it == transactions.end()) return QStringLiteral("The instant payment is unknown");
    const QString status = js::str(*it, "status");
    if (status == QLatin1String("Cancelled")) return QStringLiteral("The instant payment was cancelled");
    if (status == QLatin1String("Completed")) return QStringLiteral("The instant payment has already paid an invoice");
    if (status == QLatin1String("Declined")) return QStringLiteral("The buyer declined the instant payment");
    if (status == QLatin1String("Pending")) return QStringLiteral("The buyer has not paid yet");
    return {};
}

// From then on refusalOf turns down a second invoice with the same id, and cancel answers 409. The
// earlier status is not checked, so the caller has to consult refusalOf first. An unknown id is
// ignored.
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
    router.get(QStringLiteral("lumo/status/ips"), [this](const SimRequest&, const Args&) { return ipsStatus(); });
    router.get(QStringLiteral("eftpos/cancel"), [this](const SimRequest& r, const Args&) {
        // A card payment held back before this cancel is refused when its turn comes.
        m_ctx.eftPosCancelSerial = r.serial;
        // The serial is recorded before this release, so a resumed sale can already compare itself
        // with the cancel.
        m_ctx.paymentHolds.release(QStringLiteral("card"));
        return SimResponse::json(Json{{"cancelled", true}});
    });
}

SimResponse PaymentRoutes::ipsStatus()
{
    if (gatewayDown(m_ctx)) return unreachable();
    // Until configureGateway stores "ipsStatus", both modes are reported as allowed. A stored null
    // leaves the member out of the answer, which is still a success.
    const Json flags = m_ctx.store.value(QStringLiteral("lumo.ips"), Json{{"allowIpsSkeniraj", true}, {"allowIpsPokazi", true}});
    Json out = Json{{"success", true}};
    if (!flags.is_null()) out["ipsStatus"] = flags;
    return SimResponse::json(out);
}

// The key must match the releasing side letter for letter: "lumo:" plus the id for settle and
// cancel, "card" for the terminal. A request that names a gateway transaction is decided by that
// transaction alone and never waits for the terminal, even with a card payment in it.
QString PaymentRoutes::holdKey(SimContext& ctx, const SimRequest& request)
{
    const bool fiscalisation = request.path == QLatin1String("invoices") || request.path == QLatin1String("invoices/final");
    if (request.method != QLatin1String("POST") || !fiscalisation) return {};
    const Json body = request.json();
    const QString lumoId = js::str(body, "lumoTransactionId");
    if (!lumoId.isEmpty()) {
        const Json transactions = transactionsOf(ctx);
        const auto it = transactions.find(js::s(lumoId));
        const bool pending = it != transactions.end() && js::str(*it, "status") == QLatin1String("Pending");
        // An unknown or already decided transaction does not wait, since no later settle would
        // release it; refusalOf has the answer for it.
        return pending ? QStringLiteral("lumo:") + lumoId : QString();
    }
    if (!js::flag(ctx.store.value(QStringLiteral("eftpos.sim"), Json::object()), "hold")) return {};
    // "invoices" wraps the invoice in "invoiceRequest", while "invoices/final" has it as the body
    // itself.
    const Json invoice = request.path == QLatin1String("invoices") && body.is_object() ? body.value("invoiceRequest", Json()) : body;
    const Json payments = invoice.is_object() ? invoice.value("payment", Json()) : Json();
    if (!payments.is_array()) return {};
    // One card payment among several is enough to hold the whole sale.
    for (const Json& payment : payments) {
        if (js::str(payment, "paymentType") == QLatin1String("Card")) return QStringLiteral("card");
    }
    return {};
}

// Members missing from the body keep their stored values, so {"down": true} leaves the buyer's
// behaviour alone. The buyer is checked before anything is stored, so a refused body changes
// nothing.
SimResponse PaymentRoutes::configureGateway(SimContext& ctx, const Json& body)
{
    if (!body.is_object()) return SimResponse::badRequest(QStringLiteral("the body must be a JSON object"));
    Json mode = gatewayMode(ctx);
    if (body.contains("buyer")) {
        const QString buyer = js::str(body, "buyer");
        if (buyer != QLatin1String("pays") && buyer != QLatin1String("waits") && buyer != QLatin1String("declines")) {
            return SimResponse::badRequest(QStringLiteral("\"buyer\" is \"pays\", \"waits\" or \"declines\""));
        }
        mode["buyer"] = js::s(buyer);
    }
    if (body.contains("down")) mode["down"] = js::flag(body, "down");
    ctx.store.setValue(QStringLiteral("lumo.sim"), mode);
    if (body.contains("ipsStatus")) ctx.store.setValue(QStringLiteral("lumo.ips"), body["ipsStatus"]);
    return SimResponse::json(mode);
}

SimResponse PaymentRoutes::settle(SimContext& ctx, const Json& body, bool paid)
{
    Json transactions = transactionsOf(ctx);
    std::string key = js::s(js::str(body, "id"));
    // With no pending transaction the key stays empty, and the lookup below answers not found.
    if (key.empty()) {
        // The last transaction still waiting for the buyer.
        for (const auto& [id, transaction] : transactions.items()) {
            if (js::str(transaction, "status") == QLatin1String("Pending")) key = id;
        }
    }
    if (!transactions.contains(key)) return SimResponse::notFound(QStringLiteral("Transaction"));
    // A decision is final here: settling the same transaction twice answers 409, as does settling
    // a cancelled one.
    if (js::str(transactions[key], "status") != QLatin1String("Pending")) {
        return SimResponse::error(409, QStringLiteral("The transaction is not waiting for the buyer"));
    }
    transactions[key]["status"] = paid ? "Authorized" : "Declined";
    transactions[key]["authorized"] = paid;
    ctx.store.setValue(QStringLiteral("lumo.transactions"), transactions);
    // The new status has to be in the store by now. A fiscalisation resumed earlier would still
    // read "Pending" and be refused as not yet paid.
    ctx.paymentHolds.release(QStringLiteral("lumo:") + QString::fromStdString(key));
    return SimResponse::json(transactions[key]);
}

SimResponse PaymentRoutes::configureTerminal(SimContext& ctx, const Json& body)
{
    if (!body.is_object()) return SimResponse::badRequest(QStringLiteral("the body must be a JSON object"));
    const Json mode = Json{{"hold", js::flag(body, "hold")}};
    ctx.store.setValue(QStringLiteral("eftpos.sim"), mode);
    // A terminal that stops holding lets the waiting card sales go on.
    if (!js::flag(mode, "hold")) ctx.paymentHolds.release(QStringLiteral("card"));
    return SimResponse::json(mode);
}

SimResponse PaymentRoutes::cardPaid(SimContext& ctx)
{
    // Counted before the release, so the answer tells how many sales were waiting.
    const int waiting = ctx.paymentHolds.count(QStringLiteral("card"));
    ctx.paymentHolds.release(QStringLiteral("card"));
    return SimResponse::json(Json{{"released", waiting}});
}

SimResponse PaymentRoutes::held(SimContext& ctx)
{
    return SimResponse::json(Json{{"card", ctx.paymentHolds.count(QStringLiteral("card"))},
                                  {"lumo", ctx.paymentHolds.count(QStringLiteral("lumo:"))}});
}

SimResponse PaymentRoutes::pay(const SimRequest& request)
{
    if (gatewayDown(m_ctx)) return unreachable();
    const Json body = request.json();
    // Zero, a negative amount and a number sent as text are all refused with 400, before anything
    // is stored.
    if (!body.is_object() || !body.contains("amount") || !body["amount"].is_number() || body["amount"].get<double>() <= 0) {
        return gatewayError(400, QStringLiteral("The amount must be a positive number"));
    }
    const double amount = body["amount"].get<double>();
    // Id128 gives 32 hexadecimal digits without braces or dashes, so the id fits into the cancel
    // path and the hold key as it is.
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    // The buyer pays at once, declines, or is still paying when the fiscalisation arrives.
    const QString buyer = js::str(gatewayMode(m_ctx), "buyer", QStringLiteral("pays"));
    // With "waits" the transaction starts as "Pending" and unauthorized, and a fiscalisation
    // naming it is held until settle or cancel. configureGateway admits just the three words,
    // which keeps status and "authorized" in agreement.
    const char* status = buyer == QLatin1String("waits") ? "Pending" : buyer == QLatin1String("declines") ? "Declined" : "Authorized";
    Json transaction = Json{{"id", js::s(id)}, {"status", status}, {"amount", amount}, {"authorized", buyer == QLatin1String("pays")}};
    Json transactions = transactionsOf(m_ctx);
    transactions[js::s(id)] = transaction;
    m_ctx.store.setValue(QStringLiteral("lumo.transactions"), transactions);

    Json out = Json::object();
    out["success"] = true;
    out["transactionPublic"] = transaction;
    // Without a scanned code ("IPS Skeniraj") the buyer scans our code: answer it as a QR image.
    // With one ("IPS Pokaži") the buyer's code was read, and there is nothing to show.
    const bool scanned = !js::str(body, "ipsPokaziData").isEmpty();
    // The member is present either way, as null when the buyer's code was scanned.
    out["ipsQrCodeBase64"] = scanned ? Json(nullptr) : Json(QrImage::png(ipsText(amount, id)).toBase64().toStdString());
    return SimResponse::json(out);
}

SimResponse PaymentRoutes::cancel(const QString& id)
{
    if (gatewayDown(m_ctx)) return unreachable();
    Json transactions = transactionsOf(m_ctx);
    const std::string key = js::s(id);
    if (!transactions.contains(key)) return gatewayError(404, QStringLiteral("Unknown transaction"));
    // Only a transaction that has paid an invoice resists the cancel; a pending, authorized or
    // declined one becomes "Cancelled", and repeating the cancel succeeds again.
    if (transactions[key].value("status", Json("")) == Json("Completed")) {
        return gatewayError(409, QStringLiteral("The transaction has paid an invoice"));
    }
    transactions[key]["status"] = "Cancelled";
    transactions[key]["authorized"] = false;
    m_ctx.store.setValue(QStringLiteral("lumo.transactions"), transactions);
    // A fiscalisation waiting for this buyer is resumed after the store holds "Cancelled", so
    // refusalOf can name the cancel as the reason.
    m_ctx.paymentHolds.release(QStringLiteral("lumo:") + id);
    return SimResponse::json(Json{{"success", true}, {"transactionPublic", transactions[key]}});
}

} // namespace mwsim
