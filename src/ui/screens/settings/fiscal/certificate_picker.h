#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// A file the cashier chose for the virtual fiscal processor: its name and its bytes.
struct ChosenCertificate {
    QString name;
    QByteArray bytes;
};

// Asks for one file of any type and reads it away from the interface thread; none when cancelled
// or when the file cannot be read. Replaceable, so that tests never open a system dialog.
class CertificatePicker {
public:
    using Picker = std::function<QCoro::Task<std::optional<ChosenCertificate>>(QPointer<QWidget> context)>;

    static QCoro::Task<std::optional<ChosenCertificate>> pick(QPointer<QWidget> context);
    static void setPicker(Picker picker);
    static void restoreDefault();
};
