#pragma once

#include <QString>

// Money and quantity arithmetic on doubles, by one rule: the exact binary value is rounded and an
// exact tie goes away from zero (0.125 -> 0.13; 2.675, held just below, -> 2.67).
namespace rounding {

double roundTo(double value, int decimals);
inline double money(double value) { return roundTo(value, 2); }
inline double quantity(double value) { return roundTo(value, 3); }

// The shortest decimal text that reads back as the same double, with ".0" on whole numbers:
// 20 -> "20.0", 8.5 -> "8.5".
QString shortestText(double value);

} // namespace rounding
