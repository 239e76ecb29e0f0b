/*
 * Shows a captioned dropdown whose entries pair a stored value with a display text. The owner
 * supplies items and selection through setItems and setValue, which block the dropdown's signals,
 * while a pick by the user goes out as chosen with the stored value. Selection is tracked by
 * value, not by index, so it survives a new list that still contains it.
 */
#include "screens/settings/printing/print_choice.h"

#include "utils/scale.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

PrintChoice::PrintChoice(const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(this))
    , m_combo(new QComboBox(this))
{
    setObjectName(QStringLiteral("printChoice_") + name);
    m_caption->setObjectName(QStringLiteral("settingsFieldLabel"));
    m_caption->setWordWrap(true);
    m_caption->setBuddy(m_combo);
    m_combo->setObjectName(QStringLiteral("printCombo_") + name);
    // The width follows the minimum length of 8 characters, not the longest entry, so long texts
    // do not widen the form.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(8);
    m_combo->setMinimumHeight(Scale::px(36));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(2));
    column->addWidget(m_caption);
    column->addWidget(m_combo);
    setFocusProxy(m_combo);
    // Qt emits activated only for a choice by the user, also when the same entry is picked again,
    // so setting a value in code does not come back as chosen.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            Q_EMIT chosen(m_combo->itemData(index).toString());
    });
}

void PrintChoice::setCaption(const QString& text)
{
    m_caption->setText(text);
}

void PrintChoice::setHint(const QString& text)
{
    m_combo->setPlaceholderText(text);
}

void PrintChoice::setItems(const Items& items)
{
    const QSignalBlocker blocker(m_combo);
    // Read before the list is cleared, since clearing loses the selection.
    const QString current = value();
    // Only the values and their order are compared. When they match, for example after a language
    // change, just the texts are replaced and the entries stay.
    bool same = m_combo->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = m_combo->itemData(i).toString() == items.at(i).first;
    if (!same) {
        m_combo->clear();
        for (const auto& item : items)
            m_combo->addItem(item.second, item.first);
    } else {
        for (int i = 0; i < items.size(); ++i)
            m_combo->setItemText(i, items.at(i).second);
    }
    // With B selected, a new list B, C selects index 0, while C, D leaves no selection.
    setValue(current);
}

void PrintChoice::setValue(const QString& value)
{
    const QSignalBlocker blocker(m_combo);
    // Stays -1 when no entry has the value, which deselects; with duplicates the first one wins.
    int index = -1;
    for (int i = 0; i < m_combo->count(); ++i) {
        if (m_combo->itemData(i).toString() == value) {
            index = i;
            break;
        }
    }
    m_combo->setCurrentIndex(index);
}

void PrintChoice::setLocked(bool locked)
{
    m_combo->setEnabled(!locked);
}

QString PrintChoice::value() const
{
    return m_combo->currentIndex() < 0 ? QString() : m_combo->currentData().toString();
}
