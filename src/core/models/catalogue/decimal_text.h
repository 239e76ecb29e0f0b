#pragma once

#include "utils/json.h"

#include <optional>

namespace json {

// Reads a value the way the middleware's lenient number fields are meant: the value's text form
// ("5", 5, 5.5) parsed as a decimal number with a point. Null, text that is no number, and values
// that are not finite give nullopt; this never fails.
std::optional<double> decimalFromText(const Json& value);

} // namespace json
