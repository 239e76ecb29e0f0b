#pragma once

#include <QColor>
#include <QList>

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

} // namespace focus_ring
