/*
 * Picks a focus ring colour from the active theme for a given ground and writes it into a style
 * rule.
 */
#include "widgets/primitives/focus_ring_color.h"

#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"

QColor focusRingColor(const QColor& ground)
{
    const AppTheme& theme = theme_applier::activeTheme();
    return focus_ring::pick({ theme.colorScheme.primary, theme.colorScheme.secondary,
                              focus_ring::over(theme.iconColor, ground) },
                            { ground });
}

QString toolButtonFocusRingSheet(const QColor& ground)
{
    // The colour is fixed in the text, so a theme change needs a new sheet.
    return QStringLiteral("QToolButton:focus { border-color: %1; }").arg(focusRingColor(ground).name());
}
