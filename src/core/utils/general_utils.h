#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// A lenient truth reader for JSON values that come as true, 1 or "1": a truth value as it is, a
// number when it equals 1, a text when it is "1". Everything else is false, the text "true" included.
bool isTrue(const Json& value);

// Validator of a required form field: the translated "errorInformationRequired" for an absent or
// empty text, absent (valid) for any other text; blanks count as content.
std::optional<QString> requiredField(const std::optional<QString>& value);
