#pragma once

#include "models/lpfr/tax_rate.h"
#include "utils/json.h"

#include <QList>
#include <QString>

// A tax category of the fiscal processor with its rates.
struct TaxCategory {
    QString name;
    // The text form of whatever the processor sends (0 becomes "0", an absent key "null").
    QString categoryType;
    QList<TaxRate> taxRates;
    qint64 orderId = 0;

    static TaxCategory fromJson(const Json& map);
    Json toJson() const;
};
