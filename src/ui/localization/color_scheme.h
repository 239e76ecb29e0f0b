#pragma once

#include <QColor>

// The roles of a theme's colours. Built from a seed colour: the seed's hue runs through the
// containers and the near-white surfaces, the way Material's seeded schemes do.
struct ColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary;
    QColor tertiary, onTertiary;
    QColor error, onError;
    QColor background, onBackground;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor outline;

    bool operator==(const ColorScheme&) const = default;

    static ColorScheme fromSeed(const QColor& seed);
    // Black or white, whichever reads better on `background`.
    static QColor contrastingText(const QColor& background);
    // The contrast ratio of two opaque colours, from 1 (same lightness) to 21 (black on white).
    static double contrastRatio(const QColor& a, const QColor& b);
};
