/*
 * Keeps a label and a dropdown in step with one translation key, and keeps updates from outside
 * apart from picks by the user. setEntries() and setCurrent() change the combo box with its
 * signals blocked, while a pick leaves through chosen(). A language change renews the label and
 * the hint together and leaves the entries as they are.
 */
#include "screens/settings/devices/labelled_choice.h"

#include "services/translator.h"
#include "utils/scale.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

LabelledChoice::LabelledChoice(const QString& labelKey, QWidget* parent)
    : QWidget(parent)
    , m_labelKey(labelKey)
    , m_label(new QLabel(this))
    , m_combo(new QComboBox(this))
{
    // Named as the settings rows are, so that a form finds it by its key.
    setObjectName(QStringLiteral("settingsRow_") + labelKey);
    m_label->setObjectName(QStringLiteral("deviceChoiceLabel"));
    m_label->setWordWrap(true);
    m_combo->setObjectName(QStringLiteral("deviceChoiceBox_") + labelKey);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_combo->setMinimumHeight(Scale::px(36));
    // Long device names must not widen the form beyond the sheet.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(8);
    m_label->setBuddy(m_combo);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, Scale::px(6), 0, Scale::px(2));
    column->setSpacing(Scale::px(4));
    column->addWidget(m_label);
    column->addWidget(m_combo);
    // activated fires only for a pick by the user, and also when the entry already shown is picked
    // again, which currentIndexChanged would not report.
    connect(m_combo, &QComboBox::activated, this, &LabelledChoice::chosen);
    retranslate();
}

void LabelledChoice::setEntries(const QStringList& texts)
{
    if (texts == m_entries)
        return;
    const QSignalBlocker blocker(m_combo);
    // Read before clear(), which resets the index. The position is kept, not the text: with index
    // 2 shown, a new list of two entries gives -1, the hint.
    const int shown = m_combo->currentIndex();
    m_entries = texts;
    m_combo->clear();
    m_combo->addItems(texts);
    m_combo->setCurrentIndex(shown < texts.size() ? shown : -1);
}

void LabelledChoice::setCurrent(int index)
{
    const QSignalBlocker blocker(m_combo);
    // An index outside the list falls back to -1 instead of leaving the old entry shown.
    m_combo->setCurrentIndex(index >= 0 && index < m_combo->count() ? index : -1);
}

void LabelledChoice::setLabelShown(bool shown)
{
    m_label->setVisible(shown);
}

int LabelledChoice::current() const
{
    return m_combo->currentIndex();
}

QString LabelledChoice::currentText() const
{
    return m_combo->currentIndex() < 0 ? QString() : m_combo->currentText();
}

void LabelledChoice::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void LabelledChoice::retranslate()
{
    const QString text = translate(m_labelKey);
    m_label->setText(text);
    m_combo->setPlaceholderText(text);
}
