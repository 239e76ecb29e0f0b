/*
 * Answers the efaktura requests of the simulator out of the einvoices table, where a row holds a
 * kind, an id and the whole invoice as JSON text. install ties each path to a handler, and kindOf
 * turns the path segment into the stored kind, with an empty kind answered as not found. Handlers
 * that work on one invoice load it through find; status changes and the import save it again
 * through update, which stamps it and hands it to storeEInvoice. Clients read invoices through
 * publicForm, so attachment data stays in the store until the attachment route asks for it. The
 * import also writes to the articles table, inside one transaction with the invoice's own imported
 * flag.
 */
#include "routes_einvoices.h"

#include "fiscal_signer.h"
#include "receipt_renderer.h"
#include "routes_catalogue.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace mwsim {

namespace {
// "sales-invoice" -> "sales"; empty when the segment names no kind.
QString kindOf(const QString& segment)
{
    // The result is the value of the kind column, so it goes straight into the queries. Handlers
    // must test for the empty result before they use it.
    if (segment == QLatin1String("sales-invoice")) return QStringLiteral("sales");
    if (segment == QLatin1String("purchase-invoice")) return QStringLiteral("purchase");
    return {};
}

// The e-invoice as the client reads it: attachments as their ids, their data kept aside.
Json publicForm(Json invoice)
{
    // The invoice is taken by value, so the caller's copy keeps its attachment data. Both forms of
    // entry are accepted: [{"id":"a1","data":"..."}, "b2"] becomes ["a1","b2"]. An invoice without
    // attachments gets an empty array, so the key is present in every answer built here.
    Json ids = Json::array();
    for (const Json& attachment : invoice.value("attachments", Json::array())) {
        if (attachment.is_object()) ids.push_back(attachment.value("id", Json("")));
        else if (attachment.is_string()) ids.push_back(attachment);
    }
    invoice["attachments"] = ids;
    return invoice;
}

QString nowUtc()
{
    // ISO text in UTC with milliseconds. The fixed width lets two stamps be compared as plain
    // text.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

SimResponse unknownKind()
{
    // The shared answer of the handlers for a path segment that kindOf does not know.
    return SimResponse::notFound(QStringLiteral("E-invoice kind"));
}

Json vatExemptionReasons()
{
    // The category filter of the vat-exemption-reasons route compares the Category of these rows
    // exactly, so a new row needs one to be found by a filtered request.
    return Json::parse(R"([
      {"ReasonId":1,"Key":"PDV-RS-24-1-2","Law":"Закон о ПДВ","Article":"24","Paragraph":"1","Point":"2","Subpoint":null,"Text":"Промет добара који се отпремају у иностранство","FreeFormNote":null,"ActiveFrom":"2022-01-01T00:00:00","ActiveTo":null,"Category":"O"},
      {"ReasonId":2,"Key":"PDV-RS-25-2-3","Law":"Закон о ПДВ","Article":"25","Paragraph":"2","Point":"3","Subpoint":null,"Text":"Промет услуга из области образовања","FreeFormNote":null,"ActiveFrom":"2022-01-01T00:00:00","ActiveTo":null,"Category":"E"},
      {"ReasonId":3,"Key":"PDV-RS-33","Law":"Закон о ПДВ","Article":"33","Paragraph":null,"Point":null,"Subpoint":null,"Text":"Мали обвезник који није у систему ПДВ","FreeFormNote":null,"ActiveFrom":"2022-01-01T00:00:00","ActiveTo":null,"Category":"SS"},
      {"ReasonId":4,"Key":"PDV-RS-24-1-16","Law":"Закон о ПДВ","Article":"24","Paragraph":"1","Point":"16","Subpoint":null,"Text":"Промет добара у слободној зони","FreeFormNote":null,"ActiveFrom":"2022-01-01T00:00:00","ActiveTo":null,"Category":"Z"}
    ])");
}

Json unitMeasures()
{
    // One table with three uses: the client's code list, the unitCode check in send, and the
    // symbols unitSymbol gives to imported articles. A code added here is therefore also accepted
    // on sent invoices at once.
    return Json::parse(R"([
      {"Code":"H87","Symbol":"ком","NameEng":"piece","NameSrbLtn":"kom","NameSrbCyr":"ком","IsOnShortList":true},
      {"Code":"KGM","Symbol":"кг","NameEng":"kilogram","NameSrbLtn":"kg","NameSrbCyr":"кг","IsOnShortList":true},
      {"Code":"LTR","Symbol":"л","NameEng":"litre","NameSrbLtn":"l","NameSrbCyr":"л","IsOnShortList":true},
      {"Code":"MTR","Symbol":"м","NameEng":"metre","NameSrbLtn":"m","NameSrbCyr":"м","IsOnShortList":true},
      {"Code":"HUR","Symbol":"ч","NameEng":"hour","NameSrbLtn":"sat","NameSrbCyr":"сат","IsOnShortList":false}
    ])");
}

// The unit symbol of an e-invoice unit code ("H87" -> "ком"); the code itself when it is not listed.
QString unitSymbol(const QString& code)
{
    // The list is parsed anew on each call, and the loop keeps that temporary alive until it ends.
    for (const Json& unit : unitMeasures()) {
        if (js::str(unit, "Code") == code) return js::str(unit, "Symbol");
    }
    // Falling back to the code leaves an imported article with a readable unit even when a
    // purchase invoice uses one outside the list.
    return code;
}
} // namespace

// Writes the invoice and returns it with the id it was stored under, which callers need when the
// id was assigned here. With an id already set, the row is written under that id, which is how
// update saves a changed invoice.
Json EInvoiceRoutes::storeEInvoice(SimContext& ctx, const QString& kind, Json invoice)
{
    // A missing, non-integer or zero invoiceId asks for a new one. The contains test must come
    // first, because operator[] on a non-const Json would insert the key.
    if (!invoice.contains("invoiceId") || !invoice["invoiceId"].is_number_integer() || invoice["invoiceId"].get<qlonglong>() == 0) {
        // Ids run separately for each kind: with a highest sales id of 7 the next is 8, and
        // COALESCE makes the first one 1 when the kind has no rows yet.
        invoice["invoiceId"] = ctx.store.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM einvoices WHERE kind = ?"), {kind}).toLongLong();
    }
    ctx.store.exec(QStringLiteral("INSERT OR REPLACE INTO einvoices (kind, id, data) VALUES (?, ?, ?)"),
                   {kind, invoice["invoiceId"].get<qlonglong>(), QString::fromUtf8(js::dump(invoice))});
    return invoice;
}

// The handlers capture this, so the object must live as long as the router can call them. Args
// holds the placeholders of a pattern from left to right: in {kind}/{id}/attachment/{index}/pdf,
// a.at(2) is the index.
void EInvoiceRoutes::install(SimRouter& router)
{
    using Args = SimRouter::Args;
    router.get(QStringLiteral("efaktura/vat-exemption-reasons"), [](const SimRequest& r, const Args&) {
        const QString category = r.queryValue(QStringLiteral("category"));
        Json out = Json::array();
        for (const Json& reason : vatExemptionReasons()) {
            // Without a category parameter the whole list is returned; an unknown category gives
            // an empty array, not an error.
            if (category.isEmpty() || js::str(reason, "Category") == category) out.push_back(reason);
        }
        return SimResponse::json(out);
    });
    router.get(QStringLiteral("efaktura/unit-measures"), [](const SimRequest&, const Args&) { return SimResponse::json(unitMeasures()); });
    // This path also fits {kind}/{id} below, where find would reject "last" as a number and the
    // answer would be not found, so the fixed path has to win.
    router.get(QStringLiteral("efaktura/sales-invoice/last"), [this](const SimRequest&, const Args&) { return last(); });
    router.post(QStringLiteral("efaktura/sales-invoice"), [this](const SimRequest& r, const Args&) { return send(r); });
    router.post(QStringLiteral("efaktura/purchase-invoice/markAsRead"), [this](const SimRequest&, const Args&) { return markAsRead(); });
    router.post(QStringLiteral("efaktura/{kind}/search"), [this](const SimRequest& r, const Args& a) { return search(r, kindOf(a.at(0))); });
    router.get(QStringLiteral("efaktura/{kind}/{id}"), [this](const SimRequest&, const Args& a) { return get(kindOf(a.at(0)), a.at(1)); });
    router.get(QStringLiteral("efaktura/{kind}/{id}/pdf"), [this](const SimRequest&, const Args& a) { return pdf(kindOf(a.at(0)), a.at(1)); });
    router.get(QStringLiteral("efaktura/{kind}/{id}/attachment/{index}/pdf"), [this](const SimRequest&, const Args& a) {
        return attachment(kindOf(a.at(0)), a.at(1), a.at(2));
    });
    router.post(QStringLiteral("efaktura/{kind}/{id}/{action}"), [this](const SimRequest& r, const Args& a) {
        // Sending mail shares its pattern with the status actions and must be split off here,
        // since the table in changeStatus has no such action and would answer not found.
        if (a.at(2) == QLatin1String("email")) return email(r, kindOf(a.at(0)), a.at(1));
        return changeStatus(r, kindOf(a.at(0)), a.at(1), a.at(2));
    });
    // Only purchase invoices can be imported, so the kind is fixed in the path and the id is the
    // first argument.
    router.get(QStringLiteral("efaktura/purchase-invoice/{id}/import"), [this](const SimRequest& r, const Args& a) { return import(r, a.at(0)); });
}

// Returns nothing for an id that is not a number, an empty kind or a row that does not exist, so
// callers answer all three in the same way. The result is a copy; changes to it are kept only by
// calling update.
std::optional<Json> EInvoiceRoutes::find(const QString& kind, const QString& id)
{
    bool ok = false;
    const qlonglong key = id.toLongLong(&ok);
    if (!ok || kind.isEmpty()) return std::nullopt;
    const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM einvoices WHERE kind = ? AND id = ?"), {kind, key});
    // An invalid QVariant is how the store reports that no row was found.
    if (!data.isValid()) return std::nullopt;
    return js::parse(data.toByteArray());
}

// The invoice must still carry its own invoiceId: without one, storeEInvoice would file it as a
// new row under the next free id. The time stamp goes into a copy, so the caller's object does not
// show it.
void EInvoiceRoutes::update(const QString& kind, const Json& invoice)
{
    Json changed = invoice;
    changed["lastModifiedUtc"] = js::s(nowUtc());
    storeEInvoice(m_ctx, kind, changed);
}

// Checks the whole invoice first and reports every problem in one answer, then refuses duplicates,
// then overwrites the fields that belong to the receiving system and stores the result. Nothing is
// written before all checks have passed.
SimResponse EInvoiceRoutes::send(const SimRequest& request)
{
    Json invoice = request.json();
    if (!invoice.is_object()) return SimResponse::badRequest(QStringLiteral("The e-invoice must be a JSON object"));
    // Collects the paths of fields that are absent, empty or of the wrong type; the refusal lists
    // them all as missing.
    QStringList missing;
    if (js::str(invoice, "invoiceNumber").isEmpty()) missing << QStringLiteral("invoiceNumber");
    if (!invoice.contains("customer") || !invoice["customer"].is_object()) missing << QStringLiteral("customer");
    if (!invoice.contains("items") || !invoice["items"].is_array() || invoice["items"].empty()) missing << QStringLiteral("items");
    if (js::str(invoice.value("supplier", Json::object()), "name").isEmpty()) missing << QStringLiteral("supplier.name");
    if (invoice.contains("items") && invoice["items"].is_array()) {
        // Every line needs a unit of the code list, a tax category and a tax percent.
        QSet<QString> codes;
        for (const Json& unit : unitMeasures()) codes.insert(js::str(unit, "Code"));
        int at = 0;
        for (const Json& item : invoice["items"]) {
            // Positions count from zero, so a second line without a valid unit is reported as
            // items[1].unitCode. The counter moves on for good lines too, which keeps the
            // positions true.
            const QString where = QStringLiteral("items[%1].").arg(at++);
            if (!codes.contains(js::str(item, "unitCode"))) missing << where + QStringLiteral("unitCode");
            if (!item.contains("taxCategory") || !item["taxCategory"].is_string()) missing << where + QStringLiteral("taxCategory");
            if (!item.contains("taxPercent") || !item["taxPercent"].is_number()) missing << where + QStringLiteral("taxPercent");
        }
    }
    if (!missing.isEmpty()) {
        Json error = Json::object();
        error["message"] = "The e-invoice was refused";
        error["details"] = js::s(QStringLiteral("Missing: ") + missing.join(QStringLiteral(", ")));
        error["statusCode"] = 400;
        return SimResponse::json(error, 400);
    }
    const QString number = js::str(invoice, "invoiceNumber");
    // Only sales invoices are compared, so a purchase invoice may carry the same number. Status
    // plays no part: the number of a cancelled invoice stays taken.
    if (m_ctx.store.scalar(QStringLiteral("SELECT COUNT(*) FROM einvoices WHERE kind = 'sales' AND json_extract(data, '$.invoiceNumber') = ?"),
                           {number}).toInt() > 0) {
        Json error = Json{{"message", "The e-invoice was refused"}, {"details", js::s(QStringLiteral("Duplicate invoice number ") + number)},
                          {"statusCode", 409}};
        return SimResponse::json(error, 409);
    }
    // The total is computed from the lines and replaces whatever the client sent: lines of 100.10
    // and 49.95 give 150.05.
    double total = 0;
    for (const Json& item : invoice["items"]) total += js::num(item, "totalAmount");
    // Zero makes storeEInvoice assign the next sales id. A client's own invoiceId is dropped here,
    // as it could otherwise replace a stored invoice.
    invoice["invoiceId"] = 0;
    // The e-invoice system dates a document the day it receives it; the client leaves it unset.
    if (js::str(invoice, "issueDate").isEmpty()) invoice["issueDate"] = js::s(QDate::currentDate().toString(Qt::ISODate));
    invoice["totalAmount"] = FiscalSigner::round2(total);
    invoice["status"] = "Sent";
    invoice["lastModifiedUtc"] = js::s(nowUtc());
    invoice["isRead"] = true;
    const Json stored = storeEInvoice(m_ctx, QStringLiteral("sales"), invoice);
    // The id comes from the stored copy, because the local invoice still holds zero.
    return SimResponse::json(Json{{"invoiceId", stored["invoiceId"]}, {"status", "Sent"}});
}

SimResponse EInvoiceRoutes::last()
{
    // The last invoice is the one with the highest id, whatever its issue date.
    const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM einvoices WHERE kind = 'sales' ORDER BY id DESC LIMIT 1"));
    if (!data.isValid()) return SimResponse::notFound(QStringLiteral("E-invoice"));
    return SimResponse::json(publicForm(js::parse(data.toByteArray())));
}

// Builds the SQL condition piece by piece, all pieces joined with AND. The placeholders are
// positional, so each fragment added to where must add its values to bindings in the same order.
// Absent, empty or wrongly typed filters are skipped, and a body that is no object lists every
// invoice of the kind.
SimResponse EInvoiceRoutes::search(const SimRequest& request, const QString& kind)
{
    if (kind.isEmpty()) return unknownKind();
    Json filter = request.json();
    if (!filter.is_object()) filter = Json::object();
    QStringList where{QStringLiteral("kind = ?")};
    QVariantList bindings{kind};
    const QString from = js::str(filter, "fromDate");
    if (!from.isEmpty()) {
        where << QStringLiteral("substr(json_extract(data, '$.issueDate'), 1, 10) >= ?");
        // Both sides are cut to the ten characters of an ISO date, which sort as text in calendar
        // order. The time of day is dropped, so both end days of a range are included in full.
        bindings << from.left(10);
    }
    const QString to = js::str(filter, "toDate");
    if (!to.isEmpty()) {
        where << QStringLiteral("substr(json_extract(data, '$.issueDate'), 1, 10) <= ?");
        bindings << to.left(10);
    }
    if (filter.contains("amountFrom") && filter["amountFrom"].is_number()) {
        where << QStringLiteral("json_extract(data, '$.totalAmount') >= ?");
        bindings << filter["amountFrom"].get<double>();
    }
    if (filter.contains("amountTo") && filter["amountTo"].is_number()) {
        where << QStringLiteral("json_extract(data, '$.totalAmount') <= ?");
        bindings << filter["amountTo"].get<double>();
    }
    const Json statuses = filter.value("statuses", Json(nullptr));
    // An empty list means no status filter, not an empty result.
    if (statuses.is_array() && !statuses.empty()) {
        QStringList marks;
        for (const Json& status : statuses) {
            // One mark per value keeps the two counts equal: three statuses give IN (?,?,?).
            marks << QStringLiteral("?");
            bindings << (status.is_string() ? QString::fromStdString(status.get<std::string>()) : QString());
        }
        where << QStringLiteral("json_extract(data, '$.status') IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    // The filter looks at the other side of the trade. For sales the filter key customerTaxId is
    // compared with $.customer.taxId in the data, for purchases supplierTaxId with
    // $.supplier.taxId.
    const char* party = kind == QLatin1String("sales") ? "customer" : "supplier";
    for (const auto& [key, field] : {std::pair{"RegistrationId", "registrationId"}, std::pair{"TaxId", "taxId"}}) {
        const QString value = js::str(filter, (std::string(party) + key).c_str()).trimmed();
        if (value.isEmpty()) continue;
        where << QStringLiteral("json_extract(data, '$.%1.%2') = ?").arg(QLatin1String(party), QLatin1String(field));
        bindings << value;
    }
    // The name is matched after the query because SQLite by default folds case only for ASCII
    // letters.
    const QString partyName = js::str(filter, (std::string(party) + "Name").c_str()).trimmed();
    // Anything but exactly "asc" sorts the newest issue date first. Invoices of the same date
    // follow in ascending id in both directions.
    const bool ascending = js::str(filter, "order") == QLatin1String("asc");
    QSqlQuery query = m_ctx.store.exec(QStringLiteral("SELECT data FROM einvoices WHERE ") + where.join(QStringLiteral(" AND "))
                                           + QStringLiteral(" ORDER BY json_extract(data, '$.issueDate') ")
                                           + (ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")) + QStringLiteral(", id"),
                                       bindings);
    Json out = Json::array();
    while (query.next()) {
        const Json invoice = js::parse(query.value(0).toByteArray());
        // Party names match in any case, Cyrillic included.
        if (!partyName.isEmpty() && !js::str(invoice.value(party, Json::object()), "name").contains(partyName, Qt::CaseInsensitive)) continue;
        out.push_back(publicForm(invoice));
    }
    return SimResponse::json(out);
}

SimResponse EInvoiceRoutes::get(const QString& kind, const QString& id)
{
    if (kind.isEmpty()) return unknownKind();
    const auto invoice = find(kind, id);
    if (!invoice) return SimResponse::notFound(QStringLiteral("E-invoice"));
    return SimResponse::json(publicForm(*invoice));
}

// Renders the stored invoice as plain text lines; nothing is cached, so the page shows the status
// at the time of the request.
SimResponse EInvoiceRoutes::pdf(const QString& kind, const QString& id)
{
    if (kind.isEmpty()) return unknownKind();
    const auto invoice = find(kind, id);
    if (!invoice) return SimResponse::notFound(QStringLiteral("E-invoice"));
    QStringList lines;
    lines << QStringLiteral("ЕЛЕКТРОНСКА ФАКТУРА ") + js::str(*invoice, "invoiceNumber")
          << QStringLiteral("Продавац: ") + js::str(invoice->value("supplier", Json::object()), "name")
          << QStringLiteral("Купац: ") + js::str(invoice->value("customer", Json::object()), "name")
          << QStringLiteral("Датум: ") + js::str(*invoice, "issueDate") << QString(40, QLatin1Char('-'));
    for (const Json& item : invoice->value("items", Json::array())) {
        // The arg call with several strings fills all places in one pass, so a %1 inside an item
        // name is left as it is. Quantities drop trailing zeros and money keeps two decimals, as
        // in 2.5 x 100.00 = 250.00.
        lines << QStringLiteral("%1  %2 x %3 = %4")
                     .arg(js::str(item, "name"), QString::number(js::num(item, "quantity"), 'g', 8),
                          QString::number(js::num(item, "unitPrice"), 'f', 2), QString::number(js::num(item, "totalAmount"), 'f', 2));
    }
    lines << QString(40, QLatin1Char('-')) << QStringLiteral("Укупно: ") + QString::number(js::num(*invoice, "totalAmount"), 'f', 2)
          << QStringLiteral("Статус: ") + js::str(*invoice, "status");
    return SimResponse::bytes(ReceiptRenderer::renderPdf(lines), "application/pdf");
}

// The index is the position in the stored attachments array, counted from zero, not the
// attachment's id.
SimResponse EInvoiceRoutes::attachment(const QString& kind, const QString& id, const QString& index)
{
    if (kind.isEmpty()) return unknownKind();
    const auto invoice = find(kind, id);
    if (!invoice) return SimResponse::notFound(QStringLiteral("E-invoice"));
    bool ok = false;
    const int at = index.toInt(&ok);
    const Json attachments = invoice->value("attachments", Json::array());
    // The sign is tested before the cast to size_t, where a negative index would turn into a huge
    // number.
    if (!ok || at < 0 || !attachments.is_array() || size_t(at) >= attachments.size()) {
        return SimResponse::notFound(QStringLiteral("Attachment"));
    }
    const Json& entry = attachments[size_t(at)];
    const QByteArray data = QByteArray::fromBase64(js::str(entry, "data").toLatin1());
    // Content that does not decode to a PDF is replaced with a generated page naming the
    // attachment, so an existing index is answered with a PDF either way.
    if (data.startsWith("%PDF")) return SimResponse::bytes(data, "application/pdf");
    return SimResponse::bytes(ReceiptRenderer::renderPdf({QStringLiteral("Прилог ") + js::str(entry, "id")}), "application/pdf");
}

// Looks up the kind and action in a table of allowed changes. The checks run in a fixed order:
// unknown invoice (404), wrong current status (409), missing comment (400). Only then is the
// invoice changed and saved.
SimResponse EInvoiceRoutes::changeStatus(const SimRequest& request, const QString& kind, const QString& id, const QString& action)
{
    if (kind.isEmpty()) return unknownKind();
    // A row says which kind and action it serves, the status it sets, the key the comment is kept
    // under, whether the comment is required, and the statuses it may start from.
    struct Change { const char* kind; const char* action; const char* status; const char* commentKey; bool needsComment; QStringList from; };
    // The e-invoice system allows a change only from these statuses; anything else it refuses.
    static const QStringList purchaseOpen{QStringLiteral("New"), QStringLiteral("Seen"), QStringLiteral("Reminded"),
                                          QStringLiteral("ReNotified"), QStringLiteral("Received")};
    // Cancelled and Storno are absent, so neither can be followed by a storno.
    static const QStringList salesLive{QStringLiteral("New"), QStringLiteral("Draft"), QStringLiteral("Sent"), QStringLiteral("Paid"),
                                       QStringLiteral("OverDue"), QStringLiteral("Sending"), QStringLiteral("Approved"),
                                       QStringLiteral("Rejected")};
    // The status lists above are copied into the rows, so they must be defined first. Accept also
    // starts from Rejected, so a rejected purchase invoice can still be approved, while an
    // approved one can be neither accepted again nor rejected.
    static const Change changes[] = {
        {"sales", "cancel", "Cancelled", "cancelComment", true, {QStringLiteral("New"), QStringLiteral("Draft"), QStringLiteral("Sent"), QStringLiteral("Sending")}},
        {"sales", "storno", "Storno", "stornoComment", true, salesLive},
        {"purchase", "accept", "Approved", "comment", false, purchaseOpen + QStringList{QStringLiteral("Rejected")}},
        {"purchase", "reject", "Rejected", "comment", true, purchaseOpen}};
    for (const Change& change : changes) {
        if (kind != QLatin1String(change.kind) || action != QLatin1String(change.action)) continue;
        auto invoice = find(kind, id);
        if (!invoice) return SimResponse::notFound(QStringLiteral("E-invoice"));
        const QString status = js::str(*invoice, "status");
        if (!change.from.contains(status)) {
            Json error = Json{{"message", js::s(QStringLiteral("The e-invoice system refused the change: the e-invoice is %1").arg(status))},
                              {"details", nullptr}, {"statusCode", 409}};
            return SimResponse::json(error, 409);
        }
        // The client sends the text as "comment" for every action; only the key it is stored under
        // differs, such as cancelComment or stornoComment.
        if (change.needsComment && js::str(request.json(), "comment").trimmed().isEmpty()) {
            return SimResponse::badRequest(QStringLiteral("A comment is required"));
        }
        (*invoice)["status"] = change.status;
        (*invoice)[change.commentKey] = request.json().value("comment", Json(nullptr));
        update(kind, *invoice);
        return SimResponse::json(Json{{"status", change.status}});
    }
    // Reached when no row fits, for example accept on a sales invoice. The invoice has not been
    // looked up by then, so an unknown action is reported even for an id that does not exist.
    return SimResponse::notFound(QStringLiteral("Action"));
}

SimResponse EInvoiceRoutes::email(const SimRequest& request, const QString& kind, const QString& id)
{
    if (kind.isEmpty()) return unknownKind();
    // The invoice is checked before the address, so an unknown id gives 404 even when the address
    // is also unusable.
    if (!find(kind, id)) return SimResponse::notFound(QStringLiteral("E-invoice"));
    const QString address = js::str(request.json(), "email");
    if (!address.contains(QLatin1Char('@'))) {
        return SimResponse::badRequest(QStringLiteral("A valid e-mail address is required"));
    }
    m_ctx.sendMail(QStringLiteral("eInvoice"), address, js::str(*find(kind, id), "invoiceNumber"), QStringLiteral("Pdf"));
    return SimResponse::json(Json{{"sent", true}});
}

SimResponse EInvoiceRoutes::markAsRead()
{
    // Marks all purchase invoices in one statement. json('true') stores a JSON boolean, where a
    // plain 'true' would be stored as a string. The rows do not pass through update, so
    // lastModifiedUtc stays as it was.
    m_ctx.store.exec(QStringLiteral("UPDATE einvoices SET data = json_set(data, '$.isRead', json('true')) WHERE kind = 'purchase'"));
    // Pushed after the write, so whoever reads the invoices in response finds the flags already
    // set.
    m_ctx.pushStatus(QStringLiteral("EFakturaUpdate"));
    return SimResponse::json(Json::object());
}

// Adds the lines of a purchase invoice to the article stock and returns one row per line with the
// old and new quantity. A dry run goes through the same steps and leaves out the writes.
SimResponse EInvoiceRoutes::import(const SimRequest& request, const QString& id)
{
    auto invoice = find(QStringLiteral("purchase"), id);
    if (!invoice) return SimResponse::notFound(QStringLiteral("E-invoice"));
    // Previewing is the default: only the exact value "false" writes anything.
    const bool dryRun = request.queryValue(QStringLiteral("dryRun"), QStringLiteral("true")) != QLatin1String("false");
    // An imported invoice can still be previewed; just a second real import is refused, as it
    // would add the quantities again.
    if (js::flag(*invoice, "imported") && !dryRun) return SimResponse::error(409, QStringLiteral("The e-invoice is already imported"));

    Json rows = Json::array();
    QHash<QString, double> plannedNew;   // articles a dry run would create, by name
    bool anyImported = false;
    // Groups the article changes and the imported flag into one transaction. Both returns below
    // commit first, and a new return in between would have to end the transaction too.
    m_ctx.store.begin();
    for (const Json& item : invoice->value("items", Json::array())) {
        const QString name = js::str(item, "name").trimmed();
        const bool quantityOk = item.contains("quantity") && item["quantity"].is_number() && item["quantity"].get<double>() > 0;
        const double quantity = quantityOk ? item["quantity"].get<double>() : 0;
        Json row = Json::object();
        row["status"] = "ok";
        row["articleName"] = js::s(name);
        row["uom"] = js::s(unitSymbol(js::str(item, "unitCode")));
        row["oldQuantity"] = nullptr;
        row["newQuantity"] = nullptr;
        row["invoiceQuantity"] = quantityOk ? Json(quantity) : Json(nullptr);
        row["error"] = nullptr;
        // A bad line gets an error row and does not stop the others. When both name and quantity
        // are bad, the name is the one reported.
        if (name.isEmpty() || !quantityOk) {
            row["status"] = "error";
            row["error"] = name.isEmpty() ? "Ставка нема назив" : "Количина ставке није исправна";
            rows.push_back(row);
            continue;
        }
        const QString externalId = js::str(item, "externalId");
        // An article matches by its exact name or by external id. The test against '' keeps a line
        // without an external id from matching articles whose external id is empty.
        QSqlQuery query = m_ctx.store.exec(QStringLiteral("SELECT uuid, data FROM articles WHERE name = ? OR "
                                                          "(? <> '' AND json_extract(data, '$.externalId') = ?) LIMIT 1"),
                                           {name, externalId, externalId});
        // Set for matched and new articles alike, but not for lines that ended in an error row
        // above.
        anyImported = true;
        if (!query.next()) {
            // No article matches: the line becomes a new article with the invoice quantity in stock.
            const auto planned = plannedNew.constFind(name);
            // A dry run stores no article, so a repeated new name is carried on from here: lines
            // of 2 and 3 give a first row with no old quantity and new 2, then a second with old 2
            // and new 5.
            if (planned != plannedNew.cend()) {
                row["oldQuantity"] = *planned;
                row["newQuantity"] = *planned + quantity;
            } else {
                row["newQuantity"] = quantity;
            }
            // A name not seen before starts at 0. The insert may invalidate the iterator planned,
            // so it has to come after the last use of it.
            plannedNew[name] += quantity;
            if (!dryRun) CatalogueRoutes::storeArticle(m_ctx, newArticle(item, name, quantity));
            rows.push_back(row);
            continue;
        }
        Json article = js::parse(query.value(1).toByteArray());
        const double oldQuantity = js::num(article, "qty");
        const double newQuantity = oldQuantity + quantity;
        // For a matched article the row shows the article's own name and unit, which may differ
        // from the invoice's when the match was by external id.
        row["articleName"] = article.value("name", Json(""));
        row["uom"] = article.value("uom", Json(nullptr));
        row["oldQuantity"] = oldQuantity;
        row["newQuantity"] = newQuantity;
        rows.push_back(row);
        // Only the quantity changes, for example 10 in stock plus 4 on the invoice gives 14; the
        // rest of the article, its price included, is left alone.
        if (!dryRun) {
            article["qty"] = newQuantity;
            m_ctx.store.exec(QStringLiteral("UPDATE articles SET data = ? WHERE uuid = ?"),
                             {QString::fromUtf8(js::dump(article)), query.value(0).toString()});
        }
    }
    // Here every line ended in an error row, or there were no lines, so the transaction being
    // closed holds no changes. A dry run returns the error rows instead.
    if (!dryRun && !anyImported) {
        // Nothing was taken into stock: the invoice stays open for another try.
        m_ctx.store.commit();
        return SimResponse::error(422, QStringLiteral("No line of the e-invoice could be imported"));
    }
    // One imported line is enough to set the flag, after which the invoice cannot be imported
    // again, not even for the lines that failed. Sharing the transaction with the stock changes
    // keeps the two in step.
    if (!dryRun) {
        (*invoice)["imported"] = true;
        update(QStringLiteral("purchase"), *invoice);
    }
    m_ctx.store.commit();
    return SimResponse::json(rows);
}

// Builds the article for an invoice line that matches none and leaves storing it to the caller. A
// net unit price of 100.00 at 20 percent tax becomes a shelf price of 120.00.
Json EInvoiceRoutes::newArticle(const Json& item, const QString& name, double quantity)
{
    // The label of the line's tax percent among the current rates; the first label when none has it.
    const double percent = js::num(item, "taxPercent");
    QString label;
    QString first;
    for (const Json& category : m_ctx.taxRates().value("taxCategories", Json::array())) {
        for (const Json& rate : category.value("taxRates", Json::array())) {
            if (first.isEmpty()) first = js::str(rate, "label");
            // The first label with an equal rate wins. The default of -1 keeps a rate entry
            // without a number from matching a line taxed at 0 percent.
            if (label.isEmpty() && js::num(rate, "rate", -1) == percent) label = js::str(rate, "label");
        }
    }
    if (label.isEmpty()) label = first;
    Json article = Json::object();
    article["status"] = 1;
    article["name"] = js::s(name);
    // The shelf price is the invoice's net unit price with its tax.
    article["price"] = FiscalSigner::round2(js::num(item, "unitPrice") * (1 + percent / 100));
    article["priceLocked"] = false;
    // When the current rates hold no label at all, the article gets an empty list and not a list
    // with an empty label.
    article["taxGroups"] = label.isEmpty() ? Json::array() : Json::array({js::s(label)});
    article["gtin"] = nullptr;
    article["uom"] = js::s(unitSymbol(js::str(item, "unitCode")));
    article["taxCategory"] = item.value("taxCategory", Json(nullptr));
    article["taxReason"] = item.value("taxExemptionReasonCode", Json(nullptr));
    article["qty"] = quantity;
    article["categoryUuid"] = nullptr;
    article["externalId"] = item.value("externalId", Json(nullptr));
    article["color"] = nullptr;
    return article;
}

} // namespace mwsim
