#pragma once

#include "utils/json.h"

#include <QString>

// An amount for one tax label, in the advance bookkeeping of a stored receipt.
struct AdvancePayment {
    QString label;
    double amount = 0;

    static AdvancePayment fromJson(const Json& json);
    Json toJson() const;

    friend bool operator==(const AdvancePayment&, const AdvancePayment&) = default;
};
