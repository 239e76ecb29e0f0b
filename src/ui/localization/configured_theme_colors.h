#pragma once

#include "localization/theme_color_table.h"
#include "services/theme_colors.h"

// The colours of the configured theme key (the environment value THEME) for core code.
class ConfiguredThemeColors final : public ThemeColors {
public:
    explicit ConfiguredThemeColors(const QString& themeKey)
        : m_colors(themeColorsFor(themeKey))
    {
    }

    std::optional<QColor> primaryColor() const override
    {
        return m_colors ? std::optional<QColor>(m_colors->primary) : std::nullopt;
    }

private:
    std::optional<ThemeColorTriple> m_colors;
};
