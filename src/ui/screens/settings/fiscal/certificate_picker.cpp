/*
 * Lets the user choose a file and returns its name and bytes through a replaceable function.
 * pick() calls whatever current() holds, which is systemDialog unless setPicker put another in its
 * place.
 */
#include "screens/settings/fiscal/certificate_picker.h"

#include "utils/file_choice.h"
#include "utils/file_reading.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcCertificate, "esir.ui.settings.certificate")

QCoro::Task<std::optional<ChosenCertificate>> systemDialog(QPointer<QWidget> context)
{
    const std::optional<QString> chosen = co_await chooseExistingFile(std::move(context));
    if (!chosen)
        co_return std::nullopt;
    const std::optional<QByteArray> bytes = co_await readFileInBackground(*chosen);
    if (!bytes) {
        qCWarning(lcCertificate) << "the chosen certificate file could not be read";
        co_return std::nullopt;
    }
    // Only the last part of the path is kept as the name.
    co_return ChosenCertificate { QFileInfo(*chosen).fileName(), *bytes };
}

CertificatePicker::Picker& current()
{
    // A static inside the function is built on first use, so callers do not depend on the
    // initialisation order of other globals.
    static CertificatePicker::Picker picker = &systemDialog;
    return picker;
}

} // namespace

QCoro::Task<std::optional<ChosenCertificate>> CertificatePicker::pick(QPointer<QWidget> context)
{
    // A copy: the picker may be replaced while this one waits.
    const Picker picker = current();
    co_return co_await picker(std::move(context));
}

void CertificatePicker::setPicker(Picker picker)
{
    // Calling an empty std::function would throw, so an empty picker brings back the system
    // dialog.
    current() = picker ? std::move(picker) : Picker(&systemDialog);
}

void CertificatePicker::restoreDefault()
{
    current() = &systemDialog;
}
