#pragma once

#include "models/auth/profile.h"
#include "utils/json.h"

#include <QByteArray>

// The answer to the device-token request.
struct AuthData {
    Profile profile;

    static AuthData fromJson(const Json& map);
    Json toJson() const;
};

AuthData authDataFromJson(const QByteArray& text);
