/*
 * Lays out four dropdowns and a check box for one serial port and passes their values through the
 * callbacks in the Spec. A pick is turned into its stored code, handed to write and followed by
 * refresh(), which reads each field back. What is shown therefore comes from the owner's values
 * and not from the pick itself. The order of serial_port::kFields ties fields to dropdowns
 * throughout.
 */
#include "screens/settings/devices/serial_port_block.h"

#include "screens/settings/settings_choice.h"
#include "services/translator.h"
#include "utils/scale.h"

#include <QCheckBox>
#include <QEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

using serial_port::Field;

SerialPortBlock::SerialPortBlock(Spec spec, QWidget* parent)
    : QWidget(parent)
    , m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("serialPortBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(4));
    for (Field field : serial_port::kFields) {
        // Flow control is the last of kFields, so leaving the loop here skips no dropdown. The
        // loop appends in field order, which makes a dropdown's place in m_choices equal to its
        // field's place in kFields.
        if (field == Field::hardwareFlowControl)
            break;
        const QString key = m_spec.labelPrefix + serial_port::word(field);
        auto* choice = new SettingsChoice(key, this);
        choice->setCaptionKey(key);
        choice->setContentsMargins(0, Scale::px(6), 0, Scale::px(2));
        choice->layout()->setSpacing(Scale::px(4));
        QStringList texts;
        for (const serial_port::Choice& entry : serial_port::choices(field, m_spec.stopBits))
            texts << entry.text;
        choice->setEntries(texts);
        connect(choice, &SettingsChoice::chosen, this, [this, field](int index) {
            // The list is built with the same arguments as the entries shown, so the index finds
            // the code that belongs to the picked text: for baud rate, index 4 writes 9600.
            const QList<serial_port::Choice> list = serial_port::choices(field, m_spec.stopBits);
            if (index >= 0 && index < list.size() && m_spec.write)
                m_spec.write(field, Json(list.at(index).code));
            // If write is missing or its owner kept another value, this puts the dropdown back to
            // what read gives.
            refresh();
        });
        m_choices.append(choice);
        column->addWidget(choice);
    }
    // Made after the dropdowns, so that Tab reaches it after them, as it is drawn.
    m_flowControl = new QCheckBox(this);
    m_flowControl->setObjectName(QStringLiteral("serialFlowControl"));
    // clicked comes only from the user, so the setChecked() in refresh() cannot lead back into
    // write.
    connect(m_flowControl, &QCheckBox::clicked, this, [this](bool on) {
        if (m_spec.write)
            m_spec.write(Field::hardwareFlowControl, Json(on ? 1 : 0));
        refresh();
    });
    column->addSpacing(Scale::px(4));
    column->addWidget(m_flowControl);
    refresh();
}

void SerialPortBlock::refresh()
{
    // Without a callback the block is enabled.
    const bool enabled = !m_spec.enabled || m_spec.enabled();
    for (int i = 0; i < m_choices.size(); ++i) {
        const Field field = serial_port::kFields[i];
        SettingsChoice* choice = m_choices.at(i);
        // Without a read callback each field gets null, which shows parity as "None" and the other
        // dropdowns as their hint.
        const Json stored = m_spec.read ? m_spec.read(field) : Json();
        choice->setCurrent(serial_port::shownIndex(field, m_spec.stopBits, stored));
        choice->setEnabled(enabled);
    }
    const Json flow = m_spec.read ? m_spec.read(Field::hardwareFlowControl) : Json();
    {
        const QSignalBlocker blocker(m_flowControl);
        // Only the number 1 ticks the box; null, "", 0 and a boolean true leave it unticked.
        m_flowControl->setChecked(serial_port::storedCode(flow) == 1);
    }
    m_flowControl->setText(translate(m_spec.labelPrefix + serial_port::word(Field::hardwareFlowControl)));
    // A given flowControlEnabled decides alone; it is not combined with the state of the
    // dropdowns.
    m_flowControl->setEnabled(m_spec.flowControlEnabled ? m_spec.flowControlEnabled() : enabled);
}

SettingsChoice* SerialPortBlock::choice(Field field) const
{
    // The enum values double as positions. Flow control has the value 4 while the list holds four
    // dropdowns, 0 to 3, so asking for it gives null.
    const int index = int(field);
    return index < m_choices.size() ? m_choices.at(index) : nullptr;
}

void SerialPortBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The box's text is translated in refresh(), so a language change has to run it again.
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
