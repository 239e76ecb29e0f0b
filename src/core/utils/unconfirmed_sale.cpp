#include "utils/unconfirmed_sale.h"

#include "utils/rounding.h"

namespace {

double linesTotal(const QList<Item>& items)
{
    double sum = 0;
    for (const Item& item : items)
        sum += item.totalAmount;
    return rounding::money(sum);
}

} // namespace

UnconfirmedSale UnconfirmedSale::of(const Invoice& invoice, QDateTime pressedAt)
{
    return UnconfirmedSale {
        .cashier = invoice.cashier,
        .invoiceType = invoice.invoiceType,
        .transactionType = invoice.transactionType,
        .total = linesTotal(invoice.items),
        .lineCount = invoice.items.size(),
        .pressedAt = std::move(pressedAt),
    };
}

bool UnconfirmedSale::isSameSale(const Invoice& invoice) const
{
    return invoice.cashier == cashier && invoice.invoiceType == invoiceType
        && invoice.transactionType == transactionType && invoice.items.size() == lineCount
        && linesTotal(invoice.items) == total;
}

bool UnconfirmedSale::isIssuedAs(const TransactionResponse& receipt) const
{
    // The fiscal time may be kept to the second: compare from the start of the second pressed.
    const QDateTime pressed = pressedAt.toUTC().addMSecs(-pressedAt.time().msec());
    return isSameSale(receipt.invoiceRequest) && receipt.invoiceResponse.sdcDateTime.isValid()
        && receipt.invoiceResponse.sdcDateTime.toUTC() >= pressed;
}
