/*
 * Turns a triple of colours into a complete theme. Both the prebuilt themes and those made on
 * request go through buildTheme() and differ only in the colour passed for the raised buttons'
 * text.
 */
#include "localization/app_theme.h"

namespace {

AppTheme buildTheme(const ThemeColorTriple& colors, const QColor& raisedButtonText)
{
    AppTheme theme;
    theme.primarySwatch = generateMaterialColor(colors.primary);
    theme.colorScheme = ColorScheme::fromSeed(colors.primary);
    // The seed has already filled in a secondary and a tertiary colour, so the triple's own must
    // be set after it. Their text colours are computed again to keep contrast with the replaced
    // backgrounds.
    theme.colorScheme.secondary = colors.secondary;
    theme.colorScheme.onSecondary = ColorScheme::contrastingText(colors.secondary);
    theme.colorScheme.tertiary = colors.tertiary;
    theme.colorScheme.onTertiary = ColorScheme::contrastingText(colors.tertiary);
    theme.raisedButtonBackground = colors.primary;
    theme.raisedButtonText = raisedButtonText;
    theme.toggleSelected = colors.primary;
    // The light defaults of the second version of Material Design.
    theme.iconColor = QColor(0, 0, 0, 0xDD);
    theme.disabledColor = QColor(0, 0, 0, 0x61);
    theme.textColor = QColor(0, 0, 0, 0xDD);
    theme.secondaryTextColor = QColor(0, 0, 0, 0x99);
    theme.dividerColor = QColor(0, 0, 0, 0x1F);
    theme.cardColor = QColor(Qt::white);
    return theme;
}

} // namespace

const QMap<QString, AppTheme>& appThemesData()
{
    static const QMap<QString, AppTheme> themes = [] {
        QMap<QString, AppTheme> map;
        for (const QString& key : { QStringLiteral("orange"), QStringLiteral("blue") }) {
            // Dereferenced unchecked: both keys must be present in the colour table.
            const ThemeColorTriple colors = *themeColorsFor(key);
            map.insert(key, buildTheme(colors, colors.secondary));
        }
        return map;
    }();
    return themes;
}

AppTheme getTheme(const std::optional<ThemeColorTriple>& colors)
{
    if (!colors)
        return appThemesData().value(QStringLiteral("orange"));
    // Button text takes the tertiary colour here, unlike the prebuilt themes.
    return buildTheme(*colors, colors->tertiary);
}
