#pragma once

#include "screens/settings/devices/device_form.h"
#include "utils/json.h"

#include <QCoroTask>

class SettingsField;
class TextController;
class QCheckBox;

// The payment terminal form. The switch is the local preference "prefPtEnabled": each toggle
// writes it at once and tells the middleware to forget the terminal's device name (only that
// key, the map in memory keeps the name); the switch shows its new state when the answer has
// come. The device, protocol, port and options are written into the settings map in memory as
// they are chosen; the device "Internal" takes credentials instead of a serial port. "OK" sends
// the eleven terminal keys while the switch is on, and only closes while it is off. The
// credentials live in a hidden field and the settings map, and are written to no log.
class PtSetup : public DeviceForm {
    Q_OBJECT
public:
    explicit PtSetup(QWidget* parent = nullptr);

    void ok() override;

    // The map "OK" sends: the map in memory's values (true for an option never set) and the
    // credentials field's text.
    Json settingsToSend() const;
    // The built-in device takes credentials instead of a serial port.
    static bool internalDevice();

    bool isOn() const { return m_on; }
    SettingsChoice* deviceChoice() const { return m_device; }
    SettingsChoice* protocolChoice() const { return m_protocol; }
    SerialPortBlock* serialBlock() const { return m_serial; }
    QCheckBox* keepAliveBox() const { return m_keepAlive; }
    QCheckBox* printBox() const { return m_print; }
    QCheckBox* internalPrintBox() const { return m_internalPrint; }
    SettingsField* credentialsField() const { return m_credentialsField; }

Q_SIGNALS:
    // A toggle's answer has come and the switch shows its new state.
    void toggleFinished(bool confirmed);
    void saveFinished(bool saved);

private:
    QCoro::Task<void> toggle(bool on);
    QCoro::Task<void> save();

    bool m_on = false;
    bool m_toggling = false;
    bool m_saving = false;
    TextController* m_credentials;
    SettingsChoice* m_device = nullptr;
    SettingsChoice* m_protocol = nullptr;
    SerialPortBlock* m_serial = nullptr;
    QCheckBox* m_keepAlive = nullptr;
    QCheckBox* m_print = nullptr;
    QCheckBox* m_internalPrint = nullptr;
    SettingsField* m_credentialsField = nullptr;
};
