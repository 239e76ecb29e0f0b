#pragma once

#include <QString>

#include <optional>

// Number formats of every screen: a point between thousands, a comma before the decimals and the
// minus sign "−" (U+2212), whatever the interface language. Values are rounded to the shown
// decimals on their exact binary value, an exact tie going away from zero.

// "#,##0.00": 1234.567 -> "1.234,57"; absent -> "0,00".
QString getDoubleInPriceFormat(std::optional<double> value);
// "#,##0.000": 2.5 -> "2,500".
QString getDoubleInQuantityFormat(std::optional<double> value);
// "#,##0.###": 2.5 -> "2,5", 3 -> "3".
QString getDoubleInQuantityNoDecimalsFormat(std::optional<double> value);
// "##0.##" and "%": 12.5 -> "12,5%", 1234 -> "1234%".
QString getDoubleInPercentFormat(double value);

// Keypad entry: the typed digits read as hundredths (price) or thousandths (quantity), with every
// "." and "," removed first: "1.234,5" -> "123,45". Absent when the rest is not a finite number.
// A number written with 2 (price) or 3 (quantity) fixed decimals is such a digit text.
std::optional<QString> getPriceInFormat(const QString& digits);
std::optional<QString> getQuantityInFormat(const QString& digits);

// A formatted number back to one that a decimal reader takes: "1.234,56" -> "1234.56". The minus
// sign "−" passes through unchanged.
QString backToDouble(const QString& text);

// The value of a decimal text ("12.5", "-3"); absent when it is not a finite number ("inf", "nan",
// letters, the empty text). Blanks around the number are allowed.
std::optional<double> readFiniteNumber(const QString& text);
