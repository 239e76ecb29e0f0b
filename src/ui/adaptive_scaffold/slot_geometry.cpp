/*
 * Computes where each given slot goes, using numbers only and no widgets. The navigation slots are
 * placed first, and each adds its size to a running margin; the body area is what the four margins
 * leave. That area is then shared by body and secondary body, split by ratio or by the hinge. A
 * slot that is not given stays empty in the result.
 */
#include "adaptive_scaffold/slot_geometry.h"

#include <QString>

#include <algorithm>

namespace {

size_t index(SlotId id)
{
    return static_cast<size_t>(id);
}

// Navigation slots take their own size, loosely bounded by the window.
QSizeF loose(const QSizeF& own, const QSizeF& window)
{
    // A size of (-1, -1), as of a default QSizeF, becomes 0 by 0, and one larger than the window
    // is cut to it.
    return { std::clamp(own.width(), 0.0, window.width()), std::clamp(own.height(), 0.0, window.height()) };
}

} // namespace

QString slotName(SlotId id)
{
    switch (id) {
    case SlotId::primaryNavigation:
        return QStringLiteral("primaryNavigation");
    case SlotId::secondaryNavigation:
        return QStringLiteral("secondaryNavigation");
    case SlotId::topNavigation:
        return QStringLiteral("topNavigation");
    case SlotId::bottomNavigation:
        return QStringLiteral("bottomNavigation");
    case SlotId::body:
        return QStringLiteral("body");
    case SlotId::secondaryBody:
        return QStringLiteral("secondaryBody");
    }
    return {};
}

std::array<std::optional<QRectF>, 6> computeSlotGeometry(const SlotGeometryInput& in)
{
    std::array<std::optional<QRectF>, 6> out;
    const double W = in.window.width();
    const double H = in.window.height();
    // Margins taken so far. Top and bottom navigation come before the side slots because those
    // start below the top margin.
    double left = 0, top = 0, right = 0, bottom = 0;
    const auto given = [&](SlotId id) { return in.given[index(id)]; };

    if (const auto own = given(SlotId::topNavigation)) {
        const QSizeF s = loose(*own, in.window);
        out[index(SlotId::topNavigation)] = QRectF(QPointF(0, 0), s);
        top = s.height();
    }
    if (const auto own = given(SlotId::bottomNavigation)) {
        const QSizeF s = loose(*own, in.window);
        out[index(SlotId::bottomNavigation)] = QRectF(QPointF(0, H - s.height()), s);
        bottom = s.height();
    }
    if (const auto own = given(SlotId::primaryNavigation)) {
        const QSizeF s = loose(*own, in.window);
        // Right to left mirrors the sides: primary navigation takes the right edge, secondary the
        // left.
        if (in.rightToLeft) {
            out[index(SlotId::primaryNavigation)] = QRectF(QPointF(W - s.width(), top), s);
            right = s.width();
        } else {
            out[index(SlotId::primaryNavigation)] = QRectF(QPointF(0, top), s);
            left = s.width();
        }
    }
    if (const auto own = given(SlotId::secondaryNavigation)) {
        const QSizeF s = loose(*own, in.window);
        if (in.rightToLeft) {
            out[index(SlotId::secondaryNavigation)] = QRectF(QPointF(0, top), s);
            left += s.width();
        } else {
            out[index(SlotId::secondaryNavigation)] = QRectF(QPointF(W - s.width(), top), s);
            right += s.width();
        }
    }

    const double w = W - left - right;
    const double h = H - top - bottom;
    const double hingeWidth = in.hinge ? in.hinge->width() : 0.0;
    const bool hasBody = given(SlotId::body).has_value();
    const auto secondaryOwn = given(SlotId::secondaryBody);

    if (hasBody && secondaryOwn) {
        double bodyWidth = 0;
        double secondaryWidth = 0;
        QSizeF secondarySize;
        if (in.secondaryBodyChosen) {
            // The hinge replaces the ratio. With W = 1000, left = 72, right = 0 and a hinge 20
            // wide at 490, first is 418 and second 490, so the slots cover 72 to 490 and 510 to
            // 1000.
            const double first = in.hinge ? in.hinge->left() - left : 0;
            const double second = in.hinge ? W - in.hinge->left() - hingeWidth - right : 0;
            if (!in.rightToLeft) {
                bodyWidth = in.hinge ? first : in.bodyRatio * w;
                secondaryWidth = in.hinge ? second : (1 - in.bodyRatio) * w;
            } else {
                secondaryWidth = in.hinge ? first : (1 - in.bodyRatio) * w;
                bodyWidth = in.hinge ? second : in.bodyRatio * w;
            }
            secondarySize = QSizeF(secondaryWidth, h);
        } else {
            // Nothing is chosen for the secondary body, so the body keeps the full width. The
            // secondary slot still gets its own size and starts at the body's right edge (plus any
            // hinge width), so the two do not overlap.
            bodyWidth = w;
            secondarySize = loose(*secondaryOwn, in.window);
            secondaryWidth = secondarySize.width();
        }
        const QSizeF bodySize(bodyWidth, h);
        // Right to left puts the secondary body on the left, so the body's offset uses
        // secondaryWidth instead of bodyWidth.
        if (in.rightToLeft && in.secondaryBodyChosen) {
            out[index(SlotId::secondaryBody)] = QRectF(QPointF(left, top), secondarySize);
            out[index(SlotId::body)] = QRectF(QPointF(left + secondaryWidth + hingeWidth, top), bodySize);
        } else {
            out[index(SlotId::body)] = QRectF(QPointF(left, top), bodySize);
            out[index(SlotId::secondaryBody)] = QRectF(QPointF(left + bodyWidth + hingeWidth, top), secondarySize);
        }
    } else if (hasBody) {
        // A hinge has no effect when the body is alone.
        out[index(SlotId::body)] = QRectF(left, top, w, h);
    } else if (secondaryOwn) {
        // Not used by this program: a secondary body alone takes the body's place.
        out[index(SlotId::secondaryBody)] = QRectF(left, top, w, h);
    }
    return out;
}
