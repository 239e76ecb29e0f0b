#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The colour of a keyboard focus ring. A ring must stand at least 3:1 (WCAG contrast) apart from
// every colour it is drawn over or beside: the ground around the control and, on a filled
// control, the fill its inner edge meets.
namespace focus_ring {

inline constexpr double kMinContrast = 3.0;

// The opaque colour that `colour` shows when painted over `under`.
QColor over(const QColor& colour, const QColor& under);

// The first of `candidates` that stands 3:1 apart from every one of `grounds`. When none does,
// the one whose weakest contrast is the strongest.
QColor pick(const QList<QColor>& candidates, const QList<QColor>& grounds);

// The ring on a screen painted in a colour of its own (`ground`), in the active theme: its primary
// colour, else its secondary, else the icon colour as it shows on that ground.
QColor onGround(const QColor& ground);

// A style sheet for such a screen: its tool buttons ring in onGround(`ground`).
QString toolButtonSheet(const QColor& ground);

} // namespace focus_ring
