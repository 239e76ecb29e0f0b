/*
 * Builds nine colours on each call, four from the active theme and five fixed, so a later call
 * follows a changed theme.
 */
#include "widgets/articles/catalogue_swatches.h"

#include "localization/theme_applier.h"

QList<QColor> catalogueSwatchColors()
{
    const AppTheme& theme = theme_applier::activeTheme();
    const ColorScheme& scheme = theme.colorScheme;
    const QColor dark = theme.primarySwatch.shade(700);
    // An invalid dark shade is replaced by the primary colour, which then appears twice.
    return { scheme.primary, dark.isValid() ? dark : scheme.primary,
        scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary, scheme.onPrimary,
        QColor::fromRgba(0xFF2196F3), QColor::fromRgba(0xFF4CAF50), QColor::fromRgba(0xFFFFEB3B),
        QColor::fromRgba(0xFFF44336), QColor::fromRgba(0xFF9C27B0) };
}
