#include "localization/focus_ring_colour.h"

#include "localization/color_scheme.h"
#include "localization/theme_applier.h"

#include <algorithm>

namespace focus_ring {

QColor over(const QColor& colour, const QColor& under)
{
    const double a = colour.alphaF();
    const auto mix = [a](double top, double bottom) { return top * a + bottom * (1.0 - a); };
    return QColor::fromRgbF(float(mix(colour.redF(), under.redF())),
        float(mix(colour.greenF(), under.greenF())), float(mix(colour.blueF(), under.blueF())));
}

QColor pick(const QList<QColor>& candidates, const QList<QColor>& grounds)
{
    QColor best;
    double bestWeakest = 0;
    for (const QColor& candidate : candidates) {
        double weakest = 21;
        for (const QColor& ground : grounds)
            weakest = std::min(weakest, ColorScheme::contrast(candidate, ground));
        // A little above the limit: antialiasing and rounding to 8 bits must not take it below.
        if (weakest >= kMinContrast * 1.05)
            return candidate;
        if (weakest > bestWeakest) {
            bestWeakest = weakest;
            best = candidate;
        }
    }
    return best;
}

QColor onGround(const QColor& ground)
{
    const AppTheme& theme = theme_applier::activeTheme();
    return pick({ theme.colorScheme.primary, theme.colorScheme.secondary, over(theme.iconColor, ground) }, { ground });
}

QString toolButtonSheet(const QColor& ground)
{
    return QStringLiteral("QToolButton:focus { border-color: %1; }").arg(onGround(ground).name());
}

} // namespace focus_ring
