/*
 * Carries out the actions a viewer offers on a report already shown. Each action works on its own
 * copy of the request body, overrides "format", "email" or "print" in it and asks the same path
 * again. A file comes back as base64 under a key that depends on the request, which decoded()
 * checks and unpacks. The menu handler compares the same key strings that getPreviewOptions() puts
 * into the menu, so the two must change together. printReport() lets failures reach its caller,
 * while the menu handler, saving and mailing turn them into an alert.
 */
#include "screens/reports/report_utils.h"

#include "screens/reports/reports_screen.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/pos_mw_utils.h"
#include "utils/usb_printer_utils.h"
#include "widgets/email_dialog.h"
#include "widgets/viewers/page_closer.h"
#include "widgets/viewers/pdf_printing.h"

#include <QTimer>

#include <stdexcept>

namespace report_utils {

namespace {

// Throws with the key itself as the message when it is absent or not a string, so the alert names
// the field. An empty string passes and gives empty bytes, and fromBase64() in its default mode
// skips invalid characters instead of reporting them.
QByteArray decoded(const Json& answer, const char* key)
{
    if (!answer.contains(key) || !answer[key].is_string())
        throw std::runtime_error(key);
    return QByteArray::fromBase64(QByteArray::fromStdString(answer[key].get<std::string>()));
}

// False while nobody is logged in. The one right covers both the "save" and the "email" item.
bool maySend()
{
    const auto& cashier = DataService::instance().cashier;
    return cashier && cashier->hasRights(QStringLiteral("reports"), QStringLiteral("invoiceToEmail"));
}

// Called from catch blocks, where C++ allows no co_await, so the alert is started and not waited
// for.
void showError(QPointer<QWidget> context, const std::exception& error)
{
    showAlertDialog(QString::fromUtf8(error.what()), AlertOptions().inContext(context));
}

// Takes its arguments by value because it runs detached: the callback that starts it returns at
// the first suspension, and references to its locals would dangle. The answer is dropped, since
// the middleware does the mailing.
QCoro::Task<void> mail(QPointer<QWidget> context, Json body, QString path, QString address, QString format)
{
    try {
        body["format"] = format.toStdString();
        body["email"] = address.toStdString();
        co_await PosMwUtils::getReport(path, body);
        co_await showAlertDialog(translate(QStringLiteral("reportEmailed")),
            AlertOptions().inContext(context).withTitle(translate(QStringLiteral("success"))));
    } catch (const std::exception& error) {
        showError(context, error);
    }
}

} // namespace

ViewerMenuItems getPreviewOptions()
{
    ViewerMenuItems items;
    items.append({ { QStringLiteral("print"), translate(QStringLiteral("printPos")) } });
    const QString model = DataService::instance().model();
    if (model != QLatin1String("TPS900") && model != QLatin1String("i9100/W"))
        items.append({ { QStringLiteral("printSystem"), translate(QStringLiteral("printSystem")) } });
    if (maySend()) {
        items.append({ { QStringLiteral("save"), translate(QStringLiteral("save")) } });
        items.append({ { QStringLiteral("email"), translate(QStringLiteral("email")) } });
    }
    return items;
}

QStringList emailFormats()
{
    return { QStringLiteral("xlsx"), QStringLiteral("pdf") };
}

// The first case that fits wins, so `image` is ignored when a cloud USB or PDF printer is set.
QCoro::Task<void> printReport(QPointer<QWidget> context, Json body, QString path, std::optional<QString> image)
{
    DataService& state = DataService::instance();
    body["email"] = nullptr;
    if (state.isCloudUsbPrinter()) {
        QString type;
        if (state.deviceSettings && state.deviceSettings->contains("printerType")
            && (*state.deviceSettings)["printerType"].is_string())
            type = QString::fromStdString((*state.deviceSettings)["printerType"].get<std::string>()).toLower();
        // Without a "printerType" string in the device settings this sends an empty format; a
        // value such as "TypeA" goes out as "typea".
        body["format"] = type.toStdString();
        const Json answer = co_await PosMwUtils::getReport(path, body);
        // The viewer was closed while the request ran, so the answer is dropped and nothing is
        // printed.
        if (!context)
            co_return;
        co_await UsbPrinterUtils::instance().printData(decoded(answer, "reportImageEscPosBase64"));
        co_return;
    }
    if (state.isCloudPdfPrinter()) {
        body["format"] = "pdf";
        const Json answer = co_await PosMwUtils::getReport(path, body);
        if (!context)
            co_return;
        co_await printPdf(context, decoded(answer, "reportImagePdfBase64"));
        co_return;
    }
    if (image) {
        // The middleware's printer answers only printed or not.
        if (!co_await PosMwUtils::printImage(*image))
            throw std::runtime_error(translate(QStringLiteral("genericError")).toStdString());
        co_return;
    }
    // Here the middleware prints by itself: no file format is asked for and the answer is not
    // read.
    body["print"] = true;
    body["format"] = nullptr;
    co_await PosMwUtils::getReport(path, body);
}

QCoro::Task<void> save(QPointer<QWidget> context, Json body, QString path)
{
    try {
        body["format"] = "xlsx";
        body["email"] = nullptr;
        const Json answer = co_await PosMwUtils::getReport(path, body);
        if (!context)
            co_return;
        const QString name = answer.contains("filename") && answer["filename"].is_string()
            ? QString::fromStdString(answer["filename"].get<std::string>())
            : QStringLiteral("report.xlsx");
        // The same replaceable saver as for the transactions spreadsheet, so a substitute set
        // there takes effect here too.
        const SaveOutcome outcome = co_await Reports::fileSaver()(decoded(answer, "reportXlsxBase64"), name);
        if (outcome.error)
            throw std::runtime_error(outcome.error->toStdString());
        // A cancelled dialog or a declined replacement wrote nothing and says nothing.
        if (outcome.written)
            co_await showAlertDialog(translate(QStringLiteral("reportSaved")),
                AlertOptions().inContext(context).withTitle(translate(QStringLiteral("success"))));
    } catch (const std::exception& error) {
        showError(context, error);
    }
}

void email(QPointer<QWidget> context, Json body, QString path)
{
    EmailDialogOptions options;
    // Captures copies, because the dialog calls this after email() has returned. When it passes no
    // format, the first of emailFormats() is used, "xlsx".
    options.onSend = [context, body, path](QString address, std::optional<QString> format) {
        startDetached(mail(context, body, path, std::move(address), format.value_or(emailFormats().constFirst())),
            QStringLiteral("report e-mail"));
    };
    options.rememberAddress = true;
    options.confirmText = QStringLiteral("sendInventoryConfirm");
    options.formats = emailFormats();
    auto* dialog = new EmailDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("reportEmailDialog"));
    QPointer<EmailDialog> guard(dialog);
    QObject::connect(dialog, &EmailDialog::closeRequested, dialog, [guard] {
        // Closing waits for the next turn of the event loop, so that the dialog is not torn down
        // while it is still emitting the signal. The guard covers a dialog that is gone by then.
        QTimer::singleShot(0, guard, [guard] {
            if (guard)
                closeEnclosingRoute(guard);
        });
    });
    ModalOptions sheet;
    // A small question over the report, not a page in place of it.
    sheet.asModalOnLarge = true;
    startDetached(myModal(context, dialog, sheet), QStringLiteral("report e-mail dialog"));
    dialog->setFocus();
}

// An unknown key does nothing. "print" passes no image, so without a cloud printer the middleware
// prints the report anew.
QCoro::Task<void> onMenuOptionSelected(QPointer<QWidget> context, QString key, Json body, QString path)
{
    try {
        if (key == QLatin1String("print")) {
            co_await printReport(context, body, path);
        } else if (key == QLatin1String("printSystem")) {
            body["format"] = "pdf";
            body["email"] = nullptr;
            const Json answer = co_await PosMwUtils::getReport(path, body);
            if (context)
                co_await printPdf(context, decoded(answer, "reportPdfBase64"));
        } else if (key == QLatin1String("save")) {
            co_await save(context, body, path);
        } else if (key == QLatin1String("email")) {
            email(context, body, path);
        }
    } catch (const std::exception& error) {
        showError(context, error);
    }
}

} // namespace report_utils
