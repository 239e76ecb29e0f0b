#pragma once

// The JSON support every record uses: one document type that keeps key order and tells integers
// from doubles, strict readers that fail with a FormatException naming the key path, and writers
// that refuse values JSON cannot carry (NaN, infinity).

#include "utils/format_exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;
// The document type's member functions are compiled once, in json.cpp, rather than in every unit
// that uses a Json value.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;

// Lets a QString go into and come out of a Json value directly: j["name"] = name.
template <>
struct nlohmann::adl_serializer<QString> {
    static void to_json(Json& j, const QString& s) { j = s.toStdString(); }
    static void from_json(const Json& j, QString& s) { s = QString::fromStdString(j.get<std::string>()); }
};

namespace json {

// ---- Text ----------------------------------------------------------------------------------

// Decodes JSON text. Throws FormatException when the text is not JSON.
Json parse(const QByteArray& text);
// Decodes JSON text that must hold an object.
Json parseObject(const QByteArray& text);
// Encodes compactly (or indented); text that is not valid UTF-8 is replaced, never thrown on.
QByteArray dump(const Json& value, int indent = -1);

QString toQString(const std::string& s);
std::string toStd(const QString& s);

// The text form of a JSON value as string interpolation shows it: a text as itself, null as
// "null", numbers and truth values as written.
QString valueText(const Json& value);
// A short name for the JSON type of a value, for error messages ("text", "integer", ...).
QString typeName(const Json& value);

// ---- Reading fields --------------------------------------------------------------------------
// A key that is absent reads as null. "require" fails on absent, null or the wrong type;
// "opt" gives nullopt on absent or null and fails on the wrong type.

const Json& field(const Json& object, std::string_view key);
// The value of key `a`, or of key `b` when `a` is absent or null.
const Json& fieldEither(const Json& object, std::string_view a, std::string_view b);
bool has(const Json& object, std::string_view key); // present and not null

// Checks that a value is an object; `what` names it for the message.
void expectObject(const Json& value, const QString& what = {});

QString requireString(const Json& object, std::string_view key);
std::optional<QString> optString(const Json& object, std::string_view key);

double requireNumber(const Json& object, std::string_view key);
std::optional<double> optNumber(const Json& object, std::string_view key);

qint64 requireInt(const Json& object, std::string_view key);
std::optional<qint64> optInt(const Json& object, std::string_view key);

bool requireBool(const Json& object, std::string_view key);
std::optional<bool> optBool(const Json& object, std::string_view key);

QStringList requireStringList(const Json& object, std::string_view key);
std::optional<QStringList> optStringList(const Json& object, std::string_view key);

// ISO 8601 text (see iso_dates.h). `allowEpochSeconds` also accepts a JSON integer read as
// seconds since 1970-01-01 UTC, held as local time.
QDateTime requireDate(const Json& object, std::string_view key, bool allowEpochSeconds = false);
std::optional<QDateTime> optDate(const Json& object, std::string_view key, bool allowEpochSeconds = false);

// Same readers on a bare value; `path` names it in a failure.
QString asString(const Json& value, const QString& path);
double asNumber(const Json& value, const QString& path);
qint64 asInt(const Json& value, const QString& path);
bool asBool(const Json& value, const QString& path);

// Runs `read` on the value at `key`, prefixing the key to the path of any failure inside it.
template <class F>
auto readAt(const Json& object, std::string_view key, F&& read) -> decltype(read(object))
{
    try {
        return read(field(object, key));
    } catch (const FormatException& e) {
        throw e.within(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
}

// Reads every entry of a JSON list with `read`; failures name the index ("[3].name").
template <class T, class F>
QList<T> readList(const Json& array, F&& read)
{
    if (!array.is_array())
        throw FormatException({}, QStringLiteral("expected a list, got %1").arg(typeName(array)));
    QList<T> out;
    out.reserve(qsizetype(array.size()));
    qsizetype index = 0;
    for (const Json& entry : array) {
        try {
            out.append(read(entry));
        } catch (const FormatException& e) {
            throw e.within(QStringLiteral("[%1]").arg(index));
        }
        ++index;
    }
    return out;
}

// A required list of records at `key`.
template <class T, class F>
QList<T> requireList(const Json& object, std::string_view key, F&& read)
{
    return readAt(object, key, [&](const Json& v) {
        if (v.is_null())
            throw FormatException({}, QStringLiteral("is required"));
        return readList<T>(v, read);
    });
}

// An optional list of records at `key`: absent or null gives nullopt.
template <class T, class F>
std::optional<QList<T>> optList(const Json& object, std::string_view key, F&& read)
{
    return readAt(object, key, [&](const Json& v) -> std::optional<QList<T>> {
        if (v.is_null())
            return std::nullopt;
        return readList<T>(v, read);
    });
}

// ---- Writing -------------------------------------------------------------------------------
// A value that is not finite cannot be written (it would turn into null silently): number()
// throws std::domain_error instead.

Json number(double value);
Json number(const std::optional<double>& value);
Json integer(const std::optional<qint64>& value);
Json boolean(const std::optional<bool>& value);
Json text(const std::optional<QString>& value);
Json textList(const QStringList& values);
Json textList(const std::optional<QStringList>& values);
Json date(const std::optional<QDateTime>& value);

// Writes each record with its toJson().
template <class T>
Json list(const QList<T>& records)
{
    Json out = Json::array();
    for (const T& r : records)
        out.push_back(r.toJson());
    return out;
}
template <class T>
Json list(const std::optional<QList<T>>& records)
{
    return records ? list(*records) : Json();
}
template <class T>
Json object(const std::optional<T>& record)
{
    return record ? record->toJson() : Json();
}

} // namespace json
