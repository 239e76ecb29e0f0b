#pragma once

#include "utils/json.h"

#include <QString>
#include <QStringList>

#include <optional>

// The findings for one request field: its path and the fiscal status codes raised against it.
struct ModelState {
    std::optional<QString> property; // e.g. "buyerId", "payment"
    QStringList errors;              // fiscal status codes such as "2803"

    static ModelState fromJson(const Json& json);
    Json toJson() const;

    friend bool operator==(const ModelState&, const ModelState&) = default;
};
