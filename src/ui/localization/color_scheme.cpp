/*
 * Derives a whole colour scheme from one seed by varying its lightness and limiting its
 * saturation, and picks black or white text by relative luminance.
 */
#include "localization/color_scheme.h"

#include <algorithm>
#include <cmath>

namespace {

// A colour of the seed's hue at a lightness `tone` (0..100) and a saturation capped at `maxSat`.
QColor tone(const QColor& seed, int toneValue, double maxSaturation)
{
    const QColor hsl = seed.toHsl();
    // Qt reports a hue of -1 for greys, which fromHslF() does not accept as a fraction, so it
    // becomes 0.
    const double hue = std::max(0.0, double(hsl.hslHueF()));
    // The cap only lowers: with a limit of 0.25, 0.8 becomes 0.25 but 0.1 stays.
    const double saturation = std::min(double(hsl.hslSaturationF()), maxSaturation);
    return QColor::fromHslF(static_cast<float>(hue), static_cast<float>(saturation),
                            static_cast<float>(toneValue / 100.0))
        .toRgb();
}

double luminance(const QColor& c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double ColorScheme::contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger luminance first makes the argument order irrelevant. Black and white give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ColorScheme::contrastingText(const QColor& background)
{
    const double l = luminance(background);
    // White has luminance 1 and black 0. For a background of 0.1 white reaches 7 and black 3, so
    // white is chosen; a tie also goes to white.
    const double againstWhite = 1.05 / (l + 0.05);
    const double againstBlack = (l + 0.05) / 0.05;
    return againstWhite >= againstBlack ? QColor(Qt::white) : QColor(Qt::black);
}

ColorScheme ColorScheme::fromSeed(const QColor& seed)
{
    ColorScheme s;
    s.primary = seed;
    s.onPrimary = contrastingText(seed);
    s.primaryContainer = tone(seed, 90, 1.0);
    s.onPrimaryContainer = tone(seed, 10, 1.0);
    s.secondary = tone(seed, 40, 0.25);
    s.onSecondary = contrastingText(s.secondary);
    const int hue = std::max(0, seed.toHsl().hslHue());
    // The hue moves on by 60 degrees and wraps around, so 330 becomes 30.
    s.tertiary = tone(QColor::fromHsl((hue + 60) % 360, 255, 128), 40, 0.4);
    s.onTertiary = contrastingText(s.tertiary);
    s.error = QColor::fromRgba(0xFFB3261E);
    s.onError = QColor(Qt::white);
    s.background = tone(seed, 99, 0.08);
    s.onBackground = tone(seed, 10, 0.08);
    s.surface = s.background;
    s.onSurface = s.onBackground;
    s.surfaceVariant = tone(seed, 90, 0.16);
    s.onSurfaceVariant = tone(seed, 30, 0.16);
    s.outline = tone(seed, 50, 0.12);
    return s;
}
