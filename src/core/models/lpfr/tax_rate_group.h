#pragma once

#include "models/lpfr/tax_category.h"
#include "utils/json.h"

#include <QDateTime>
#include <QList>

// The tax rates in force from a date.
struct TaxRateGroup {
    QDateTime validFrom;
    qint64 groupId = 0;
    QList<TaxCategory> taxCategories;

    static TaxRateGroup fromJson(const Json& map);
    Json toJson() const;
};
