#pragma once

// Readers the records share beyond utils/json.h: records nested under a key (for records with a
// static fromJson(const Json&); a failure inside names the key in its path, "profile.baseUrl"),
// lists of arbitrary values, and texts read under one of two names.

#include "utils/json.h"

#include <optional>
#include <string_view>

namespace json {

template <class T> T requireRecord(const Json& map, std::string_view key)
{
    return readAt(map, key, [](const Json& v) {
        if (v.is_null())
            throw FormatException({}, QStringLiteral("is required"));
        return T::fromJson(v);
    });
}

// Absent or null gives nullopt.
template <class T> std::optional<T> optRecord(const Json& map, std::string_view key)
{
    return readAt(map, key, [](const Json& v) -> std::optional<T> {
        if (v.is_null())
            return std::nullopt;
        return T::fromJson(v);
    });
}

// A list of records at `key`; absent or null gives an empty list.
template <class T> QList<T> listOrEmpty(const Json& map, std::string_view key)
{
    return optList<T>(map, key, [](const Json& v) { return T::fromJson(v); }).value_or(QList<T>());
}

// A list of arbitrary JSON values at `key`, kept as read; absent or null gives nullopt.
inline std::optional<QList<Json>> optValueList(const Json& map, std::string_view key)
{
    return optList<Json>(map, key, [](const Json& v) { return v; });
}

inline Json valueList(const QList<Json>& values)
{
    Json out = Json::array();
    for (const Json& v : values)
        out.push_back(v);
    return out;
}

inline Json valueList(const std::optional<QList<Json>>& values)
{
    return values ? valueList(*values) : Json();
}

// The text at key `a`, or at key `b` when `a` is absent or null; a failure names `a`.
inline std::optional<QString> optStringEither(const Json& map, std::string_view a, std::string_view b)
{
    const Json& v = fieldEither(map, a, b);
    if (v.is_null())
        return std::nullopt;
    return asString(v, QString::fromUtf8(a.data(), qsizetype(a.size())));
}

} // namespace json
