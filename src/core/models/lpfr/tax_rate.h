#pragma once

#include "utils/json.h"

#include <QHashFunctions>
#include <QString>

// A tax rate of the fiscal processor. Rates are equal by label, the text that articles and
// invoice lines carry.
struct TaxRate {
    double rate = 0; // percent
    QString label;

    static TaxRate fromJson(const Json& map);
    Json toJson() const;

    // "A (20.0%)": the rate in its shortest form, whole numbers with ".0".
    QString labelAndPercentage() const;

    friend bool operator==(const TaxRate& a, const TaxRate& b) { return a.label == b.label; }
};

// By the label alone, as equality compares, so that sets and maps of rates stay consistent.
inline size_t qHash(const TaxRate& rate, size_t seed = 0) noexcept
{
    return qHash(rate.label, seed);
}
