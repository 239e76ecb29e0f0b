#pragma once

#include <QString>

namespace mwsim {

// The fiscal codes of TaxCore's enumerations, from their names as they travel in JSON.
namespace fiscal_codes {

// Normal 0, Proforma 1, Copy 2, Training 3, Advance 4; -1 when unknown. Read ignoring case.
int invoiceType(const QString& name);
QString invoiceTypeName(int code);
// Sale 0, Refund 1; -1 when unknown. Exact case.
int transactionType(const QString& name);
QString transactionTypeName(int code);
// Other 0, Cash 1, Card 2, Check 3, WireTransfer 4, Voucher 5, MobileMoney 6; -1 when unknown.
int paymentType(const QString& name);

} // namespace fiscal_codes
} // namespace mwsim
