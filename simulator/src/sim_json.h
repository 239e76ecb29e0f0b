#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The document type's member functions are compiled once, in sim_json.cpp, rather than in every
// unit that uses a Json value.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;

namespace mwsim {

using Json = nlohmann::ordered_json;

// Small helpers for reading loosely typed JSON from the wire without throwing.
namespace js {

inline Json parse(const QByteArray& bytes)
{
    return Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
}

inline QByteArray dump(const Json& value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

inline QString str(const Json& object, const char* key, const QString& fallback = {})
{
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return fallback;
    return QString::fromStdString(it->get<std::string>());
}

inline double num(const Json& object, const char* key, double fallback = 0)
{
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

inline bool flag(const Json& object, const char* key, bool fallback = false)
{
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

inline Json text(const QString& value)
{
    return Json(value.toStdString());
}

inline Json textOrNull(const QString& value)
{
    return value.isNull() ? Json(nullptr) : Json(value.toStdString());
}

inline std::string s(const QString& value)
{
    return value.toStdString();
}

} // namespace js
} // namespace mwsim
