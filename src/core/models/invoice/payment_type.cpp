/*
 * Maps each payment type to the name of its icon.
 */
#include "models/invoice/payment_type.h"

QString getIcons(PaymentType type)
{
    switch (type) {
    case PaymentType::Cash: return QStringLiteral("money_outlined");
    case PaymentType::Card: return QStringLiteral("payment");
    case PaymentType::Check: return QStringLiteral("account_balance_wallet");
    case PaymentType::Voucher: return QStringLiteral("card_giftcard");
    case PaymentType::WireTransfer: return QStringLiteral("account_balance_outlined");
    case PaymentType::MobileMoney: return QStringLiteral("mobile_friendly");
    case PaymentType::Other: return QStringLiteral("payments_outlined");
    }
    // Reached only by a value outside the enumerators, which gets the same icon as Other.
    return QStringLiteral("payments_outlined");
}
