#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

#include <optional>

class QWidget;

// The small circle at the corner of a navigation icon: a count ("7", "10+", "9+") or a bare dot.
struct NavigationBadge {
    QString text;
    QColor color;
    int fontSize = 11; // logical pixels, for a glyph 24 high

    bool operator==(const NavigationBadge&) const = default;
};

// Where a badged icon draws, inside the square it is given: the glyph, a little smaller than the
// square and off its top-right corner, and the badge over that corner, mostly outside the glyph.
struct BadgeGeometry {
    QRectF glyph;
    std::optional<QRectF> badge;
};

// The glyph's share of the icon square: a button that wants a glyph of g pixels asks for an icon of
// g / kBadgedGlyphShare.
inline constexpr double kBadgedGlyphShare = 0.7;
// The icon square of a navigation item: a glyph of 24 with room for its badge.
inline constexpr double kBadgedIconSide = 34;

BadgeGeometry badgeGeometry(const QRectF& iconRect, const std::optional<NavigationBadge>& badge);

// A navigation icon drawn by name in `color`, with `badge` at its top-right corner when given.
// The icon paints itself at whatever size the button asks for, so the badge stays crisp.
QIcon badgedIcon(const QString& iconName, const QColor& color, const std::optional<NavigationBadge>& badge);

// Records on `button` where its icon's glyph and badge are (properties "badgeIconRect" and
// "badgeRect", in the icon square's coordinates; none without a badge), so that the layout checks
// can see them.
void publishBadge(QWidget* button, const std::optional<NavigationBadge>& badge, const QSize& iconSize);
