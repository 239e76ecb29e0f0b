#pragma once

#include "utils/json.h"

#include <QString>

// One tax label's line of the period summary; the rate in percent.
struct TotalByTax {
    double amount = 0;
    QString category;
    QString label;
    double rate = 0;

    static TotalByTax fromJson(const Json& map);
    Json toJson() const;
};
