/*
 * Measures the slots' contents and places them as child widgets. setSlot creates, updates or
 * deletes a slot; build() then lets each slot choose its content, and place() collects sizes,
 * passes them to computeSlotGeometry and applies the resulting rectangles. The exact geometry is
 * kept in m_geometry, while the widgets get whole pixels. A new ratio or hinge takes effect at the
 * next build.
 */
#include "adaptive_scaffold/adaptive_layout.h"

#include <QResizeEvent>

#include <cmath>

namespace {

bool isNavigation(SlotId id)
{
    return id != SlotId::body && id != SlotId::secondaryBody;
}

// A navigation slot's own size: its content's hint, the whole window along expanding directions.
QSizeF ownSize(const SlotLayout* slot, const QSizeF& window)
{
    QSizeF size = slot->sizeHint();
    if (const QWidget* content = slot->content()) {
        const QSizePolicy policy = content->sizePolicy();
        if (policy.horizontalPolicy() & QSizePolicy::ExpandFlag)
            size.setWidth(window.width());
        if (policy.verticalPolicy() & QSizePolicy::ExpandFlag)
            size.setHeight(window.height());
    }
    // A missing size hint is (-1, -1) in Qt; it becomes 0 here.
    return size.expandedTo(QSizeF(0, 0));
}

// Whole pixels by rounding each edge, so that neighbouring slots stay adjacent.
QRect pixelRect(const QRectF& r)
{
    // Rounding widths instead could leave gaps: slots at 0 to 33.5 and 33.5 to 67 share the edge
    // 34 and become 34 and 33 wide.
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    const int right = static_cast<int>(std::lround(r.right()));
    const int bottom = static_cast<int>(std::lround(r.bottom()));
    return { left, top, right - left, bottom - top };
}

} // namespace

AdaptiveLayout::AdaptiveLayout(QWidget* parent)
    : QWidget(parent)
{
}

void AdaptiveLayout::setSlot(SlotId id, std::optional<SlotLayoutSpec> spec)
{
    SlotLayout*& slot = m_slots[static_cast<size_t>(id)];
    if (!spec) {
        delete slot;
        slot = nullptr;
        return;
    }
    if (!slot) {
        slot = new SlotLayout(spec->key, this);
        slot->setObjectName(slotName(id));
        slot->show();
    }
    slot->setKey(spec->key);
    slot->setMap(std::move(spec->map));
}

void AdaptiveLayout::build()
{
    // Rebuilding comes before placing, because place() reads size hints and hasChosenBuilder from
    // the slots.
    for (SlotId id : kSlotOrder) {
        if (SlotLayout* slot = slotLayout(id))
            slot->rebuild();
    }
    place();
}

void AdaptiveLayout::place()
{
    SlotGeometryInput input;
    input.window = size();
    input.bodyRatio = m_bodyRatio;
    input.rightToLeft = layoutDirection() == Qt::RightToLeft;
    input.hinge = m_hinge;
    for (SlotId id : kSlotOrder) {
        const SlotLayout* slot = slotLayout(id);
        if (!slot)
            continue;
        // The body's size is never read; the empty QSizeF only marks the slot as given.
        input.given[static_cast<size_t>(id)] = isNavigation(id) || id == SlotId::secondaryBody
            ? ownSize(slot, input.window)
            : QSizeF();
    }
    if (const SlotLayout* secondary = slotLayout(SlotId::secondaryBody))
        input.secondaryBodyChosen = secondary->hasChosenBuilder();

    m_geometry = computeSlotGeometry(input);
    for (SlotId id : kSlotOrder) {
        SlotLayout* slot = slotLayout(id);
        if (slot && m_geometry[static_cast<size_t>(id)])
            slot->setGeometry(pixelRect(*m_geometry[static_cast<size_t>(id)]));
    }
}

// A new width can cross a breakpoint, so contents are chosen again, not just moved.
void AdaptiveLayout::resizeEvent(QResizeEvent*)
{
    build();
}
