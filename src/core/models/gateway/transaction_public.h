#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// A payment-gateway transaction as the gateway publishes it. `id` is what a cancellation and the
// fiscalisation of the paid invoice refer to.
struct TransactionPublic {
    std::optional<QString> id;
    std::optional<QString> status;
    std::optional<double> amount;
    std::optional<bool> authorized;

    static TransactionPublic fromJson(const Json& map);
    Json toJson() const;
};
