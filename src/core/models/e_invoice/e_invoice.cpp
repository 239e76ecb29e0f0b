/*
 * Converts an e-invoice between JSON and the record, and picks the comment that fits its status.
 * Reading starts at eInvoiceFromJson, which parses the text and hands the object to
 * EInvoice::fromJson; the parties, items and attachments are read there by their own types.
 * Writing goes the same way through toJson, except that the three calendar dates are first cut by
 * datePart.
 */
#include "models/e_invoice/e_invoice.h"

#include "models/e_invoice/sales_status.h"
#include "models/internal/record_json.h"

namespace {

// The first ten characters of the written date are its year-month-day part: a text beginning
// 2024-05-31T08:30 becomes 2024-05-31. The cut takes the day as json::date writes it, without any
// time zone conversion of its own.
Json datePart(const std::optional<QDateTime>& value)
{
    // A missing date comes back as null and must be passed on as it is, because get<std::string>
    // throws on a null value.
    const Json full = json::date(value);
    return full.is_null() ? full : Json(full.get<std::string>().substr(0, 10));
}

} // namespace

EInvoice EInvoice::fromJson(const Json& map)
{
    json::expectObject(map);
    EInvoice e;
    e.supplier = json::requireRecord<Stakeholder>(map, "supplier");
    e.customer = json::requireRecord<Stakeholder>(map, "customer");
    e.invoiceNumber = json::requireString(map, "invoiceNumber");
    e.type = json::requireString(map, "type");
    e.invoiceId = json::optInt(map, "invoiceId");
    e.actualDeliveryDate = json::optDate(map, "actualDeliveryDate");
    e.paymentDueDate = json::optDate(map, "paymentDueDate");
    e.issueDate = json::optDate(map, "issueDate");
    e.invoicePeriodCode = json::optString(map, "invoicePeriodCode");
    e.totalAmount = json::requireNumber(map, "totalAmount");
    e.currency = json::optString(map, "currency");
    e.note = json::optString(map, "note");
    e.buyerReference = json::optString(map, "buyerReference");
    e.orderReference = json::optString(map, "orderReference");
    e.contractDocumentReference = json::optString(map, "contractDocumentReference");
    e.payeeFinancialAccount = json::optString(map, "payeeFinancialAccount");
    e.items = json::listOrEmpty<EItem>(map, "items");
    e.status = json::optString(map, "status");
    e.comment = json::optString(map, "comment");
    e.cancelComment = json::optString(map, "cancelComment");
    e.stornoComment = json::optString(map, "stornoComment");
    e.lastModifiedUtc = json::requireDate(map, "lastModifiedUtc");
    e.invoicePdfBase64 = json::optString(map, "invoicePdfBase64");
    e.isRead = json::optBool(map, "isRead");
    e.sendToCir = json::optBool(map, "sendToCir");
    e.attachments = json::listOrEmpty<Attachments>(map, "attachments");
    e.imported = json::optBool(map, "imported");
    return e;
}

// Each key is written even when its field is missing. A newly composed e-invoice without
// totalAmount or lastModifiedUtc can therefore be written, but fromJson would not accept it, since
// it requires both.
Json EInvoice::toJson() const
{
    Json out = Json::object();
    out["supplier"] = supplier.toJson();
    out["customer"] = customer.toJson();
    out["invoiceNumber"] = invoiceNumber;
    out["type"] = type;
    out["invoiceId"] = json::integer(invoiceId);
    out["actualDeliveryDate"] = datePart(actualDeliveryDate);
    out["paymentDueDate"] = datePart(paymentDueDate);
    out["issueDate"] = datePart(issueDate);
    out["invoicePeriodCode"] = json::text(invoicePeriodCode);
    out["totalAmount"] = json::number(totalAmount);
    out["currency"] = json::text(currency);
    out["note"] = json::text(note);
    out["buyerReference"] = json::text(buyerReference);
    out["orderReference"] = json::text(orderReference);
    out["contractDocumentReference"] = json::text(contractDocumentReference);
    out["payeeFinancialAccount"] = json::text(payeeFinancialAccount);
    out["items"] = json::list(items);
    out["status"] = json::text(status);
    out["comment"] = json::text(comment);
    out["cancelComment"] = json::text(cancelComment);
    out["stornoComment"] = json::text(stornoComment);
    // Unlike the three dates above, this one is a point in time and keeps its time of day.
    out["lastModifiedUtc"] = json::date(lastModifiedUtc);
    out["invoicePdfBase64"] = json::text(invoicePdfBase64);
    out["isRead"] = json::boolean(isRead);
    out["sendToCir"] = json::boolean(sendToCir);
    out["attachments"] = json::list(attachments);
    out["imported"] = json::boolean(imported);
    return out;
}

// The status is compared by name, so a missing or unfamiliar status simply leaves the plain
// comment chosen. PurchaseStatus spells Cancelled and Storno the same way, which lets the sales
// names serve purchase e-invoices too.
QString EInvoice::getComment() const
{
    std::optional<QString> chosen = comment;
    if (status == toShortString(SalesStatus::Cancelled))
        chosen = cancelComment;
    else if (status == toShortString(SalesStatus::Storno))
        chosen = stornoComment;
    // There is no fallback between the comments: a cancelled e-invoice without a cancel comment
    // gives an empty text even if its plain comment is filled.
    return chosen.value_or(QString());
}

EInvoice eInvoiceFromJson(const QByteArray& text)
{
    return EInvoice::fromJson(json::parseObject(text));
}
