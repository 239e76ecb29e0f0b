/*
 * Gives each payment type its text name, through the EnumNames table, and its fiscal number,
 * through getInt. A new enumerator needs an entry in both, and a case in getIcons.
 */
#pragma once

#include "utils/enum_utils.h"

#include <QString>

#include <array>
#include <string_view>
#include <utility>

enum class PaymentType { Cash, Card, Check, Voucher, WireTransfer, MobileMoney, Other };

template <>
struct EnumNames<PaymentType> {
    static constexpr std::string_view type = "PaymentType";
    static constexpr std::array values = {
        std::pair { PaymentType::Cash, std::string_view("Cash") },
        std::pair { PaymentType::Card, std::string_view("Card") },
        std::pair { PaymentType::Check, std::string_view("Check") },
        std::pair { PaymentType::Voucher, std::string_view("Voucher") },
        std::pair { PaymentType::WireTransfer, std::string_view("WireTransfer") },
        std::pair { PaymentType::MobileMoney, std::string_view("MobileMoney") },
        std::pair { PaymentType::Other, std::string_view("Other") },
    };
};

// The fiscal code of the payment type.
constexpr int getInt(PaymentType type)
{
    // The codes do not follow the order of the enumerators, so a cast to int cannot replace this
    // switch: Cash is 0 as an enumerator but has code 1, and Voucher has 5 while WireTransfer,
    // which comes after it, has 4.
    switch (type) {
    case PaymentType::Cash: return 1;
    case PaymentType::Card: return 2;
    case PaymentType::Check: return 3;
    case PaymentType::Voucher: return 5;
    case PaymentType::WireTransfer: return 4;
    case PaymentType::MobileMoney: return 6;
    case PaymentType::Other: return 0;
    }
    return 1;
}

// The Material icon name that stands for the payment type ("money_outlined" for cash).
QString getIcons(PaymentType type);
