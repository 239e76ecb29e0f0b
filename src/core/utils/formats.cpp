/*
 * Turns numbers into display text, and typed digit strings into the same kind of text. Each public
 * formatter picks one of the four patterns and hands over to format(), which rounds once, splits
 * the result at the point and rebuilds it with its own separators. Keypad entry takes the same
 * road after its number has been parsed and divided. Nothing here changes shared state, so calls
 * may come in any order.
 */
#include "utils/formats.h"

#include <algorithm>
#include <cmath>

namespace {

const QChar kMinus(0x2212);
const QChar kGroup(u'.');
const QChar kDecimal(u',');

struct Pattern {
    int maxDecimals;
    bool fixedDecimals; // all decimals written, or trailing zeros left out
    bool grouping; // thousands grouped by three
};

constexpr Pattern kPrice { 2, true, true }; // "#,##0.00"
constexpr Pattern kQuantity { 3, true, true }; // "#,##0.000"
constexpr Pattern kQuantityNoZeros { 3, false, true }; // "#,##0.###"
constexpr Pattern kPercent { 2, false, false }; // "##0.##"

// Expects bare digits, without sign or decimals. A point goes before a digit when the count of
// digits from it to the end is a multiple of three: "1234567" gets one at i = 1 (6 left) and at i
// = 4 (3 left), giving "1.234.567".
QString grouped(const QString& digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(kGroup);
        out.append(digits[i]);
    }
    return out;
}

QString format(double value, Pattern pattern)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QString(kMinus) + QChar(0x221E) : QString(QChar(0x221E));

    // QString::number rounds the exact binary value with ties away from zero.
    QString text = QString::number(std::fabs(value), 'f', pattern.maxDecimals);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    QString decimals = point < 0 ? QString() : text.mid(point + 1);
    if (!pattern.fixedDecimals) {
        // "500" shrinks to "5" and "000" to nothing, in which case the comma is left out below as
        // well.
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
    }

    QString out = pattern.grouping ? grouped(whole) : whole;
    if (!decimals.isEmpty())
        out += kDecimal + decimals;
    // A value that rounds to zero is shown without a sign ("0,00", not "−0,00").
    const bool roundsToZero
        = std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (value < 0 && !roundsToZero)
        out.prepend(kMinus);
    return out;
}

std::optional<QString> digitsInFormat(const QString& digits, double divisor, Pattern pattern)
{
    QString rest = digits;
    rest.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    const std::optional<double> number = readFiniteNumber(rest);
    if (!number)
        return std::nullopt;
    return format(*number / divisor, pattern);
}

} // namespace

QString getDoubleInPriceFormat(std::optional<double> value)
{
    return format(value.value_or(0.0), kPrice);
}

QString getDoubleInQuantityFormat(std::optional<double> value)
{
    return format(value.value_or(0.0), kQuantity);
}

QString getDoubleInQuantityNoDecimalsFormat(std::optional<double> value)
{
    return format(value.value_or(0.0), kQuantityNoZeros);
}

QString getDoubleInPercentFormat(double value)
{
    return format(value, kPercent) + QLatin1Char('%');
}

std::optional<QString> getPriceInFormat(const QString& digits)
{
    return digitsInFormat(digits, 100.0, kPrice);
}

std::optional<QString> getQuantityInFormat(const QString& digits)
{
    return digitsInFormat(digits, 1000.0, kQuantity);
}

QString backToDouble(const QString& text)
{
    QString out = text;
    // The order matters: the grouping points must go before the comma becomes a point. The other
    // way round, "1.234,56" would lose its decimal point too and read as 123456.
    out.remove(kGroup);
    out.replace(kDecimal, QLatin1Char('.'));
    return out;
}

std::optional<double> readFiniteNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
