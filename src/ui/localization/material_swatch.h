#pragma once

#include <QColor>

#include <array>

// A colour with ten shades keyed 50, 100, 200 ... 900; its own value is shade 500.
class MaterialSwatch {
public:
    static constexpr std::array<int, 10> kShadeKeys { 50, 100, 200, 300, 400, 500, 600, 700, 800, 900 };

    MaterialSwatch() = default;
    MaterialSwatch(QColor value, std::array<QColor, 10> shades);

    QColor value() const { return m_value; }
    // The shade of one of kShadeKeys; an invalid colour for any other key.
    QColor shade(int key) const;

    bool operator==(const MaterialSwatch&) const = default;

private:
    QColor m_value;
    std::array<QColor, 10> m_shades;
};

// Lightens every channel of `color` towards 255 by `factor` (0..1); the result is opaque.
QColor tintColor(const QColor& color, double factor);
// Darkens every channel of `color` towards 0 by `factor` (0..1); the result is opaque.
QColor shadeColor(const QColor& color, double factor);
// The swatch of `color`: tints for 50..400, the colour itself for 500, shades for 600..900.
MaterialSwatch generateMaterialColor(const QColor& color);
