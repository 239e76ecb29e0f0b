/*
 * Two small stateless helpers: one reads a loosely typed JSON value as a truth value, the other
 * checks that a form field holds some text.
 */
#include "utils/general_utils.h"

#include "services/translator.h"

bool isTrue(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() == 1.0;
    if (value.is_string())
        return value.get<std::string>() == "1";
    return false;
}

std::optional<QString> requiredField(const std::optional<QString>& value)
{
    if (!value || value->isEmpty())
        return translate(QStringLiteral("errorInformationRequired"));
    return std::nullopt;
}
