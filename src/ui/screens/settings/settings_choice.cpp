/*
 * Puts a caption over a combo box and keeps the selection stable while the owner refills it. Items
 * carry a value beside their text; setItems(), setEntries() and setValue() all end in
 * setCurrent(), which selects silently. Only a pick by the user reaches chosen() and
 * valueChosen(), so an owner may redraw from those signals without a loop. Caption and hint follow
 * the language only if they were set by key.
 */
#include "screens/settings/settings_choice.h"

#include "services/translator.h"
#include "utils/scale.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

SettingsChoice::SettingsChoice(const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(this))
    , m_combo(new QComboBox(this))
{
    setObjectName(QStringLiteral("settingsRow_") + name);
    m_caption->setObjectName(QStringLiteral("settingsFieldLabel"));
    m_caption->setWordWrap(true);
    m_caption->setBuddy(m_combo);
    m_combo->setObjectName(QStringLiteral("settingsChoiceBox_") + name);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Long entries must not widen the form beyond its sheet.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(8);
    m_combo->setMinimumHeight(Scale::px(36));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(2));
    column->addWidget(m_caption);
    column->addWidget(m_combo);
    setFocusProxy(m_combo);
    // Qt emits activated for a pick by the user and not for setCurrentIndex(), which keeps redraws
    // out of these signals.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        Q_EMIT chosen(index);
        Q_EMIT valueChosen(m_combo->itemData(index).toString());
    });
}

void SettingsChoice::setCaptionKey(const QString& key)
{
    m_captionKey = key;
    retranslate();
}

void SettingsChoice::setCaption(const QString& text)
{
    m_caption->setText(text);
}

void SettingsChoice::setHint(const QString& text)
{
    m_combo->setPlaceholderText(text);
}

void SettingsChoice::setCaptionShown(bool shown)
{
    m_caption->setVisible(shown);
}

void SettingsChoice::setLocked(bool locked)
{
    m_combo->setEnabled(!locked);
}

void SettingsChoice::setItems(const Items& items)
{
    const QSignalBlocker blocker(m_combo);
    // Remembered by value and not by position: if "3" moves from index 2 to index 0, it stays
    // selected.
    const QString current = value();
    bool same = m_combo->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = m_combo->itemData(i).toString() == items.at(i).first;
    // Different values, order or count rebuild the list; if only the texts differ, the entries are
    // relabelled in place.
    if (!same) {
        m_combo->clear();
        for (const auto& item : items)
            m_combo->addItem(item.second, item.first);
    } else {
        for (int i = 0; i < items.size(); ++i)
            m_combo->setItemText(i, items.at(i).second);
    }
    // Filling an empty combo box can select its first entry, so the earlier value is put back
    // here.
    setValue(current);
}

void SettingsChoice::setValue(const QString& value)
{
    // findData() returns -1 for an unknown value, which setCurrent() takes as no selection.
    setCurrent(m_combo->findData(value));
}

QString SettingsChoice::value() const
{
    return m_combo->currentIndex() < 0 ? QString() : m_combo->currentData().toString();
}

void SettingsChoice::setEntries(const QStringList& texts)
{
    Items items;
    items.reserve(texts.size());
    for (const QString& text : texts)
        items.append({ text, text });
    setItems(items);
}

void SettingsChoice::setCurrent(int index)
{
    const QSignalBlocker blocker(m_combo);
    // With five entries, 0 to 4 are taken; 5 or -2 becomes -1, which shows the hint.
    m_combo->setCurrentIndex(index >= 0 && index < m_combo->count() ? index : -1);
}

QStringList SettingsChoice::entries() const
{
    QStringList texts;
    texts.reserve(m_combo->count());
    for (int i = 0; i < m_combo->count(); ++i)
        texts << m_combo->itemText(i);
    return texts;
}

int SettingsChoice::current() const
{
    return m_combo->currentIndex();
}

QString SettingsChoice::currentText() const
{
    return m_combo->currentIndex() < 0 ? QString() : m_combo->currentText();
}

void SettingsChoice::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Without a key, the texts given to setCaption() and setHint() are left as they are.
    if (event->type() == QEvent::LanguageChange && !m_captionKey.isEmpty())
        retranslate();
}

void SettingsChoice::retranslate()
{
    const QString text = translate(m_captionKey);
    m_caption->setText(text);
    // This also replaces a hint given to setHint() earlier.
    m_combo->setPlaceholderText(text);
}
