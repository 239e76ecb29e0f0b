/*
 * Shows one check box per entry and keeps the state in the entries' maps, not in the boxes. A
 * click runs toggle(), which flips isChecked in the map, sets the box to match and then calls the
 * callback. Boxes and entries share their index, which stays valid because both lists are filled
 * once, in the constructor.
 */
#include "widgets/checkbox_list.h"

#include "widgets/primitives/flow_layout.h"

#include <QCheckBox>
#include <QVBoxLayout>

CheckboxList::CheckboxList(QList<CheckboxEntry> items, std::function<void(const QList<CheckboxEntry>&)> onChanged,
                           Qt::Orientation direction, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("checkboxList"));
    auto* wrap = new QWidget;
    auto* flow = new FlowLayout(wrap, 10, 4);
    flow->setVertical(direction == Qt::Vertical);
    for (int i = 0; i < m_items.size(); ++i) {
        const QVariantMap& entry = *m_items[i];
        auto* box = new QCheckBox(entry.value(QStringLiteral("label")).toString());
        box->setChecked(entry.value(QStringLiteral("isChecked")).toBool());
        // The box shows the entry; a click toggles the entry and the box follows it.
        connect(box, &QCheckBox::clicked, this, [this, i] { toggle(i); });
        flow->addWidget(box);
        m_boxes.append(box);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wrap);
    column->addStretch();
}

void CheckboxList::toggle(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    QVariantMap& entry = *m_items[index];
    // A missing isChecked reads as false, so the first click sets it to true.
    const bool checked = !entry.value(QStringLiteral("isChecked")).toBool();
    entry.insert(QStringLiteral("isChecked"), checked);
    // setChecked() does not emit clicked, so this cannot call toggle() again.
    m_boxes[index]->setChecked(checked);
    if (m_onChanged)
        m_onChanged(QList<CheckboxEntry>(m_items));
}
