#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// A party of an e-invoice: its supplier or its customer.
struct Stakeholder {
    QString name;
    std::optional<QString> city;
    std::optional<QString> email;
    QString registrationId;
    QString taxId;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> bankAccount; // under the key "bank_account"

    static Stakeholder fromJson(const Json& map);
    Json toJson() const;
};
