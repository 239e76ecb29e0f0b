#pragma once

#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

// The six slots of the adaptive layout, in the fixed order in which they are collected.
enum class SlotId { primaryNavigation, secondaryNavigation, topNavigation, bottomNavigation, body, secondaryBody };

inline constexpr std::array<SlotId, 6> kSlotOrder { SlotId::primaryNavigation, SlotId::secondaryNavigation,
                                                    SlotId::topNavigation,     SlotId::bottomNavigation,
                                                    SlotId::body,              SlotId::secondaryBody };

QString slotName(SlotId id);

// What the placement needs to know of the slots: which are given, their own sizes (for the
// navigation slots and a secondary body without chosen content), and the window.
struct SlotGeometryInput {
    QSizeF window;
    std::array<std::optional<QSizeF>, 6> given; // own size of each given slot, indexed by SlotId
    bool secondaryBodyChosen = false; // the secondary body's chosen config has a builder
    double bodyRatio = 0.5;
    bool rightToLeft = false;
    std::optional<QRectF> hinge;
};

// Places the slots: navigation around the edges, the body in what remains, and a chosen secondary
// body beside it at `bodyRatio` (or split at the hinge). Slots that are not given get no rect.
std::array<std::optional<QRectF>, 6> computeSlotGeometry(const SlotGeometryInput& input);
