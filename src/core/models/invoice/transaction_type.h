/*
 * Gives sales and refunds their text names, through the EnumNames table, and their fiscal numbers,
 * through getInt.
 */
#pragma once

#include "utils/enum_utils.h"

#include <array>
#include <string_view>
#include <utility>

enum class TransactionType { Sale, Refund };

template <>
struct EnumNames<TransactionType> {
    static constexpr std::string_view type = "TransactionType";
    static constexpr std::array values = {
        std::pair { TransactionType::Sale, std::string_view("Sale") },
        std::pair { TransactionType::Refund, std::string_view("Refund") },
    };
};

// The fiscal code of the transaction type.
constexpr int getInt(TransactionType type)
{
    switch (type) {
    case TransactionType::Sale: return 0;
    case TransactionType::Refund: return 1;
    }
    // Reached only by a value outside the enumerators, which is then coded as a Sale.
    return 0;
}
