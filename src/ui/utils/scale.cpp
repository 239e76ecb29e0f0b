/*
 * Converts logical sizes to screen pixels with one process-wide factor.
 */
#include "utils/scale.h"

#include <cmath>

namespace {
double g_factor = 1.0;
}

double Scale::factor()
{
    return g_factor;
}

void Scale::setFactor(double factor)
{
    // NaN, infinity, zero and negative values leave the previous factor in force.
    if (std::isfinite(factor) && factor > 0)
        g_factor = factor;
}

int Scale::px(double logical)
{
    // Halves round away from zero: 5 at factor 1.5 is 7.5, giving 8.
    return static_cast<int>(std::lround(logical * g_factor));
}

double Scale::exact(double logical)
{
    return logical * g_factor;
}

QSize Scale::size(double width, double height)
{
    return { px(width), px(height) };
}

QMargins Scale::margins(double left, double top, double right, double bottom)
{
    return { px(left), px(top), px(right), px(bottom) };
}
