/*
 * Defines the purchase e-invoice states and the table that ties each one to its text. The enum and
 * the table are separate lists, so a state added to one must be added to the other.
 */
#pragma once

#include "utils/enum_utils.h"

#include <array>
#include <string_view>
#include <utility>

// The states of a purchase e-invoice in the e-invoice system.
// EInvoice.status holds a value's name (toShortString).
enum class PurchaseStatus {
    New,
    Seen,
    Reminded,
    ReNotified,
    Received,
    Deleted,
    Approved,
    Rejected,
    Cancelled,
    Storno,
    Unknown,
};

// The names are compared with the status text, so a changed spelling would no longer match stored
// values.
template <> struct EnumNames<PurchaseStatus> {
    static constexpr std::string_view type = "PurchaseStatus";
    // The array takes its length and element type from the pairs. Each name is wrapped in
    // std::string_view to give all pairs one type, without which the deduction fails.
    static constexpr std::array values = {
        std::pair { PurchaseStatus::New, std::string_view("New") },
        std::pair { PurchaseStatus::Seen, std::string_view("Seen") },
        std::pair { PurchaseStatus::Reminded, std::string_view("Reminded") },
        std::pair { PurchaseStatus::ReNotified, std::string_view("ReNotified") },
        std::pair { PurchaseStatus::Received, std::string_view("Received") },
        std::pair { PurchaseStatus::Deleted, std::string_view("Deleted") },
        std::pair { PurchaseStatus::Approved, std::string_view("Approved") },
        std::pair { PurchaseStatus::Rejected, std::string_view("Rejected") },
        std::pair { PurchaseStatus::Cancelled, std::string_view("Cancelled") },
        std::pair { PurchaseStatus::Storno, std::string_view("Storno") },
        std::pair { PurchaseStatus::Unknown, std::string_view("Unknown") },
    };
};
