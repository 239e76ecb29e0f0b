#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// The payment gateway's own error: a status number and its text.
struct LumoErrorResponse {
    std::optional<qint64> status;
    std::optional<QString> message;

    static LumoErrorResponse fromJson(const Json& map);
    Json toJson() const;
};
