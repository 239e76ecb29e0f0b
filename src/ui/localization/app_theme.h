#pragma once

#include "localization/color_scheme.h"
#include "localization/material_swatch.h"
#include "localization/theme_color_table.h"

#include <QMap>
#include <QString>

#include <optional>

// A complete theme: everything the palette, the style sheet and the custom widgets draw with.
struct AppTheme {
    MaterialSwatch primarySwatch;
    ColorScheme colorScheme;
    QColor raisedButtonBackground;
    QColor raisedButtonText;
    // Switch track, check mark and radio fill while selected.
    QColor toggleSelected;
    QColor iconColor;
    QColor disabledColor;
    QColor textColor;
    QColor secondaryTextColor;
    QColor dividerColor;
    QColor cardColor;

    bool operator==(const AppTheme&) const = default;
};

// The theme of a colour triple; with none, the prebuilt "orange" theme.
AppTheme getTheme(const std::optional<ThemeColorTriple>& colors);

// The two prebuilt themes, "orange" and "blue": their raised buttons write in the secondary colour.
const QMap<QString, AppTheme>& appThemesData();
