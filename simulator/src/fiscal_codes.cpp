/*
 * Translates between names and numeric codes by position in three lists. The order of each list is
 * therefore the code table, and a new name can only go at the end without shifting the codes after
 * it. Unknown names give -1.
 */
#include "fiscal_codes.h"

#include <QStringList>

namespace mwsim::fiscal_codes {

namespace {
const QStringList invoiceTypes = {QStringLiteral("Normal"), QStringLiteral("Proforma"), QStringLiteral("Copy"),
                                  QStringLiteral("Training"), QStringLiteral("Advance")};
const QStringList transactionTypes = {QStringLiteral("Sale"), QStringLiteral("Refund")};
const QStringList paymentTypes = {QStringLiteral("Other"), QStringLiteral("Cash"), QStringLiteral("Card"),
                                  QStringLiteral("Check"), QStringLiteral("WireTransfer"),
                                  QStringLiteral("Voucher"), QStringLiteral("MobileMoney")};
} // namespace

int invoiceType(const QString& name)
{
    for (int i = 0; i < invoiceTypes.size(); ++i) {
        if (invoiceTypes.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString invoiceTypeName(int code)
{
    // value() returns an empty string for an index outside the list, so the -1 of a failed lookup
    // can be passed in here.
    return invoiceTypes.value(code);
}

int transactionType(const QString& name)
{
    return int(transactionTypes.indexOf(name));
}

QString transactionTypeName(int code)
{
    return transactionTypes.value(code);
}

int paymentType(const QString& name)
{
    return int(paymentTypes.indexOf(name));
}

} // namespace mwsim::fiscal_codes
