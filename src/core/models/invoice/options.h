#pragma once

#include "utils/json.h"

#include <optional>

// Options of a fiscal invoice request, passed through unchanged.
struct Options {
    std::optional<qint64> omitQRCodeGen;
    std::optional<qint64> omitTextualRepresentation;

    static Options fromJson(const Json& json);
    Json toJson() const;

    friend bool operator==(const Options&, const Options&) = default;
};
