/*
 * Keeps one replaceable printer service behind static accessors; each base-class operation throws.
 */
#include "utils/usb_printer_utils.h"

namespace {

std::shared_ptr<UsbPrinterUtils>& installed()
{
    static std::shared_ptr<UsbPrinterUtils> current = std::make_shared<UsbPrinterUtils>();
    return current;
}

} // namespace

QCoro::Task<bool> UsbPrinterUtils::printData(QByteArray bytes)
{
    Q_UNUSED(bytes);
    throw UnsupportedOperation();
    // Never reached, but this statement makes the function a coroutine, so the exception is stored
    // in the task and rethrown where it is awaited.
    co_return false;
}

QString UsbPrinterUtils::getUsbPrinterName()
{
    throw UnsupportedOperation();
}

QCoro::Task<std::optional<QString>> UsbPrinterUtils::selectPrinter()
{
    throw UnsupportedOperation();
    co_return std::nullopt;
}

UsbPrinterUtils& UsbPrinterUtils::instance()
{
    return *installed();
}

void UsbPrinterUtils::install(std::shared_ptr<UsbPrinterUtils> printer)
{
    installed() = printer ? std::move(printer) : std::make_shared<UsbPrinterUtils>();
}
