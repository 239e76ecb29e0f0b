/*
 * Builds one focusable option out of labels and exposes its title, state and press action to
 * accessibility; mouse and key input is handled by the event filter SelectDialog installs.
 */
#include "widgets/select_row.h"

#include "widgets/primitives/checkable_row_accessible.h"

#include <QLabel>
#include <QVBoxLayout>

SelectRow::SelectRow(const SelectItem& item, bool chosen, QWidget* parent)
    : QFrame(parent)
    , m_title(titleOf(item))
    , m_chosen(chosen)
{
    checkable_row_accessible::expose("SelectRow",
        { QAccessible::RadioButton,
            [](const QWidget* row) { return static_cast<const SelectRow*>(row)->title(); },
            [](const QWidget* row) { return static_cast<const SelectRow*>(row)->isChosen(); },
            [](QWidget* row) { Q_EMIT static_cast<SelectRow*>(row)->pressed(); } });
    setObjectName(QStringLiteral("selectRow"));
    // The dialog's style sheet matches this property to draw the outline, and the dialog reads it
    // to find the row that gets the focus first.
    setProperty("selected", chosen);
    setCursor(Qt::PointingHandCursor);
    // Up and Down move between the rows, Enter or Space chooses.
    setFocusPolicy(Qt::StrongFocus);
    auto* lines = new QVBoxLayout(this);
    lines->addWidget(new QLabel(m_title));
    // Without a text the row has neither a second line nor an accessible description.
    if (item.text) {
        auto* subtitle = new QLabel(*item.text);
        subtitle->setObjectName(QStringLiteral("selectRowSubtitle"));
        lines->addWidget(subtitle);
        setAccessibleDescription(*item.text);
    }
}

QString SelectRow::titleOf(const SelectItem& item)
{
    return item.key.isEmpty() ? QStringLiteral("Izaberi") : item.key;
}
