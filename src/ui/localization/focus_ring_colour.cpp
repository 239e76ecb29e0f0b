/*
 * Chooses focus ring colours by contrast and draws the rings. Text, icon and covered colours may
 * be translucent, so they are flattened onto what lies beneath before they are measured;
 * candidates are then tried in order of preference. ringOver turns to two lines when no single
 * candidate passes, and ringOnFill uses that outcome to decide whether the fill must give way. A
 * Ring holds plain colours taken from the theme active at the call, so one kept across a theme
 * change shows the old colours.
 */
#include "localization/focus_ring_colour.h"

#include "localization/app_theme.h"
#include "localization/color_scheme.h"
#include "localization/theme_applier.h"
#include "utils/scale.h"

#include <QPainter>

#include <algorithm>

namespace focus_ring {

namespace {

double weakestContrast(const QColor& colour, const QList<QColor>& grounds)
{
    // 21 is the highest possible ratio, so an empty list of grounds counts as fully contrasting.
    double weakest = 21;
    for (const QColor& ground : grounds)
        weakest = std::min(weakest, ColorScheme::contrast(colour, ground));
    return weakest;
}

QList<QColor> lightGrounds(const AppTheme& theme, const QList<QColor>& covered)
{
    QList<QColor> grounds { theme.cardColor, theme.colorScheme.background };
    for (const QColor& colour : covered)
        grounds << over(colour, theme.cardColor);
    return grounds;
}

} // namespace

bool standsOut(const QColor& colour, const QList<QColor>& grounds)
{
    // A little above the limit: antialiasing and rounding to 8 bits must not take it below.
    return weakestContrast(colour, grounds) >= kMinContrast * 1.05;
}

// `under` is taken as opaque: its own alpha is ignored. Black at alpha 0.2 over white gives 0 *
// 0.2 + 1 * 0.8 = 0.8 per channel, which is 204.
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
        if (standsOut(candidate, grounds))
            return candidate;
        const double weakest = weakestContrast(candidate, grounds);
        // The strict comparison keeps the earlier candidate on a tie. With weakest contrasts of
        // 2.0, 3.1 and 2.5 none reaches 3.15, and the second is returned. An empty candidate list
        // gives an invalid colour.
        if (weakest > bestWeakest) {
            bestWeakest = weakest;
            best = candidate;
        }
    }
    return best;
}

QColor onLight(const AppTheme& theme, const QList<QColor>& covered)
{
    const MaterialSwatch& shades = theme.primarySwatch;
    const QColor ink = over(theme.textColor, theme.cardColor);
    // Black last: over a fill of middle darkness only it stands out from the fill and the white alike.
    return pick({ theme.colorScheme.primary, shades.shade(700), shades.shade(800), shades.shade(900), ink,
                    QColor(Qt::black) },
        lightGrounds(theme, covered));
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

int Ring::width() const
{
    // Must match what paint() draws: one line, or two of the same width side by side. The scaled
    // width is multiplied, not the 2, so that rounding cannot make the two differ.
    return Scale::px(2) * (twoTone() ? 2 : 1);
}

Ring ringOver(const QList<QColor>& covered)
{
    const AppTheme& theme = theme_applier::activeTheme();
    const QList<QColor> grounds = lightGrounds(theme, covered);
    const QColor single = onLight(theme, covered);
    // onLight returns its best candidate even when that one fails, so the result has to be tested
    // again here.
    if (standsOut(single, grounds))
        return { single, single };
    // The dark line outside, against the light ground; the light one inside, against the fill.
    const QColor dark = over(theme.textColor, theme.cardColor);
    return { dark, theme.cardColor };
}

FilledRing ringOnFill(const QColor& fill, const QColor& outline)
{
    const QColor ground = theme_applier::activeTheme().cardColor;
    const QColor outlineOnGround = over(outline, ground);
    // The outline is tested both over the fill and over the ground, since it may be translucent. A
    // fully transparent one turns into those two colours and adds no further demand.
    const Ring onEdge = ringOver({ fill, over(outline, fill), outlineOnGround });
    if (!onEdge.twoTone())
        return { onEdge, false };
    return { ringOver({ outlineOnGround }), true };
}

void paint(QPainter& painter, const QRectF& rect, const Ring& ring, double radius)
{
    const int line = Scale::px(2);
    painter.save();
    // Straight edges stay on whole pixels; rounded corners are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, radius > 0);
    painter.setBrush(Qt::NoBrush);
    const auto drawLine = [&](const QColor& colour, double from) {
        QPen pen(colour, line);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // A pen is centred on its path, hence the half line. With a line of 2 the outer path is
        // inset by 1 and covers 0 to 2, the inner by 3 and covers 2 to 4; a radius of 4 shrinks to
        // 3 and 1, which keeps the curves parallel.
        const double inset = from + line / 2.0;
        const QRectF path = rect.adjusted(inset, inset, -inset, -inset);
        if (radius > 0)
            painter.drawRoundedRect(path, std::max(0.0, radius - inset), std::max(0.0, radius - inset));
        else
            painter.drawRect(path);
    };
    drawLine(ring.outer, 0);
    if (ring.twoTone())
        drawLine(ring.inner, line);
    painter.restore();
}

} // namespace focus_ring
