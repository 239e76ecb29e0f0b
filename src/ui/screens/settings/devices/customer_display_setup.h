#pragma once

#include "models/settings/customer_display_device.h"
#include "screens/settings/devices/device_form.h"
#include "utils/json.h"

#include <QCoroTask>

#include <array>
#include <optional>

class SerialPortBlock;
class SettingsField;
class TextController;

// The customer display form: the switch, the device and its protocol among those the middleware
// offers, the text size and code page the protocol asks for, and the serial port of a device on
// one. It edits its own copy, taken from the settings map when it opens; "OK" sends all twelve
// display keys (switch on or off) and, once the middleware took them, writes them into the map.
// A failed save shows "genericError"; either way the form closes.
class CustomerDisplaySetup : public DeviceForm {
    Q_OBJECT
public:
    explicit CustomerDisplaySetup(QWidget* parent = nullptr);

    void ok() override;

    // The map "OK" sends, from the form's state.
    Json settingsToSend() const;

    const QList<CustomerDisplayDevice>& devices() const { return m_devices; }
    const CustomerDisplayDevice* chosenDevice() const;
    const CustomerDisplayProtocol* chosenProtocol() const;
    std::optional<QString> chosenCodePage() const { return m_codePage; }

    SettingsChoice* deviceChoice() const { return m_deviceChoice; }
    SettingsChoice* protocolChoice() const { return m_protocolChoice; }
    SettingsChoice* codePageChoice() const { return m_codePageChoice; }
    SettingsField* columnsField() const { return m_columnsField; }
    SettingsField* rowsField() const { return m_rowsField; }
    QWidget* textSizeRow() const { return m_textSize; }
    SerialPortBlock* serialBlock() const { return m_serial; }

Q_SIGNALS:
    // The answer to "OK" has come and been handled; true when the middleware took the settings.
    void saveFinished(bool saved);

private:
    void load();
    void chooseDevice(int index);
    void chooseProtocol(int index);
    QCoro::Task<void> save();

    bool m_on = false;
    QList<CustomerDisplayDevice> m_devices;
    int m_device = -1;
    int m_protocol = -1;
    std::optional<QString> m_codePage;
    TextController* m_columns;
    TextController* m_rows;
    // Baud rate, data bits, parity, stop bits, flow control, as stored or their defaults.
    std::array<Json, 5> m_port;
    bool m_saving = false;

    SettingsChoice* m_deviceChoice = nullptr;
    SettingsChoice* m_protocolChoice = nullptr;
    SettingsChoice* m_codePageChoice = nullptr;
    QWidget* m_textSize = nullptr;
    SettingsField* m_columnsField = nullptr;
    SettingsField* m_rowsField = nullptr;
    SerialPortBlock* m_serial = nullptr;
};
