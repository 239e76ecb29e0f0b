/*
 * Declares the registration record, in which the base URL must be present on reading and the other
 * texts may be missing.
 */
#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// Who the terminal is registered to.
struct Profile {
    QString baseUrl;
    std::optional<QString> companyName;
    std::optional<QString> deviceName;
    std::optional<QString> deviceModel;

    static Profile fromJson(const Json& map);
    Json toJson() const;
};
