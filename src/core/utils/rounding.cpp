#include "utils/rounding.h"

#include <QLocale>

#include <cmath>

namespace rounding {

double roundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // Qt formats from the exact binary value and rounds a tie away from zero, unlike printf
    // (ties to even) or round(x * 100) / 100 (which sees 2.675 * 100 as 267.5).
    const double r = QString::number(value, 'f', decimals).toDouble();
    return r == 0.0 ? 0.0 : r; // no "-0.00" downstream
}

QString shortestText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e21);
    QString out = QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    if (plain && !out.contains(QLatin1Char('.')))
        out += QStringLiteral(".0");
    return out;
}

} // namespace rounding
