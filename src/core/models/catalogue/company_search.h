#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

struct Client;

// One hit of the company-register search.
struct CompanySearch {
    std::optional<QString> name;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> taxId;
    std::optional<QString> registrationId;
    std::optional<QString> budgetId; // budget-user number; empty or null for other companies
    std::optional<QString> bankAccount;

    static CompanySearch fromJson(const Json& map);
    Json toJson() const;

    bool isBudgetUser() const { return budgetId && !budgetId->isEmpty(); }

    // The hit as a client with no uuid yet; a budget user gets the buyer identification of type
    // 12 (tax number and budget number), others type 10.
    Client client() const;
};
