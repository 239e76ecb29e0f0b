/*
 * Keeps a list of layout items that it owns and gives each its size hint. doLayout() both measures
 * and places, so heightForWidth() and setGeometry() wrap by the same rules. In vertical mode the
 * items form a single column, without wrapping or alignment.
 */
#include "widgets/primitives/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt() returns null once the list is empty, which ends the loop. Deleting an item does not
    // delete the widget it holds.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // A row can shrink to one item, so the widest item sets the minimum width.
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize FlowLayout::sizeHint() const
{
    if (m_vertical) {
        int height = 0;
        int width = 0;
        for (const QLayoutItem* item : m_items) {
            height += item->sizeHint().height() + (height > 0 ? m_vSpacing : 0);
            width = qMax(width, item->sizeHint().width());
        }
        return { width, height };
    }
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        // The spacing joins in only once there is some width: items of 50 and 70 with a spacing of
        // 10 give 50, then 130.
        width += item->sizeHint().width() + (width > 0 ? m_hSpacing : 0);
        height = qMax(height, item->sizeHint().height());
    }
    return { width, height };
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int FlowLayout::doLayout(const QRect& rect, bool apply) const
{
    if (m_vertical) {
        int y = rect.y();
        for (QLayoutItem* item : m_items) {
            const QSize hint = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(QPoint(rect.x(), y), hint));
            y += hint.height() + m_vSpacing;
        }
        return m_items.isEmpty() ? 0 : y - m_vSpacing - rect.y();
    }
    int y = rect.y();
    int index = 0;
    while (index < m_items.size()) {
        // Gather one row.
        int rowWidth = 0;
        int rowHeight = 0;
        int end = index;
        while (end < m_items.size()) {
            const QSize hint = m_items[end]->sizeHint();
            const int needed = rowWidth + (end > index ? m_hSpacing : 0) + hint.width();
            // The first item of a row is taken even when it is too wide, so each pass moves on. In
            // a width of 100 with spacing 10, items of 40, 40 and 30 need 40, 90 and 130: the
            // third starts a new row.
            if (end > index && needed > rect.width())
                break;
            rowWidth = needed;
            rowHeight = qMax(rowHeight, hint.height());
            ++end;
        }
        if (apply) {
            const int room = qMax(0, rect.width() - rowWidth);
            // Right alignment wins when both flags are set.
            int x = rect.x() + (m_rightAligned ? room : m_centered ? room / 2 : 0);
            for (int i = index; i < end; ++i) {
                const QSize hint = m_items[i]->sizeHint();
                // Items lower than their row are centred vertically in it.
                m_items[i]->setGeometry(QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
                x += hint.width() + m_hSpacing;
            }
        }
        y += rowHeight + m_vSpacing;
        index = end;
    }
    // Takes off the spacing added below the last row.
    return m_items.isEmpty() ? 0 : y - m_vSpacing - rect.y();
}
