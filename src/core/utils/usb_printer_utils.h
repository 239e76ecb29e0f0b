#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

// The operation is not available on this platform.
class UnsupportedOperation : public std::runtime_error {
public:
    UnsupportedOperation()
        : std::runtime_error("Platform not supported")
    {
    }
};

// The USB receipt printer of a cloud terminal. This platform has no USB printing back end: the
// installed service fails every operation with UnsupportedOperation. Tests install a fake printer.
class UsbPrinterUtils {
public:
    virtual ~UsbPrinterUtils() = default;

    // Prints printer-ready bytes (decoded ESC/POS or CPCL data); true when printed.
    virtual QCoro::Task<bool> printData(QByteArray bytes);
    // The name of the USB printer in use.
    virtual QString getUsbPrinterName();
    // Lets the user choose a USB printer: its name, or none when cancelled.
    virtual QCoro::Task<std::optional<QString>> selectPrinter();

    // The installed service; the platform's own until another is installed.
    static UsbPrinterUtils& instance();
    // Installs `printer`; none puts the platform's own back.
    static void install(std::shared_ptr<UsbPrinterUtils> printer);
};
