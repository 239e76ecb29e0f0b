/*
 * Pairs a button with a label for the current key; a click opens the pick list with the callback
 * given at construction, and the display changes only through setSelectedKey().
 */
#include "widgets/select_field.h"

#include "utils/builders_sheets.h"
#include "widgets/primitives/flow_layout.h"

#include <QLabel>
#include <QPushButton>

SelectField::SelectField(QList<SelectItem> items, std::function<void(const SelectItem&)> onSelect,
                         std::optional<QString> selectedKey, QString title, QString addText, QString editText,
                         QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_onSelect(std::move(onSelect))
    , m_title(std::move(title))
    , m_addText(std::move(addText))
    , m_editText(std::move(editText))
    , m_button(new QPushButton)
    , m_key(new QLabel)
{
    setObjectName(QStringLiteral("selectField"));
    auto* flow = new FlowLayout(this, 20, 20);
    flow->setCentered(true);
    flow->addWidget(m_button);
    flow->addWidget(m_key);
    // The members are read at the click, so new items or a new key count from the next opening.
    connect(m_button, &QPushButton::clicked, this, [this] {
        showSelectDialog(this, m_items, m_onSelect, m_selectedKey.value_or(QString()), m_title);
    });
    setSelectedKey(selectedKey);
}

void SelectField::setSelectedKey(const std::optional<QString>& key)
{
    m_selectedKey = key;
    // A missing key and an empty one both count as no choice and show the add text.
    const bool chosen = key && !key->isEmpty();
    m_button->setText(chosen ? m_editText : m_addText);
    m_key->setText(key.value_or(QString()));
    updateGeometry();
}
