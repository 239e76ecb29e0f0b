/*
 * Adds up the lines and payments of an invoice and answers questions about its payments. Amounts
 * are summed as plain doubles and rounded once on the way out, so cents don't drift per line.
 */
#include "services/invoice_totals.h"

#include "utils/rounding.h"

namespace invoice_totals {

namespace {

double lineTotal(const Invoice& invoice)
{
    double sum = 0;
    for (const Item& item : invoice.items)
        sum += item.totalAmount;
    return sum;
}

} // namespace

double currentSum(const Invoice& invoice)
{
    return rounding::money(lineTotal(invoice));
}

double currentToBePaidSum(const Invoice& invoice, std::optional<double> advancePaid)
{
    // With lines of 100.00 and 50.50 and an advance of 40, this gives 110.50; an absent advance
    // counts as 0.
    return rounding::money(lineTotal(invoice) - advancePaid.value_or(0));
}

double paymentTotal(const Invoice& invoice)
{
    double sum = 0;
    for (const Payment& payment : invoice.payment)
        sum += payment.amount;
    return rounding::money(sum);
}

double currentPaymentSum(const Invoice& invoice, std::optional<double> advancePaid)
{
    // The advance opens the sum, so it counts as money already received.
    double sum = advancePaid.value_or(0);
    for (const Payment& payment : invoice.payment)
        sum += payment.amount;
    return rounding::money(sum);
}

double currentCash(const Invoice& invoice)
{
    for (const Payment& payment : invoice.payment) {
        if (payment.paymentType == PaymentType::Cash)
            return rounding::money(payment.amount);
    }
    return 0;
}

bool hasPaymentType(const Invoice& invoice, PaymentType type)
{
    for (const Payment& payment : invoice.payment) {
        if (payment.paymentType == type)
            return true;
    }
    return false;
}

bool isAnyPaymentType(const Invoice& invoice, const QList<PaymentType>& types)
{
    // The size test comes first because `first()` must not be called on an empty list.
    return invoice.payment.size() == 1 && types.contains(invoice.payment.first().paymentType);
}

} // namespace invoice_totals
