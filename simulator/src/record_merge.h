#pragma once

#include "sim_json.h"

#include <QString>

namespace mwsim {

// An update with "?properties=a,b" changes only the listed fields; without it the record is
// replaced, keeping its identity keys.
inline Json mergeRecord(const Json& stored, const Json& incoming, const QString& properties)
{
    if (!incoming.is_object()) return stored;
    if (properties.isEmpty()) return incoming;
    Json out = stored;
    for (const QString& property : properties.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::string key = property.trimmed().toStdString();
        out[key] = incoming.contains(key) ? incoming[key] : Json(nullptr);
    }
    return out;
}

} // namespace mwsim
