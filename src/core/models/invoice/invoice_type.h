/*
 * Gives each invoice type its text name, through the EnumNames table, and its fiscal number,
 * through getInt. A new enumerator needs an entry in both.
 */
#pragma once

#include "utils/enum_utils.h"

#include <array>
#include <string_view>
#include <utility>

enum class InvoiceType { Normal, Proforma, Copy, Training, Advance };

template <>
struct EnumNames<InvoiceType> {
    static constexpr std::string_view type = "InvoiceType";
    static constexpr std::array values = {
        std::pair { InvoiceType::Normal, std::string_view("Normal") },
        std::pair { InvoiceType::Proforma, std::string_view("Proforma") },
        std::pair { InvoiceType::Copy, std::string_view("Copy") },
        std::pair { InvoiceType::Training, std::string_view("Training") },
        std::pair { InvoiceType::Advance, std::string_view("Advance") },
    };
};

// The fiscal code of the invoice type.
constexpr int getInt(InvoiceType type)
{
    switch (type) {
    case InvoiceType::Normal: return 0;
    case InvoiceType::Proforma: return 1;
    case InvoiceType::Copy: return 2;
    case InvoiceType::Training: return 3;
    case InvoiceType::Advance: return 4;
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer; it
    // gets the code of Normal.
    return 0;
}
