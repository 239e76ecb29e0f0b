#pragma once

// The default access rights of a new cashier: five sections, each a list of rights with one
// default value. The rights editor shows exactly these sections and rights, in this order.

#include "utils/json.h"

#include <array>
#include <span>
#include <string_view>

struct AccessRightsSection {
    std::string_view name;
    std::span<const std::string_view> rights;
    bool defaultValue;
};

namespace accessRights {

inline constexpr std::string_view kInvoice[] = { "invoiceCreate", "Normal", "Proforma", "Copy", "Training",
    "Advance", "Sale", "Refund", "eInvoice", "order", "discount" };
inline constexpr std::string_view kTransactions[] = { "invoiceOverview", "eInvoiceOverview" };
inline constexpr std::string_view kInfo[] = { "infoView" };
inline constexpr std::string_view kReports[] = { "reports", "overview", "dailyReport", "taxReport",
    "saleByCashier", "saleByPaymentTypes", "saleByArticles", "saleByCategories", "transactions",
    "advanceReceiptsReport", "inventoryReport", "invoiceToEmail" };
// "quantity" and "salesman" are stored and edited like the others; no check consults them.
inline constexpr std::string_view kSettings[]
    = { "generalSettings", "print", "customerDisplay", "scale", "paymentTerminal", "articles", "quantity",
          "clients", "eInvoice", "pfrSettings", "salesman", "order", "backup" };

// The access-rights table as JSON: {section: {right: bool}}, in table order.
Json defaultTable();

} // namespace accessRights

// Shared and read-only.
inline constexpr std::array<AccessRightsSection, 5> kDefaultAccessRights = { {
    { "invoice", accessRights::kInvoice, true },
    { "transactions", accessRights::kTransactions, true },
    { "info", accessRights::kInfo, true },
    { "reports", accessRights::kReports, true },
    { "settings", accessRights::kSettings, false },
} };
