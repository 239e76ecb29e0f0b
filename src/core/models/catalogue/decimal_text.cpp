/*
 * Parses a JSON value by way of its trimmed text form, so " 5.5 " and 5.5 give the same number.
 */
#include "models/catalogue/decimal_text.h"

#include <cmath>

namespace json {

std::optional<double> decimalFromText(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    bool ok = false;
    const double d = valueText(value).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace json
