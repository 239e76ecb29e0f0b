#pragma once

// The three forms of an enumeration value: its name ("Advance"), its full text
// ("InvoiceType.Advance", which screens and settings store and compare) and, where the
// enumeration has one, its fiscal code (provided next to each enumeration).
//
// An enumeration opts in by specialising EnumNames:
//   template <> struct EnumNames<InvoiceType> {
//       static constexpr std::string_view type = "InvoiceType";
//       static constexpr std::array values = {std::pair{InvoiceType::Normal, std::string_view("Normal")}, ...};
//   };
// `values` lists every value in declaration order.

#include "utils/json.h"

#include <QString>

#include <optional>
#include <string_view>

template <class E>
struct EnumNames;

template <class E>
QString toShortString(E value)
{
    for (const auto& [v, name] : EnumNames<E>::values) {
        if (v == value)
            return QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    return {};
}

template <class E>
QString toFullString(E value)
{
    const std::string_view type = EnumNames<E>::type;
    return QString::fromLatin1(type.data(), qsizetype(type.size())) + QLatin1Char('.') + toShortString(value);
}

// The first value, in declaration order, whose full text equals `fullText`.
template <class E>
std::optional<E> enumFromFullText(const QString& fullText, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (const auto& [v, name] : EnumNames<E>::values) {
        if (toFullString(v).compare(fullText, cs) == 0)
            return v;
    }
    return std::nullopt;
}

template <class E>
std::optional<E> enumFromName(const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (const auto& [v, n] : EnumNames<E>::values) {
        if (QString::fromLatin1(n.data(), qsizetype(n.size())).compare(name, cs) == 0)
            return v;
    }
    return std::nullopt;
}

// Reads a JSON value as the middleware writes enumerations: the enumeration's name, a point and
// the value's text form (null gives "null") is compared with each full text; no match gives
// `fallback`. A fiscal code given as a number therefore never matches.
template <class E>
E enumFromJson(const Json& value, E fallback, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    const std::string_view type = EnumNames<E>::type;
    const QString full = QString::fromLatin1(type.data(), qsizetype(type.size())) + QLatin1Char('.')
        + json::valueText(value);
    return enumFromFullText<E>(full, cs).value_or(fallback);
}
