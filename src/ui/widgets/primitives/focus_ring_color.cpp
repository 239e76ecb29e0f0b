#include "widgets/primitives/focus_ring_color.h"

#include "localization/theme_applier.h"

#include <array>

namespace {

constexpr double kMinFocusRingContrast = 3.0;

// `top` (which may be see-through) as it shows over the opaque `ground`.
QColor shownOver(const QColor& top, const QColor& ground)
{
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + ground.redF() * (1 - a),
        top.greenF() * a + ground.greenF() * (1 - a), top.blueF() * a + ground.blueF() * (1 - a));
}

} // namespace

QColor focusRingColor(const QColor& ground)
{
    const AppTheme& theme = theme_applier::activeTheme();
    const std::array<QColor, 3> candidates { theme.colorScheme.primary, theme.colorScheme.secondary,
        shownOver(theme.iconColor, ground) };
    QColor best = candidates.front();
    for (const QColor& candidate : candidates) {
        const double contrast = ColorScheme::contrastRatio(candidate, ground);
        if (contrast >= kMinFocusRingContrast)
            return candidate;
        if (contrast > ColorScheme::contrastRatio(best, ground))
            best = candidate;
    }
    return best;
}

QString toolButtonFocusRingSheet(const QColor& ground)
{
    return QStringLiteral("QToolButton:focus { border-color: %1; }").arg(focusRingColor(ground).name());
}
