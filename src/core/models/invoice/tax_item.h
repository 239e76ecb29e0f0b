#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// One tax line of a fiscal answer: the tax of one label at its rate.
struct TaxItem {
    std::optional<qint64> categoryType;
    std::optional<QString> label;
    double amount = 0;
    double rate = 0; // percent
    std::optional<QString> categoryName;

    static TaxItem fromJson(const Json& json);
    Json toJson() const;

    friend bool operator==(const TaxItem&, const TaxItem&) = default;
};
