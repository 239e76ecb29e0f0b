#pragma once

#include "models/invoice/invoice.h"
#include "models/invoice/payment_type.h"

#include <QList>

#include <optional>

// Sums of an invoice in dinars. Each sum is rounded to 2 decimals after adding up, never per line.
// `advancePaid` is the amount already paid by the advance being settled, when there is one.
namespace invoice_totals {

double currentSum(const Invoice& invoice);
double currentToBePaidSum(const Invoice& invoice, std::optional<double> advancePaid);
double currentPaymentSum(const Invoice& invoice, std::optional<double> advancePaid);
// The amount of the first cash payment, 0 without one.
double currentCash(const Invoice& invoice);
// Sum of the payment amounts, rounded.
double paymentTotal(const Invoice& invoice);

bool hasPaymentType(const Invoice& invoice, PaymentType type);
// Exactly one payment, of one of `types`.
bool isAnyPaymentType(const Invoice& invoice, const QList<PaymentType>& types);

} // namespace invoice_totals
