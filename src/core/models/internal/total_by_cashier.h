#pragma once

#include "utils/json.h"

#include <QString>

// One cashier's line of the period summary.
struct TotalByCashier {
    double amount = 0;
    QString name;

    static TotalByCashier fromJson(const Json& map);
    Json toJson() const;
};
