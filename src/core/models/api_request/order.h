#pragma once

#include "utils/json.h"

#include <QString>

// A sort order of a search: the field and "+" (ascending) or "-" (descending).
struct Order {
    QString property = QStringLiteral("uuid");
    QString direction = QStringLiteral("+");

    // Absent or null keys give "uuid" and "+".
    static Order fromJson(const Json& json);
    Json toJson() const;

    friend bool operator==(const Order&, const Order&) = default;
};
