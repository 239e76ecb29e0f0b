/*
 * Registers the routes that steer the simulator from outside and show what it has recorded.
 * Handlers read the JSON body, refuse unusable input with an error response, and otherwise act on
 * the server or its shared context. Some changes are also pushed to connected clients as status
 * messages, after the new values are in place. Longer handlers are free functions above install();
 * the short ones are lambdas inside it, and those for payments and e-invoices hand the work to
 * their route classes.
 */
#include "control_api.h"

#include "routes_einvoices.h"
#include "routes_payments.h"
#include "sim_server.h"
#include "ws_channel.h"

namespace mwsim {

namespace {
SimResponse ok()
{
    return SimResponse::json(Json{{"ok", true}});
}

// Builds one failure from the body and registers it for the path. Missing fields fall back to one
// failure with status 500 and a JSON error body.
SimResponse failNext(SimServer& server, const SimRequest& request)
{
    const Json body = request.json();
    const QString path = js::str(body, "path");
    if (path.isEmpty()) return SimResponse::badRequest(QStringLiteral("\"path\" is required"));
    FaultSwitches::Failure failure;
    failure.method = js::str(body, "method");
    failure.remaining = int(js::num(body, "count", 1));
    failure.status = int(js::num(body, "status", 500));
    failure.carryOut = js::flag(body, "carryOut");
    failure.drop = js::flag(body, "drop");
    // "text" wins over "json" when both are sent. The content type follows the choice, so a reply
    // that is not JSON can be simulated as well.
    if (body.contains("text")) {
        failure.body = js::str(body, "text").toUtf8();
        failure.contentType = "text/plain; charset=utf-8";
    } else if (body.contains("json")) {
        failure.body = js::dump(body["json"]);
        failure.contentType = "application/json; charset=utf-8";
    } else {
        // The default body repeats the chosen status, so the reply's code and its statusCode field
        // agree.
        failure.body = js::dump(Json{{"message", "Simulated failure"}, {"statusCode", failure.status}});
        failure.contentType = "application/json; charset=utf-8";
    }
    server.failNext(path, failure);
    return ok();
}

SimResponse delay(SimServer& server, const SimRequest& request)
{
    const Json body = request.json();
    const QString path = js::str(body, "path");
    if (path.isEmpty()) return SimResponse::badRequest(QStringLiteral("\"path\" is required"));
    FaultSwitches::Delay delay;
    delay.method = js::str(body, "method");
    // "seconds" wins over "ms" and may be fractional: 1.5 becomes 1500. Parts of a millisecond are
    // cut off.
    delay.milliseconds = body.contains("seconds") ? int(js::num(body, "seconds") * 1000) : int(js::num(body, "ms"));
    // A missing count becomes -1 here, whereas failNext() defaults to 1.
    delay.remaining = int(js::num(body, "count", -1));
    server.delay(path, delay);
    return ok();
}

// Changes just the fields present in the body and leaves the rest of the status alone. Each field
// has its own message type, noted as it is set; unknown keys are ignored, and an empty object
// changes and pushes nothing.
SimResponse setStatus(SimServer& server, const SimRequest& request)
{
    const Json body = request.json();
    if (!body.is_object()) return SimResponse::badRequest(QStringLiteral("the body must be a JSON object"));
    SimContext& ctx = server.context();
    StatusValues& status = ctx.status;
    QStringList changed;
    if (body.contains("alerts")) {
        status.alerts = body["alerts"];
        changed << QStringLiteral("AlertsUpdate");
    }
    if (body.contains("taxCoreQueueSize")) {
        status.taxCoreQueueSize = int(js::num(body, "taxCoreQueueSize"));
        changed << QStringLiteral("TaxCoreQueueSizeUpdate");
    }
    if (body.contains("fisQueueSize")) {
        status.fisQueueSize = int(js::num(body, "fisQueueSize"));
        changed << QStringLiteral("FisQueueSizeUpdate");
    }
    if (body.contains("amountSum")) {
        status.amountSum = js::str(body, "amountSum");
        changed << QStringLiteral("AmountSumUpdate");
    }
    if (body.contains("lpfrState")) {
        status.lpfrState = js::str(body, "lpfrState");
        changed << QStringLiteral("StatusUpdate");
    }
    if (body.contains("vpfrModeEnabled")) {
        status.vpfrModeEnabled = js::flag(body, "vpfrModeEnabled");
        changed << QStringLiteral("VpfrModeEnabled");
    }
    // Pushed only after all fields are set, so the first message already goes out with the
    // complete new status. The order is that of the checks above, not of the keys in the body.
    for (const QString& type : std::as_const(changed)) ctx.pushStatus(type);
    return ok();
}

SimResponse journal(SimServer& server, const SimRequest& request)
{
    const QString filter = request.queryValue(QStringLiteral("path"));
    Json out = Json::array();
    for (const JournalEntry& entry : server.journal().entries()) {
        // The filter is written without the "/api/" prefix and must match the whole rest of the
        // path: "status" finds "/api/status" but not "/api/status/x".
        if (!filter.isEmpty() && entry.path != QLatin1String("/api/") + filter) continue;
        out.push_back(entry.toJson());
    }
    return SimResponse::json(out);
}
} // namespace

void ControlApi::install(SimRouter& router, SimServer& server)
{
    // The handlers copy this plain pointer and use it on each request, so the server must live as
    // long as the router can call them.
    SimServer* s = &server;
    router.post(QStringLiteral("reset"), [s](const SimRequest&, const SimRouter::Args&) {
        s->reset();
        return ok();
    });
    router.post(QStringLiteral("fail"), [s](const SimRequest& r, const SimRouter::Args&) { return failNext(*s, r); });
    router.post(QStringLiteral("delay"), [s](const SimRequest& r, const SimRouter::Args&) { return delay(*s, r); });
    router.get(QStringLiteral("mode"), [s](const SimRequest&, const SimRouter::Args&) {
        return SimResponse::json(fiscalModesToJson(s->context().modes));
    });
    router.post(QStringLiteral("mode"), [s](const SimRequest& r, const SimRouter::Args&) {
        QString error;
        // On success the reply is read from the context again, so the caller sees the modes in
        // force rather than an echo of its request.
        if (!s->setModes(r.json(), &error)) return SimResponse::badRequest(error);
        return SimResponse::json(fiscalModesToJson(s->context().modes));
    });
    router.post(QStringLiteral("status"), [s](const SimRequest& r, const SimRouter::Args&) { return setStatus(*s, r); });
    router.post(QStringLiteral("device"), [s](const SimRequest& r, const SimRouter::Args&) {
        const Json patch = r.json();
        if (!patch.is_object()) return SimResponse::badRequest(QStringLiteral("the body must be a JSON object"));
        Json device = s->context().device();
        // Merges at the top level only: a nested object replaces the old one whole, and a null is
        // stored as null instead of removing the key.
        for (const auto& [key, value] : patch.items()) device[key] = value;
        s->context().store.setValue(QStringLiteral("device"), device);
        return SimResponse::json(device);
    });
    router.post(QStringLiteral("scale"), [s](const SimRequest& r, const SimRouter::Args&) {
        const Json body = r.json();
        if (!body.is_object()) return SimResponse::badRequest(QStringLiteral("the body must be a JSON object"));
        // Unlike the device route, this replaces the stored record completely, so fields left out
        // of the body are gone.
        s->context().store.setValue(QStringLiteral("scale"), body);
        return ok();
    });
    // An e-invoice arrives from the e-invoice system: "sales" or "purchase", the record as the
    // middleware lists it. Answers the stored record with its "invoiceId".
    router.post(QStringLiteral("einvoice/{kind}"), [s](const SimRequest& r, const SimRouter::Args& a) {
        const Json invoice = r.json();
        const QString kind = a.at(0);
        // The kind is checked before the body, so an unknown kind answers "not found" whatever was
        // sent.
        if (kind != QLatin1String("sales") && kind != QLatin1String("purchase")) return SimResponse::notFound(QStringLiteral("E-invoice kind"));
        if (!invoice.is_object()) return SimResponse::badRequest(QStringLiteral("the body must be a JSON object"));
        const Json stored = EInvoiceRoutes::storeEInvoice(s->context(), kind, invoice);
        // Pushed after storing, so a client that reacts by fetching its purchases can find the new
        // one. Sales invoices send no message.
        if (kind == QLatin1String("purchase")) s->context().pushStatus(QStringLiteral("EFakturaUpdate"));
        return SimResponse::json(stored);
    });
    // The payment gateway's buyer and the card terminal (PaymentRoutes).
    router.post(QStringLiteral("lumo"), [s](const SimRequest& r, const SimRouter::Args&) {
        return PaymentRoutes::configureGateway(s->context(), r.json());
    });
    // Paying and declining share settle(); only the last argument differs, true here and false for
    // the decline route.
    router.post(QStringLiteral("lumo/pay"), [s](const SimRequest& r, const SimRouter::Args&) {
        return PaymentRoutes::settle(s->context(), r.json(), true);
    });
    router.post(QStringLiteral("lumo/decline"), [s](const SimRequest& r, const SimRouter::Args&) {
        return PaymentRoutes::settle(s->context(), r.json(), false);
    });
    router.post(QStringLiteral("eftpos"), [s](const SimRequest& r, const SimRouter::Args&) {
        return PaymentRoutes::configureTerminal(s->context(), r.json());
    });
    router.post(QStringLiteral("eftpos/pay"), [s](const SimRequest&, const SimRouter::Args&) {
        return PaymentRoutes::cardPaid(s->context());
    });
    router.get(QStringLiteral("held"), [s](const SimRequest&, const SimRouter::Args&) {
        return PaymentRoutes::held(s->context());
    });
    router.post(QStringLiteral("ws/drop"), [s](const SimRequest&, const SimRouter::Args&) {
        s->ws().dropAll();
        return ok();
    });
    router.post(QStringLiteral("ws/push"), [s](const SimRequest& r, const SimRouter::Args&) {
        const Json body = r.json();
        // "text" is sent exactly as given, so even a malformed message can reach the clients.
        // Otherwise the whole body is sent as JSON, with any extra fields beside "type"; the text
        // form wins when both are present.
        if (body.is_object() && body.contains("text")) s->ws().pushText(js::str(body, "text"));
        else if (body.is_object() && body.contains("type")) s->ws().pushText(QString::fromUtf8(js::dump(body)));
        else return SimResponse::badRequest(QStringLiteral("send {\"type\", \"data\"} or {\"text\"}"));
        return ok();
    });
    router.get(QStringLiteral("ws/clients"), [s](const SimRequest&, const SimRouter::Args&) {
        return SimResponse::json(Json{{"count", s->ws().clientCount()}});
    });
    router.get(QStringLiteral("ws/received"), [s](const SimRequest&, const SimRouter::Args&) {
        Json out = Json::array();
        for (const QString& text : s->ws().received()) out.push_back(js::s(text));
        return SimResponse::json(out);
    });
    router.get(QStringLiteral("journal"), [s](const SimRequest& r, const SimRouter::Args&) { return journal(*s, r); });
    // Clearing lets a caller look at just the requests that follow. Reading the journal leaves its
    // entries in place.
    router.del(QStringLiteral("journal"), [s](const SimRequest&, const SimRouter::Args&) {
        s->journal().clear();
        return ok();
    });
    // Returns a copy of the recorded mails and does not empty the list, so repeated reads show the
    // earlier ones again.
    router.get(QStringLiteral("outbox"), [s](const SimRequest&, const SimRouter::Args&) {
        Json out = Json::array();
        for (const Json& mail : s->context().outbox) out.push_back(mail);
        return SimResponse::json(out);
    });
    router.get(QStringLiteral("display"), [s](const SimRequest&, const SimRouter::Args&) {
        Json out = Json::array();
        for (const Json& event : s->context().displayEvents) out.push_back(event);
        return SimResponse::json(out);
    });
}

} // namespace mwsim
