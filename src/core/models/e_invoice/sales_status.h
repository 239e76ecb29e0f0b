/*
 * Defines the sales e-invoice states and the table that ties each one to its text. Several names
 * also occur in PurchaseStatus, so a status text alone does not tell which of the two enums it
 * belongs to.
 */
#pragma once

#include "utils/enum_utils.h"

#include <array>
#include <string_view>
#include <utility>

// The states of a sales e-invoice in the e-invoice system.
// EInvoice.status holds a value's name (toShortString).
enum class SalesStatus {
    New,
    Draft,
    Sent,
    Paid,
    Mistake,
    // Spelled with a capital D in the table as well; a text written Overdue is a different name.
    OverDue,
    Archived,
    Sending,
    Deleted,
    Approved,
    Rejected,
    // EInvoice::getComment looks for this state and for Storno by name to choose the comment, so
    // renaming either affects that choice.
    Cancelled,
    Storno,
    Unknown,
};

// Keep one pair for each state. The compiler does not compare this table with the enum, so a
// forgotten pair would go unnoticed here.
template <> struct EnumNames<SalesStatus> {
    static constexpr std::string_view type = "SalesStatus";
    static constexpr std::array values = {
        std::pair { SalesStatus::New, std::string_view("New") },
        std::pair { SalesStatus::Draft, std::string_view("Draft") },
        std::pair { SalesStatus::Sent, std::string_view("Sent") },
        std::pair { SalesStatus::Paid, std::string_view("Paid") },
        std::pair { SalesStatus::Mistake, std::string_view("Mistake") },
        std::pair { SalesStatus::OverDue, std::string_view("OverDue") },
        std::pair { SalesStatus::Archived, std::string_view("Archived") },
        std::pair { SalesStatus::Sending, std::string_view("Sending") },
        std::pair { SalesStatus::Deleted, std::string_view("Deleted") },
        std::pair { SalesStatus::Approved, std::string_view("Approved") },
        std::pair { SalesStatus::Rejected, std::string_view("Rejected") },
        std::pair { SalesStatus::Cancelled, std::string_view("Cancelled") },
        std::pair { SalesStatus::Storno, std::string_view("Storno") },
        std::pair { SalesStatus::Unknown, std::string_view("Unknown") },
    };
};
