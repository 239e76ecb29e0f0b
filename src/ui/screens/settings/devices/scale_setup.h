#pragma once

#include "screens/settings/devices/device_form.h"
#include "utils/json.h"

#include <QCoroTask>

// The scale form. The switch is the local preference "prefScaleEnabled", written at once. The
// device, protocol and serial port are written into the settings map in memory as they are
// chosen, which is the form's working copy; "OK" sends the seven scale keys while the switch is
// on (and only closes while it is off). A failed save shows "genericError"; either way the form
// closes, and the choices stay in memory until the settings are read again.
class ScaleSetup : public DeviceForm {
    Q_OBJECT
public:
    explicit ScaleSetup(QWidget* parent = nullptr);

    void ok() override;

    // The map "OK" sends, from the settings map in memory.
    static Json settingsToSend();

    SettingsChoice* deviceChoice() const { return m_device; }
    SettingsChoice* protocolChoice() const { return m_protocol; }
    SerialPortBlock* serialBlock() const { return m_serial; }

Q_SIGNALS:
    void saveFinished(bool saved);

private:
    QCoro::Task<void> save();

    bool m_saving = false;
    SettingsChoice* m_device = nullptr;
    SettingsChoice* m_protocol = nullptr;
    SerialPortBlock* m_serial = nullptr;
};
