#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QPainter;
class QRectF;
struct AppTheme;

// The colour of a keyboard focus ring. A ring must stand at least 3:1 (WCAG contrast) apart from
// every colour it is drawn over or beside: the ground around the control and, on a filled
// control, the fill its inner edge meets.
namespace focus_ring {

inline constexpr double kMinContrast = 3.0;

// Whether `colour` stands 3:1 apart from every one of `grounds`, with a little to spare.
bool standsOut(const QColor& colour, const QList<QColor>& grounds);

// The opaque colour that `colour` shows when painted over `under`.
QColor over(const QColor& colour, const QColor& under);

// The first of `candidates` that stands 3:1 apart from every one of `grounds`. When none does,
// the one whose weakest contrast is the strongest.
QColor pick(const QList<QColor>& candidates, const QList<QColor>& grounds);

// The ring on the light grounds of `theme` (its cards and its window) over a control whose own
// pixels under the ring show `covered` as well (an outline, a fill): the primary colour, else its
// darker shades, else the text colour, else black, whichever first stands 3:1 apart from them all.
QColor onLight(const AppTheme& theme, const QList<QColor>& covered = {});

// The ring on a screen painted in a colour of its own (`ground`), in the active theme: its primary
// colour, else its secondary, else the icon colour as it shows on that ground.
QColor onGround(const QColor& ground);

// A style sheet for such a screen: its tool buttons ring in onGround(`ground`).
QString toolButtonSheet(const QColor& ground);

// A ring that a widget or a list row paints itself. Where no one colour stands 3:1 apart from
// everything the ring covers and the ground (a fill of middle lightness on a white card), it is
// two lines side by side: a dark one and a light one, so that one of them always stands out.
struct Ring {
    QColor outer;
    QColor inner; // the same as `outer` for a ring of one colour

    bool twoTone() const { return outer != inner; }
    // How far the ring reaches in from the rectangle it is painted in.
    int width() const;
};

// The ring of the active theme over pixels that show `covered` (a row's fill, its divider) on the
// theme's light grounds.
Ring ringOver(const QList<QColor>& covered = {});

// The ring of a control that paints itself filled with `fill`, its edge drawn in `outline` (none
// when transparent), on the theme's light ground. Where one colour stands out from the fill, the
// outline and the ground, the ring lies over the fill's edge. Where none does (a dark fill), the
// fill keeps clear of the ring's band at all times, so that the ring lies on the ground and the
// outline's outer half alone: `clearFill` says so.
struct FilledRing {
    Ring ring;
    bool clearFill = false;
};
FilledRing ringOnFill(const QColor& fill, const QColor& outline = Qt::transparent);

// Paints `ring` just inside `rect`: lines 2 pixels wide (scaled), the outer one along the edge;
// with corners of `radius` when that is above 0 (a rounded button).
void paint(QPainter& painter, const QRectF& rect, const Ring& ring, double radius = 0);

} // namespace focus_ring
