/*
 * Reads and writes JSON values with strict type checks. The readers by key look the value up with
 * field, which turns an absent key into null, and pass it with the key as path to a reader for
 * bare values. That reader returns the value or throws a FormatException through wrongType or
 * fail. The writers go the other way and turn an absent optional into null, which the optional
 * readers take as absent again.
 */
#include "utils/json.h"

#include "utils/iso_dates.h"
#include "utils/rounding.h"

#include <cmath>
#include <limits>
#include <stdexcept>

// The single definition behind the extern template in the header; without it, units that rely on
// that declaration would not link.
template class nlohmann::basic_json<nlohmann::ordered_map>;

namespace json {

namespace {

const Json& nullValue()
{
    // Static because field returns references: the null for a missing key has to outlive the call.
    static const Json null;
    return null;
}

QString keyText(std::string_view key)
{
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw FormatException(path, reason);
}

[[noreturn]] void wrongType(const QString& path, const char* expected, const Json& value)
{
    // Null also stands for an absent key here, so the message says the value is missing instead of
    // naming a wrong type.
    if (value.is_null())
        fail(path, QStringLiteral("is required"));
    fail(path, QStringLiteral("expected %1, got %2").arg(QLatin1String(expected), typeName(value)));
}

QDateTime asDate(const Json& value, const QString& path, bool allowEpochSeconds)
{
    // Must come before the text check, which would refuse a number. A number with a fraction is
    // not an integer and still fails below.
    if (allowEpochSeconds && value.is_number_integer())
        return isodate::fromEpochSeconds(value.get<qint64>());
    if (!value.is_string())
        wrongType(path, "an ISO 8601 date text", value);
    const QString text = toQString(value.get<std::string>());
    const auto parsed = isodate::parse(text);
    if (!parsed)
        fail(path, QStringLiteral("is not an ISO 8601 date: \"%1\"").arg(text.left(64)));
    return *parsed;
}

QStringList asStringList(const Json& value, const QString& path)
{
    if (!value.is_array())
        wrongType(path, "a list of texts", value);
    QStringList out;
    out.reserve(qsizetype(value.size()));
    qsizetype i = 0;
    for (const Json& entry : value) {
        // The index goes into the path, so a bad third entry of "tags" is reported as "tags[2]". A
        // null entry fails too, as required.
        out.append(asString(entry, path + QStringLiteral("[%1]").arg(i)));
        ++i;
    }
    return out;
}

} // namespace

Json parse(const QByteArray& text)
{
    // With exceptions switched off the library returns a discarded value for bad or empty text,
    // which becomes a FormatException below, so callers need not know the library's own error
    // type.
    Json out = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (out.is_discarded())
        fail({}, QStringLiteral("the text is not JSON"));
    return out;
}

Json parseObject(const QByteArray& text)
{
    Json out = parse(text);
    expectObject(out);
    return out;
}

QByteArray dump(const Json& value, int indent)
{
    // The replace handler puts a substitution character where bytes are not valid UTF-8; the
    // default handler would throw. Letters outside ASCII are written as they are, not as escapes.
    const std::string s = value.dump(indent, ' ', false, Json::error_handler_t::replace);
    return QByteArray(s.data(), qsizetype(s.size()));
}

QString toQString(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string toStd(const QString& s)
{
    return s.toStdString();
}

QString valueText(const Json& value)
{
    // Handled apart from the dump at the end, which would add quotes and escapes to a text. Lists
    // and objects do reach that dump and come out as compact JSON.
    if (value.is_string())
        return toQString(value.get<std::string>());
    if (value.is_null())
        return QStringLiteral("null");
    if (value.is_number_float())
        return rounding::shortestText(value.get<double>());
    return toQString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString typeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::object: return QStringLiteral("an object");
    case Json::value_t::array: return QStringLiteral("a list");
    case Json::value_t::string: return QStringLiteral("a text");
    case Json::value_t::boolean: return QStringLiteral("a truth value");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QStringLiteral("an integer");
    case Json::value_t::number_float: return QStringLiteral("a number with a fraction");
    case Json::value_t::binary: return QStringLiteral("binary data");
    case Json::value_t::discarded: break;
    }
    return QStringLiteral("nothing");
}

const Json& field(const Json& object, std::string_view key)
{
    // A value that is not an object reads as if the key were absent, so requireString on a list
    // reports "is required". Use expectObject first where the difference matters. The returned
    // reference may point into the object, so it must not be kept after the object is changed or
    // destroyed.
    if (!object.is_object())
        return nullValue();
    const auto it = object.find(key);
    return it == object.end() ? nullValue() : *it;
}

const Json& fieldEither(const Json& object, std::string_view a, std::string_view b)
{
    const Json& first = field(object, a);
    return first.is_null() ? field(object, b) : first;
}

bool has(const Json& object, std::string_view key)
{
    return !field(object, key).is_null();
}

void expectObject(const Json& value, const QString& what)
{
    if (!value.is_object())
        fail(what, QStringLiteral("expected an object, got %1").arg(typeName(value)));
}

QString asString(const Json& value, const QString& path)
{
    if (!value.is_string())
        wrongType(path, "a text", value);
    return toQString(value.get<std::string>());
}

double asNumber(const Json& value, const QString& path)
{
    if (!value.is_number())
        wrongType(path, "a number", value);
    // Integers are accepted as well, but a double holds them exactly only up to 2^53.
    return value.get<double>();
}

qint64 asInt(const Json& value, const QString& path)
{
    // The parser stores integers without a minus sign as unsigned, so this is the usual path for
    // parsed text. It has to come first, because is_number_integer is also true for unsigned
    // values and get would then wrap: 9223372036854775808, one above the largest qint64, would
    // turn negative.
    if (value.is_number_unsigned()) {
        if (value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            fail(path, QStringLiteral("integer out of range"));
        return qint64(value.get<quint64>());
    }
    // A number written as 1.0 is a float to the parser and is refused here, though its value is
    // whole.
    if (!value.is_number_integer())
        wrongType(path, "an integer", value);
    return value.get<qint64>();
}

bool asBool(const Json& value, const QString& path)
{
    if (!value.is_boolean())
        wrongType(path, "a truth value", value);
    return value.get<bool>();
}

QString requireString(const Json& object, std::string_view key)
{
    return asString(field(object, key), keyText(key));
}

std::optional<QString> optString(const Json& object, std::string_view key)
{
    const Json& v = field(object, key);
    // Null has to be caught before asString, which would report it as required. The other optional
    // readers follow the same order.
    if (v.is_null())
        return std::nullopt;
    return asString(v, keyText(key));
}

double requireNumber(const Json& object, std::string_view key)
{
    return asNumber(field(object, key), keyText(key));
}

std::optional<double> optNumber(const Json& object, std::string_view key)
{
    const Json& v = field(object, key);
    if (v.is_null())
        return std::nullopt;
    return asNumber(v, keyText(key));
}

qint64 requireInt(const Json& object, std::string_view key)
{
    return asInt(field(object, key), keyText(key));
}

std::optional<qint64> optInt(const Json& object, std::string_view key)
{
    const Json& v = field(object, key);
    if (v.is_null())
        return std::nullopt;
    return asInt(v, keyText(key));
}

bool requireBool(const Json& object, std::string_view key)
{
    return asBool(field(object, key), keyText(key));
}

std::optional<bool> optBool(const Json& object, std::string_view key)
{
    const Json& v = field(object, key);
    if (v.is_null())
        return std::nullopt;
    return asBool(v, keyText(key));
}

QStringList requireStringList(const Json& object, std::string_view key)
{
    return asStringList(field(object, key), keyText(key));
}

std::optional<QStringList> optStringList(const Json& object, std::string_view key)
{
    const Json& v = field(object, key);
    if (v.is_null())
        return std::nullopt;
    return asStringList(v, keyText(key));
}

QDateTime requireDate(const Json& object, std::string_view key, bool allowEpochSeconds)
{
    return asDate(field(object, key), keyText(key), allowEpochSeconds);
}

std::optional<QDateTime> optDate(const Json& object, std::string_view key, bool allowEpochSeconds)
{
    const Json& v = field(object, key);
    if (v.is_null())
        return std::nullopt;
    return asDate(v, keyText(key), allowEpochSeconds);
}

Json number(double value)
{
    // A std::domain_error is not a FormatException, so the handlers in readAt and readList do not
    // catch it.
    if (!std::isfinite(value))
        throw std::domain_error("refusing to write a number that is not finite into JSON");
    return Json(value);
}

Json number(const std::optional<double>& value)
{
    // The null keeps the key in the document when the result is assigned to one, instead of
    // leaving it out. The other writers of optional values do the same.
    return value ? number(*value) : Json();
}

Json integer(const std::optional<qint64>& value)
{
    return value ? Json(*value) : Json();
}

Json boolean(const std::optional<bool>& value)
{
    return value ? Json(*value) : Json();
}

Json text(const std::optional<QString>& value)
{
    return value ? Json(*value) : Json();
}

Json textList(const QStringList& values)
{
    // Starts as an array so that an empty list is written as [] and stays distinct from the null
    // of an absent one.
    Json out = Json::array();
    for (const QString& v : values)
        out.push_back(v);
    return out;
}

Json textList(const std::optional<QStringList>& values)
{
    return values ? textList(*values) : Json();
}

Json date(const std::optional<QDateTime>& value)
{
    return value ? Json(isodate::toText(*value)) : Json();
}

} // namespace json
