/*
 * Reads and writes the fiscal invoice request. Text is parsed to an object, whose scalar fields
 * are read directly while payments, items and the two optional blocks are handed to their own
 * types. Writing follows the same split and ends in JSON text.
 */
#include "models/invoice/invoice.h"

namespace {

template <class T>
std::optional<T> optRecord(const Json& object, std::string_view key)
{
    // The return type is spelled out because the two branches return different types, std::nullopt
    // and T, from which a lambda cannot deduce one.
    return json::readAt(object, key, [](const Json& v) -> std::optional<T> {
        if (v.is_null())
            return std::nullopt;
        return T::fromJson(v);
    });
}

} // namespace

Invoice Invoice::fromJson(const Json& json)
{
    json::expectObject(json);
    Invoice inv;
    inv.dateAndTimeOfIssue = json::optDate(json, "dateAndTimeOfIssue");
    // The fallback is returned for a name that is not recognised, so toShortString must write
    // names this call accepts, or a saved invoice would read back with another type.
    inv.invoiceType = enumFromJson(json::field(json, "invoiceType"), InvoiceType::Normal, Qt::CaseInsensitive);
    inv.transactionType = enumFromJson(json::field(json, "transactionType"), TransactionType::Sale);
    // Fails when the key is missing, unlike the optional blocks below. Payment::fromJson is passed
    // by name, so adding an overload of it would make this call ambiguous.
    inv.payment = json::requireList<Payment>(json, "payment", Payment::fromJson);
    inv.cashier = json::optString(json, "cashier");
    inv.buyerId = json::optString(json, "buyerId");
    inv.email = json::optString(json, "email");
    inv.buyerCostCenterId = json::optString(json, "buyerCostCenterId");
    inv.invoiceNumber = json::optString(json, "invoiceNumber");
    inv.referentDocumentNumber = json::optString(json, "referentDocumentNumber");
    // The extra argument admits the numeric form: 86400 means 2 January 1970, 00:00 UTC. The
    // record keeps only the date, so toJson writes it like dateAndTimeOfIssue whichever form was
    // read.
    inv.referentDocumentDT = json::optDate(json, "referentDocumentDT", true);
    inv.items = json::requireList<Item>(json, "items", Item::fromJson);
    inv.options = optRecord<Options>(json, "options");
    inv.nbsIpsQrCodeData = optRecord<NbsIpsQrCodeData>(json, "nbsIpsQrCodeData");
    return inv;
}

Json Invoice::toJson() const
{
    Json j = Json::object();
    j["dateAndTimeOfIssue"] = json::date(dateAndTimeOfIssue);
    j["cashier"] = json::text(cashier);
    j["buyerId"] = json::text(buyerId);
    j["email"] = json::text(email);
    j["buyerCostCenterId"] = json::text(buyerCostCenterId);
    j["invoiceType"] = toShortString(invoiceType);
    j["transactionType"] = toShortString(transactionType);
    j["payment"] = json::list(payment);
    j["invoiceNumber"] = json::text(invoiceNumber);
    j["referentDocumentNumber"] = json::text(referentDocumentNumber);
    j["referentDocumentDT"] = json::date(referentDocumentDT);
    j["options"] = json::object(options);
    j["items"] = json::list(items);
    j["nbsIpsQrCodeData"] = json::object(nbsIpsQrCodeData);
    return j;
}

Invoice invoiceFromJson(const QByteArray& text)
{
    return Invoice::fromJson(json::parseObject(text));
}

QByteArray invoiceToJson(const Invoice& invoice)
{
    return json::dump(invoice.toJson());
}
