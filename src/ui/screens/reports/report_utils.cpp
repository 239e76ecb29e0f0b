#include "screens/reports/report_utils.h"

#include "screens/reports/reports_screen.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/pos_mw_utils.h"
#include "utils/usb_printer_utils.h"
#include "widgets/viewers/pdf_printing.h"

#include <stdexcept>

namespace report_utils {

namespace {

QByteArray decoded(const Json& answer, const char* key)
{
    if (!answer.contains(key) || !answer[key].is_string())
        throw std::runtime_error(key);
    return QByteArray::fromBase64(QByteArray::fromStdString(answer[key].get<std::string>()));
}

bool maySend()
{
    const auto& cashier = DataService::instance().cashier;
    return cashier && cashier->hasRights(QStringLiteral("reports"), QStringLiteral("invoiceToEmail"));
}

} // namespace

ViewerMenuItems getPreviewOptions()
{
    ViewerMenuItems items;
    items.append({ { QStringLiteral("print"), translate(QStringLiteral("printPos")) } });
    const QString model = DataService::instance().model();
    if (model != QLatin1String("TPS900") && model != QLatin1String("i9100/W"))
        items.append({ { QStringLiteral("printSystem"), translate(QStringLiteral("printSystem")) } });
    if (maySend())
        items.append({ { QStringLiteral("save"), translate(QStringLiteral("save")) } });
    return items;
}

QCoro::Task<void> printReport(QPointer<QWidget> context, Json body, QString path)
{
    DataService& state = DataService::instance();
    body["email"] = nullptr;
    if (state.isCloudUsbPrinter()) {
        QString type;
        if (state.deviceSettings && state.deviceSettings->contains("printerType")
            && (*state.deviceSettings)["printerType"].is_string())
            type = QString::fromStdString((*state.deviceSettings)["printerType"].get<std::string>()).toLower();
        body["format"] = type.toStdString();
        const Json answer = co_await PosMwUtils::getReport(path, body);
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
    body["print"] = true;
    body["format"] = nullptr;
    co_await PosMwUtils::getReport(path, body);
}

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
            body["format"] = "xlsx";
            body["email"] = nullptr;
            const Json answer = co_await PosMwUtils::getReport(path, body);
            if (!context)
                co_return;
            const QString name = answer.contains("filename") && answer["filename"].is_string()
                ? QString::fromStdString(answer["filename"].get<std::string>())
                : QStringLiteral("report.xlsx");
            const SaveOutcome outcome = co_await Reports::fileSaver()(decoded(answer, "reportXlsxBase64"), name);
            if (outcome.error)
                throw std::runtime_error(outcome.error->toStdString());
            if (outcome.written)
                co_await showAlertDialog(translate(QStringLiteral("reportSaved")),
                    AlertOptions().inContext(context).withTitle(translate(QStringLiteral("success"))));
        }
    } catch (const std::exception& error) {
        showAlertDialog(QString::fromUtf8(error.what()), AlertOptions().inContext(context));
    }
}

} // namespace report_utils
