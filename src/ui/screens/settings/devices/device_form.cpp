/*
 * Supplies the shared rows, buttons and key handling of the device forms. Each add function
 * registers a row with a function that brings it up to date, and a user's change is written first
 * and followed by a refresh, so dependent rows see the new state. The switch, dropdown and check
 * rows leave storage to the caller's functions, while addStoredChoice() and addMapSerialBlock()
 * write to the settings map at once through writeSetting(). The OK button and Enter both end in
 * ok(), which the concrete form supplies.
 */
#include "screens/settings/devices/device_form.h"

#include "localization/theme_applier.h"
#include "screens/settings/devices/device_entries.h"
#include "screens/settings/devices/serial_port_block.h"
#include "screens/settings/settings_choice.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_save.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings_tap_row.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

DeviceForm::DeviceForm(const QString& objectName, QWidget* parent)
    : SettingsRows(parent)
{
    setObjectName(objectName);
    layout()->setContentsMargins(Scale::px(12), Scale::px(4), Scale::px(12), Scale::px(12));
    layout()->setSpacing(Scale::px(4));
}

// Null until addButtons() has run, as is closeButton().
QPushButton* DeviceForm::okButton() const
{
    return m_buttons ? m_buttons->okButton() : nullptr;
}

QPushButton* DeviceForm::closeButton() const
{
    return m_buttons ? m_buttons->cancelButton() : nullptr;
}

void DeviceForm::closeForm()
{
    SettingsPage::closeContaining(this);
}

void DeviceForm::addUseSwitch(UseSwitch spec)
{
    auto* row = new SwitchRow(this);
    row->setObjectName(QStringLiteral("settingsRow_") + spec.titleKey);
    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("deviceSwitchIcon"));
    row->setLeading(icon);
    m_switch = row->toggleSwitch();
    m_switch->setObjectName(QStringLiteral("settingsSwitch_") + spec.titleKey);
    // The row takes the focus; Space on it toggles the switch, Enter confirms the form.
    row->setEnterTaps(false);
    // The show function and the toggle handler both outlive this call and need the same spec, so
    // they share ownership of it.
    auto shared = std::make_shared<UseSwitch>(std::move(spec));
    ToggleSwitch* toggle = m_switch;
    const auto show = [row, toggle, icon, shared] {
        row->setTitle(translate(shared->titleKey));
        const bool on = shared->read();
        toggle->showState(on);
        // The icon is greyed while the device is not used.
        const QColor color = on ? theme_applier::activeTheme().iconColor
                                : row->palette().color(QPalette::Disabled, QPalette::Text);
        icon->setPixmap(Icons::pixmap(shared->icon(on), color));
    };
    // The value is written before refresh(), because the refreshed rows, this one included, read
    // it back through the spec.
    connect(m_switch, &ToggleSwitch::toggled, this, [this, shared](bool on) {
        if (shared->write)
            shared->write(on);
        refresh();
    });
    addRow(row, show);
    // The form opens with the focus on its switch; Tab goes on down the form.
    setFocusProxy(row);
}

// Only fills and shows the dropdown; the caller connects its signals. The show function receives
// the choice as an argument, since the pointer does not exist yet when the caller writes the
// lambda.
SettingsChoice* DeviceForm::addDropdown(
    const QString& labelKey, std::function<void(SettingsChoice*)> show, Test visible)
{
    auto* choice = new SettingsChoice(labelKey, this);
    choice->setCaptionKey(labelKey);
    // The device forms set their fields a little apart.
    choice->setContentsMargins(0, Scale::px(6), 0, Scale::px(2));
    choice->layout()->setSpacing(Scale::px(4));
    addRow(
        choice, [choice, show = std::move(show)] { show(choice); }, std::move(visible));
    return choice;
}

QCheckBox* DeviceForm::addCheck(const QString& labelKey, std::function<bool()> read,
    std::function<void(bool)> write, Test enabled, Test visible)
{
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("settingsRow_") + labelKey);
    // clicked comes from the user and not from setChecked(), so the update below cannot write a
    // value back.
    connect(box, &QCheckBox::clicked, this, [this, write = std::move(write)](bool on) {
        if (write)
            write(on);
        refresh();
    });
    addRow(
        box,
        [box, labelKey, read = std::move(read), enabled = std::move(enabled)] {
            box->setText(translate(labelKey));
            // Keeps setChecked() from sending toggled to listeners when the box merely follows the
            // stored state.
            const QSignalBlocker blocker(box);
            box->setChecked(read());
            box->setEnabled(!enabled || enabled());
        },
        std::move(visible));
    return box;
}

// Shows a name held in the settings map, picked from the names listed under availableKey. Both are
// read again on refresh, so a change made elsewhere in the map shows up too.
SettingsChoice* DeviceForm::addStoredChoice(
    const QString& labelKey, std::string settingKey, std::string availableKey, bool showEmpty, Test enabled)
{
    SettingsChoice* choice = addDropdown(labelKey, [settingKey, availableKey, showEmpty, enabled](SettingsChoice* c) {
        const Json stored = settings_save::setting(settingKey);
        const QStringList names = device_entries::offered(settings_save::setting(availableKey), stored);
        // The entry that stores no name says so: a pick list holds no blank, nameless entry.
        SettingsChoice::Items items;
        for (const QString& name : names)
            items.append({ name, name.isEmpty() ? translate(QStringLiteral("noneChosen")) : name });
        c->setItems(items);
        // With "A" and "B" listed and null stored, the names are "A", "B" and "". showEmpty then
        // selects index 2, shown as "noneChosen"; without it the index is -1 and nothing is
        // selected.
        c->setCurrent(stored.is_null() && !showEmpty ? -1 : int(names.indexOf(device_entries::text(stored))));
        c->setCaptionShown(!stored.is_null());
        c->setEnabled(!enabled || enabled());
    });
    // Stores the name itself, not the translated label, so picking the "noneChosen" entry writes
    // "" rather than null.
    connect(choice, &SettingsChoice::valueChosen, this,
        [settingKey](const QString& name) { writeSetting(settingKey, Json(name)); });
    return choice;
}

SerialPortBlock* DeviceForm::addMapSerialBlock(const QString& prefix, Test enabled, Test visible)
{
    SerialPortBlock::Spec spec;
    spec.labelPrefix = prefix;
    spec.stopBits = serial_port::StopBitCodes::device;
    // Each lambda keeps its own copy of this string, so c_str() stays valid after the function has
    // returned.
    const std::string keyPrefix = prefix.toStdString();
    spec.read = [keyPrefix](serial_port::Field field) {
        return settings_save::setting(serial_port::settingKey(keyPrefix.c_str(), field));
    };
    spec.write = [keyPrefix](serial_port::Field field, const Json& value) {
        writeSetting(serial_port::settingKey(keyPrefix.c_str(), field), value);
    };
    spec.enabled = std::move(enabled);
    auto* block = new SerialPortBlock(std::move(spec), this);
    block->setObjectName(QStringLiteral("settingsRow_serialPort"));
    addRow(
        block, [block] { block->refresh(); }, std::move(visible));
    return block;
}

// Merges an object with a single key, which leaves the other settings alone, and calls changed()
// only after the new value is in place.
void DeviceForm::writeSetting(const std::string& key, const Json& value)
{
    Json change = Json::object();
    change[key] = value;
    settings_save::mergeIntoDeviceSettings(change);
    settings_save::changed();
}

// Only null gives the fallback; a stored false, 0 or "" is returned as it is.
Json DeviceForm::settingOr(const std::string& key, const Json& fallback)
{
    const Json value = settings_save::setting(key);
    return value.is_null() ? fallback : value;
}

void DeviceForm::addButtons()
{
    // The button callbacks hold a guarded pointer, so a call after the form has been deleted does
    // nothing.
    QPointer<DeviceForm> self(this);
    m_buttons = new ActionButtons(
        [self] {
            if (self)
                self->ok();
        },
        std::nullopt,
        [self] {
            if (self)
                self->closeForm();
        },
        translate(QStringLiteral("close")));
    m_buttons->setObjectName(QStringLiteral("deviceFormButtons"));
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("settingsRow_buttons"));
    auto* box = new QVBoxLayout(row);
    box->setContentsMargins(0, Scale::px(16), 0, 0);
    box->addWidget(m_buttons);
    ActionButtons* buttons = m_buttons;
    // Sets the close text again on refresh, so that it follows a change of language.
    addRow(row, [buttons] { buttons->cancelButton()->setText(translate(QStringLiteral("close"))); });
}

void DeviceForm::showFailure()
{
    settings_save::errorToastBeforeClosing(this, translate(QStringLiteral("genericError")));
}

void DeviceForm::showEvent(QShowEvent* event)
{
    SettingsRows::showEvent(event);
    // Only the first showing places the focus; when the form is hidden and shown again, the
    // cashier's place is kept.
    if (m_focused)
        return;
    m_focused = true;
    // The sheet keeps the focus for itself; the cashier starts on the switch, after the sheet has
    // settled.
    QPointer<DeviceForm> self(this);
    // The queued call runs after the current event has been handled, when the form may already be
    // deleted or hidden, hence both checks. setFocus() passes on to the switch row if
    // addUseSwitch() made it the focus proxy.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->isVisible())
                self->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void DeviceForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Marks Enter as used, so that it does not travel on to the parent widgets.
        event->accept();
        // A button that holds the focus is the one the cashier chose with Tab.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && isAncestorOf(button)) {
            // With the focus on the close button, for instance, Enter closes the form and does not
            // save.
            button->click();
            return;
        }
        ok();
        return;
    }
    SettingsRows::keyPressEvent(event);
}
