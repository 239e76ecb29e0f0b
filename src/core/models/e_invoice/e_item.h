#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// A line of an e-invoice.
struct EItem {
    QString name;
    QString taxCategory; // VAT category code
    double taxPercent = 0;
    double totalAmount = 0;
    QString unitCode; // a code of the unit-of-measure list
    double unitPrice = 0;
    double quantity = 0;
    std::optional<QString> taxExemptionReasonCode; // the key of a VAT exemption reason
    std::optional<double> discount;
    std::optional<double> discountAmount;
    std::optional<QString> externalId;

    static EItem fromJson(const Json& map);
    Json toJson() const;
};
