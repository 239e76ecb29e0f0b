/*
 * Derives the request for one invoice from the values held in the struct: its path, its time-out
 * and its JSON body. body() first makes a copy of the invoice with discounted unit prices, then
 * passes it to finalBody() or invoiceBody(). The flag that picks the body also picks the path, so
 * the two agree. All methods are const and leave the held invoice as it was.
 */
#include "utils/invoice_submission.h"

#include "utils/iso_dates.h"

#include <algorithm>

namespace {

Json textOrNull(const std::optional<QString>& value)
{
    return json::text(value);
}

// A note of blanks only becomes null, and " abc " is sent as "abc".
Json trimmedOrNull(const QString& value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? Json() : Json(trimmed);
}

bool isNonEmpty(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

} // namespace

QString InvoiceSubmission::path() const
{
    return isFinalInvoice ? QStringLiteral("invoices/final") : QStringLiteral("invoices");
}

bool InvoiceSubmission::hasEmail() const
{
    return isNonEmpty(invoice.email);
}

bool InvoiceSubmission::printFlag() const
{
    return !share && !hasEmail() && printEnabled;
}

bool InvoiceSubmission::paymentTerminalConfigured() const
{
    if (!deviceSettings || !deviceSettings->is_object())
        return false;
    const auto it = deviceSettings->find("eftPosDeviceName");
    // The type is tested before the text is read, as get<std::string>() throws on another type. A
    // null or empty name thus counts as no terminal.
    return it != deviceSettings->end() && it->is_string() && !it->get<std::string>().empty();
}

int InvoiceSubmission::timeoutSeconds() const
{
    // The order sets the priority: a final invoice gets its 60 s even when it has a gateway
    // transaction or a card payment.
    if (isFinalInvoice)
        return kFinalTimeoutSeconds;
    if (isNonEmpty(lumoTransactionId))
        return kPaymentTimeoutSeconds;
    const bool card = std::any_of(invoice.payment.cbegin(), invoice.payment.cend(),
        [](const Payment& p) { return p.paymentType == PaymentType::Card; });
    return card && paymentTerminalConfigured() ? kPaymentTimeoutSeconds : kTimeoutSeconds;
}

QList<Item> InvoiceSubmission::itemsAsSent() const
{
    QList<Item> items = invoice.items;
    // Iterating by non-const reference detaches this list from the invoice's, so the changes stay
    // in the copy. The discount field itself is kept, so feeding the result through here again
    // would lower the price twice.
    for (Item& item : items) {
        if (item.discount > 0)
            item.unitPrice = item.unitPriceMinusDiscount();
    }
    return items;
}

Invoice InvoiceSubmission::invoiceAsSent() const
{
    Invoice sent = invoice;
    sent.items = itemsAsSent();
    return sent;
}

Json InvoiceSubmission::body() const
{
    const Invoice sent = invoiceAsSent();
    return isFinalInvoice ? finalBody(sent) : invoiceBody(sent);
}

Json InvoiceSubmission::finalBody(const Invoice& sent) const
{
    Json body = Json::object();
    body["print"] = printFlag();
    body["renderReceiptImage"] = receiptImageFormat.has_value();
    body["receiptImageFormat"] = textOrNull(receiptImageFormat);
    body["email"] = textOrNull(sent.email);
    // Written even when there is no number, unlike in invoiceBody(), which leaves the key out.
    body["advanceLastInvoiceNumber"] = textOrNull(advanceLastInvoiceNumber);
    body["payment"] = json::list(sent.payment);
    body["items"] = json::list(sent.items);
    body["cashier"] = textOrNull(sent.cashier);
    body["receiptLayout"] = hasEmail() ? textOrNull(receiptLayoutEmail) : Json();
    body["lumoTransactionId"] = textOrNull(lumoTransactionId);
    body["note"] = trimmedOrNull(note);
    return body;
}

Json InvoiceSubmission::invoiceBody(const Invoice& sent) const
{
    Json body = Json::object();
    body["language"] = "sr-Cyrl-RS";
    body["invoiceRequest"] = sent.toJson();
    body["invoiceResponse"] = json::object(invoiceResponse);
    body["print"] = printFlag();
    body["renderReceiptImage"] = receiptImageFormat.has_value();
    body["receiptImageFormat"] = textOrNull(receiptImageFormat);
    body["email"] = textOrNull(sent.email);
    body["receiptLayout"] = hasEmail() ? textOrNull(receiptLayoutEmail) : Json();
    body["lumoTransactionId"] = textOrNull(lumoTransactionId);
    body["note"] = trimmedOrNull(note);

    // The advance being settled travels only with the invoice types that can settle one.
    const InvoiceType type = sent.invoiceType;
    if (type == InvoiceType::Normal || type == InvoiceType::Copy || type == InvoiceType::Training) {
        if (advanceAmounts) {
            // value() gives an empty optional for a missing map entry, so both keys are written as
            // soon as the map is present.
            body["advancePaid"] = json::number(advanceAmounts->value(QStringLiteral("advancePaid")));
            body["advanceTax"] = json::number(advanceAmounts->value(QStringLiteral("advanceTax")));
        }
        if (isNonEmpty(advanceLastInvoiceNumber))
            body["advanceLastInvoiceNumber"] = *advanceLastInvoiceNumber;
        if (advanceLastInvoiceDateTime)
            body["advanceLastInvoiceDateTime"] = isodate::toText(*advanceLastInvoiceDateTime);
    }
    // An absent list and an empty one are treated alike: the key is left out.
    if (advancePayment && !advancePayment->isEmpty())
        body["advancePayment"] = json::list(*advancePayment);
    if (sent.nbsIpsQrCodeData)
        body["nbsIpsQrCodeData"] = sent.nbsIpsQrCodeData->toJson();
    return body;
}
