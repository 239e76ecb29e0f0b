/*
 * Derives a ten-shade swatch from one colour by moving each channel towards 255 or 0. Channels are
 * first turned into whole numbers, so the arithmetic and its rounding work on 0 to 255. The shades
 * are stored by position, which ties the order in generateMaterialColor to kShadeKeys.
 */
#include "localization/material_swatch.h"

#include <algorithm>
#include <cmath>

namespace {

// Channels as whole numbers 0..255, rounded from the channel's fraction.
int channel(double fraction)
{
    return std::clamp(static_cast<int>(std::round(fraction * 255.0)), 0, 255);
}

template <typename Fn>
QColor mapChannels(const QColor& color, Fn fn)
{
    const auto apply = [&](double fraction) { return std::clamp(fn(channel(fraction)), 0, 255); };
    return QColor(apply(color.redF()), apply(color.greenF()), apply(color.blueF()), 255);
}

// std::round rounds halves away from zero, as the colour rules require.
int roundToInt(double value)
{
    return static_cast<int>(std::round(value));
}

} // namespace

MaterialSwatch::MaterialSwatch(QColor value, std::array<QColor, 10> shades)
    : m_value(value)
    , m_shades(shades)
{
}

QColor MaterialSwatch::shade(int key) const
{
    // The key's position in kShadeKeys is the index into m_shades.
    const auto it = std::find(kShadeKeys.begin(), kShadeKeys.end(), key);
    if (it == kShadeKeys.end())
        return {};
    return m_shades.at(static_cast<size_t>(it - kShadeKeys.begin()));
}

QColor tintColor(const QColor& color, double factor)
{
    // The factor is the share of the remaining distance to 255: a channel of 55 at 0.6 becomes 55
    // + 200 * 0.6 = 175.
    return mapChannels(color, [factor](int v) { return roundToInt(v + (255 - v) * factor); });
}

QColor shadeColor(const QColor& color, double factor)
{
    // The amount taken off is rounded, not the result: 5 at 0.1 loses 0.5, rounded to 1, and gives
    // 4, where rounding 4.5 would give 5.
    return mapChannels(color, [factor](int v) { return v - roundToInt(v * factor); });
}

MaterialSwatch generateMaterialColor(const QColor& color)
{
    // Listed in the order of kShadeKeys, 50 to 900. Shade 500 is the colour unchanged, so it alone
    // keeps a translucent alpha.
    return MaterialSwatch(color,
                          {
                              tintColor(color, 0.9),
                              tintColor(color, 0.8),
                              tintColor(color, 0.6),
                              tintColor(color, 0.4),
                              tintColor(color, 0.2),
                              color,
                              shadeColor(color, 0.1),
                              shadeColor(color, 0.2),
                              shadeColor(color, 0.3),
                              shadeColor(color, 0.4),
                          });
}
