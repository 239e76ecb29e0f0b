#pragma once

#include "adaptive_scaffold/slot_geometry.h"
#include "adaptive_scaffold/slot_layout.h"

#include <QWidget>

#include <array>
#include <optional>

// What an owner gives for one slot on each build: the breakpoint map and the slot's own key.
struct SlotLayoutSpec {
    SlotMap map;
    QString key;
};

// Arranges a screen in six slots: navigation at the edges, the body in what remains and, beside
// it, a secondary body at a fixed share of the width. The owner hands over the slots anew on each
// build; contents with unchanged keys keep their state.
class AdaptiveLayout : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveLayout(QWidget* parent = nullptr);

    // Sets the slots for the next build; a slot that is not given has no child at all.
    void setSlot(SlotId id, std::optional<SlotLayoutSpec> spec);
    void setBodyRatio(double ratio) { m_bodyRatio = ratio; }
    double bodyRatio() const { return m_bodyRatio; }
    // A display hinge or fold that the secondary body must not straddle (none on ordinary screens).
    void setHinge(std::optional<QRectF> hinge) { m_hinge = hinge; }

    // Picks every slot's content for the current width and places the slots.
    void build();

    SlotLayout* slotLayout(SlotId id) const { return m_slots[static_cast<size_t>(id)]; }
    // Where the last layout put each slot (before rounding to whole pixels).
    std::optional<QRectF> slotGeometry(SlotId id) const { return m_geometry[static_cast<size_t>(id)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::array<SlotLayout*, 6> m_slots {};
    std::array<std::optional<QRectF>, 6> m_geometry;
    double m_bodyRatio = 0.5;
    std::optional<QRectF> m_hinge;
};
