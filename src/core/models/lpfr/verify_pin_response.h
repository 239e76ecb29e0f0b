#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The answer of the PIN check.
struct VerifyPinResponse {
    std::optional<QString> statusCode; // "0100" PIN correct, "2100" PIN invalid, ...
    std::optional<QString> secureElementStatusCode;
    std::optional<qint64> attemptsLeft; // before the card locks

    static VerifyPinResponse fromJson(const Json& map);
    Json toJson() const;
};

VerifyPinResponse verifyPinResponseFromJson(const QByteArray& text);
