#pragma once

#include "utils/json.h"

#include <QString>

// One payment type's line of the period summary; the type by its name ("Cash").
struct TotalByPaymentType {
    double amount = 0;
    QString paymentType;

    static TotalByPaymentType fromJson(const Json& map);
    Json toJson() const;
};
