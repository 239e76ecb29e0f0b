#include "utils/unconfirmed_sale.h"

#include "utils/rounding.h"

namespace {

bool sameMoney(double a, double b)
{
    return rounding::money(a) == rounding::money(b);
}

bool samePayments(const QList<Payment>& a, const QList<Payment>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].paymentType != b[i].paymentType || !sameMoney(a[i].amount, b[i].amount))
            return false;
    }
    return true;
}

bool sameItems(const QList<Item>& a, const QList<Item>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Item& x = a[i];
        const Item& y = b[i];
        if (x.name != y.name || x.labels != y.labels || x.gtin != y.gtin
            || rounding::quantity(x.quantity) != rounding::quantity(y.quantity)
            || !sameMoney(x.unitPrice, y.unitPrice) || !sameMoney(x.totalAmount, y.totalAmount)
            || !sameMoney(x.discount, y.discount))
            return false;
    }
    return true;
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return a.value_or(QString()) == b.value_or(QString());
}

bool sameHeader(const Invoice& a, const Invoice& b)
{
    return a.invoiceType == b.invoiceType && a.transactionType == b.transactionType
        && sameText(a.cashier, b.cashier) && sameText(a.buyerId, b.buyerId)
        && sameText(a.buyerCostCenterId, b.buyerCostCenterId)
        && sameText(a.referentDocumentNumber, b.referentDocumentNumber);
}

// The stored request of a receipt is this sale as sent. A final invoice is built by the
// middleware from the advance it closes: its type is a normal sale, its buyer and reference
// those of the advance, and only its cashier, lines and payments come from the terminal.
bool isIssuedAs(const Invoice& sent, bool finalInvoice, const Invoice& stored)
{
    const bool header = finalInvoice ? stored.invoiceType == InvoiceType::Normal
            && stored.transactionType == TransactionType::Sale && sameText(sent.cashier, stored.cashier)
                                     : sameHeader(sent, stored);
    return header && samePayments(sent.payment, stored.payment) && sameItems(sent.items, stored.items);
}

} // namespace

UnconfirmedSale UnconfirmedSale::of(
    const InvoiceSubmission& submission, const LastReceipt& before, QString requestId)
{
    return UnconfirmedSale {
        .bill = submission.invoice,
        .sent = submission.invoiceAsSent(),
        .isFinalInvoice = submission.isFinalInvoice,
        .receiptBeforeKnown = before.known,
        .receiptBefore = before.number(),
        .requestId = std::move(requestId),
    };
}

bool UnconfirmedSale::isSameSale(const Invoice& other) const
{
    return sameHeader(bill, other) && samePayments(bill.payment, other.payment)
        && sameItems(bill.items, other.items);
}

std::optional<QString> UnconfirmedSale::receiptIn(const LastReceipt& last) const
{
    // Without both ends known, a receipt equal to this sale may be an older equal sale's.
    if (!receiptBeforeKnown || !last.known || !last.receipt)
        return std::nullopt;
    const std::optional<QString> number = last.number();
    if (!number || number->isEmpty() || number == receiptBefore)
        return std::nullopt;
    if (!isIssuedAs(sent, isFinalInvoice, last.receipt->invoiceRequest))
        return std::nullopt;
    return number;
}
