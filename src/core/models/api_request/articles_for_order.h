#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// One line of a kitchen or bar order.
struct ArticlesForOrder {
    std::optional<QString> name;
    std::optional<double> quantity;
    std::optional<QString> gtin;
    std::optional<QString> plu;

    Json toJson() const;
};
