#pragma once

#include "screens/settings/settings_rows.h"
#include "utils/json.h"

#include <QString>

#include <functional>
#include <string>

class ActionButtons;
class SettingsChoice;
class QCheckBox;
class QLabel;
class QPushButton;
class SerialPortBlock;
class ToggleSwitch;

// What the customer display, scale and payment terminal forms share: the "use" switch with its
// icon, label-line dropdowns, check boxes and the "OK" / "close" row at the foot. Every row reads
// its state again on each refresh (after every change). Enter confirms (a focused button is
// pressed instead); Escape closes through the page the form sits in.
class DeviceForm : public SettingsRows {
    Q_OBJECT
public:
    ToggleSwitch* useSwitch() const { return m_switch; }
    QPushButton* okButton() const;
    QPushButton* closeButton() const;

    // The form's confirming button.
    virtual void ok() = 0;
    // Closes the sheet or pane page holding the form, dropping what it holds.
    void closeForm();

protected:
    explicit DeviceForm(const QString& objectName, QWidget* parent = nullptr);

    struct UseSwitch {
        QString titleKey;
        std::function<bool()> read;
        // Runs with the state the cashier asks for; the switch then shows what read() gives.
        std::function<void(bool)> write;
        std::function<QString(bool on)> icon;
    };
    void addUseSwitch(UseSwitch spec);
    // A dropdown row; `show` fills it on every refresh.
    SettingsChoice* addDropdown(const QString& labelKey, std::function<void(SettingsChoice*)> show,
        Test visible = {});
    QCheckBox* addCheck(const QString& labelKey, std::function<bool()> read, std::function<void(bool)> write,
        Test enabled, Test visible = {});
    // A dropdown over a name the settings map holds at `settingKey`, offering the names listed at
    // `availableKey` (see device_entries). Choosing writes the name into the map in memory. The ""
    // entry (no name) reads "noneChosen". With `showEmpty` a missing name shows that entry, else
    // the hint; the label line shows only while the map holds a name.
    SettingsChoice* addStoredChoice(const QString& labelKey, std::string settingKey, std::string availableKey,
        bool showEmpty, Test enabled);
    // The serial-port block over the map's values at `prefix` + word, written at each choice.
    SerialPortBlock* addMapSerialBlock(const QString& prefix, Test enabled, Test visible = {});
    // Writes one key into the settings map in memory and redraws the settings views.
    static void writeSetting(const std::string& key, const Json& value);
    // The value of `key` in the map, or `fallback` when absent or null.
    static Json settingOr(const std::string& key, const Json& fallback);

    // The button row; add it last.
    void addButtons();
    // The error toast of a save the middleware did not confirm.
    void showFailure();

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_focused = false;
    ToggleSwitch* m_switch = nullptr;
    ActionButtons* m_buttons = nullptr;
};
