#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// A hospitality table, which holds a parked invoice while it is open.
struct Position {
    std::optional<qint64> id;
    std::optional<qint64> position; // order among the positions
    std::optional<QString> name;
    std::optional<QString> color; // written as stored
    // The table's open invoice as the JSON text of an Invoice; null when the table is free.
    std::optional<QString> invoice;

    static Position fromJson(const Json& map);
    Json toJson() const;
};
