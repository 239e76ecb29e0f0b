#pragma once

#include "screens/settings/devices/serial_port_choices.h"

#include <QWidget>

#include <functional>

class SettingsChoice;
class QCheckBox;

// The serial-port fields of a device form: baud rate, data bits, parity and stop bits, each a
// label line over a dropdown, then the hardware flow-control box. Where the values live (the
// form's copies or the settings map) is the form's business: the block reads and writes them
// through the callbacks it is given and shows them again on refresh().
class SerialPortBlock : public QWidget {
    Q_OBJECT
public:
    struct Spec {
        // The label keys are this prefix followed by the field's word.
        QString labelPrefix;
        serial_port::StopBitCodes stopBits = serial_port::StopBitCodes::device;
        std::function<Json(serial_port::Field)> read;
        // Gets the stored code of a choice, 1 or 0 for the box.
        std::function<void(serial_port::Field, const Json&)> write;
        std::function<bool()> enabled;
        // None: as the dropdowns.
        std::function<bool()> flowControlEnabled;
    };

    explicit SerialPortBlock(Spec spec, QWidget* parent = nullptr);

    void refresh();

    SettingsChoice* choice(serial_port::Field field) const;
    QCheckBox* flowControl() const { return m_flowControl; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Spec m_spec;
    QList<SettingsChoice*> m_choices; // baud rate, data bits, parity, stop bits
    QCheckBox* m_flowControl = nullptr;
};
