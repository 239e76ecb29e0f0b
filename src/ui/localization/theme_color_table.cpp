/*
 * Maps theme keys to their three colours and finds a key by walking the table from the top. The
 * table is built on the first call and lives until the program ends, so the reference handed out
 * stays valid, while a lookup returns its own copy of the colours.
 */
#include "localization/theme_color_table.h"

namespace {

// The top byte is alpha, which fromRgba keeps: 0xFFE75200 becomes opaque red 231, green 82, blue
// 0.
ThemeColorTriple triple(QRgb primary, QRgb secondary, QRgb tertiary)
{
    return { QColor::fromRgba(primary), QColor::fromRgba(secondary), QColor::fromRgba(tertiary) };
}

} // namespace

const std::vector<std::pair<QString, ThemeColorTriple>>& themeColorTable()
{
    static const std::vector<std::pair<QString, ThemeColorTriple>> table {
        { QStringLiteral("orange"), triple(0xFFE75200, 0xFFFFFFFF, 0xFFFFAB40) },
        { QStringLiteral("blue"), triple(0xFF00AEEE, 0xFFFFFFFF, 0xFF005475) },
        { QStringLiteral("red"), triple(0xFFF44336, 0xFFFFFFFF, 0xFF9E9E9E) },
        { QStringLiteral("purple"), triple(0xFF9C27B0, 0xFFFFFFFF, 0xFF9E9E9E) },
        { QStringLiteral("pink"), triple(0xFFE91E63, 0xFFFFFFFF, 0xFFFF9800) },
        { QStringLiteral("green"), triple(0xFF4CAF50, 0xFFFFFFFF, 0xFF607D8B) },
        { QStringLiteral("deepPurple"), triple(0xFF673AB7, 0xFFFFFFFF, 0xFF607D8B) },
        { QStringLiteral("darkBlue"), triple(0xFF362787, 0xFFFFFFFF, 0xFF607D8B) },
        { QStringLiteral("vey"), triple(0xFFB4FF00, 0xFFFFFFFF, 0xFF002340) },
        { QStringLiteral("kirna"), triple(0xFF00529C, 0xFFFFFFFF, 0xFF808080) },
        { QStringLiteral("dovrel"), triple(0xFFBA3A26, 0xFFFFFFFF, 0xFF333333) },
    };
    return table;
}

std::optional<ThemeColorTriple> themeColorsFor(const QString& key)
{
    for (const auto& [name, colors] : themeColorTable()) {
        // Keys match exactly, case included: "deepPurple" is found, "deeppurple" gives nullopt.
        if (name == key)
            return colors;
    }
    return std::nullopt;
}
