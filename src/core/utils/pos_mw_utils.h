#pragma once

#include "models/api_request/order_request.h"
#include "models/api_request/order_response.h"
#include "models/auth/auth_data.h"
#include "models/auth/device_data.h"
#include "models/invoice/invoice_result.h"
#include "models/invoice/transaction_response.h"
#include "utils/invoice_submission.h"
#include "utils/json.h"
#include "utils/or_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The middleware's endpoints, one static operation each, so that screens and services never
// compose a request themselves. Every operation goes through HttpUtils (60 s unless it says
// otherwise) to the base address apiUrl() with its path appended; every value put into a path or a
// query is percent-encoded. On an answer outside 200..299 each one reacts in the failure style
// written beside it (see http_failure_styles.h):
//
//   throws         ErrorException with the error record
//   error record   the answer is OrError<T>: the result, or the ErrorResponse of the body
//   null / false   std::nullopt / false
//   HttpException  HttpException with the whole answer
//   retry          std::runtime_error("Error, retry!") after a "Status:" log line
//   none           no status test: the body is decoded whatever the status
//
// Wherever a JSON answer is decoded, a body that is not JSON of the expected form throws
// FormatException. Operations are grouped by endpoint family, one source file each.
class PosMwUtils {
public:
    // ---- Address ------------------------------------------------------------------------------

    // The middleware base address ("http://host:port/api/", ending with "/"), read from its
    // source on every use. The state service installs the source at start.
    static QString apiUrl();
    static void setApiUrlSource(std::function<QString()> source);
    // The base address with `path` appended, no separator added.
    static QString address(const QString& path);

    // ---- Device and diagnostics (pos_mw_utils_device.cpp) -------------------------------------

    // GET "device/": the device and printer status map ("hasCamera", "printerStatus" with its
    // "status", 0 when ready, and "description"). Style none.
    static QCoro::Task<Json> getStatus();
    // The status map's "hasCamera", false when absent. The first successful status answer is kept
    // for the rest of the run and answers every later call without a request.
    static QCoro::Task<bool> hasCamera();
    // GET "device": the device record. Style retry.
    static QCoro::Task<Json> getDevice();
    // GET "device/data". Null; only exactly 200 is a success.
    static QCoro::Task<std::optional<DeviceData>> getDeviceData();
    // GET "device/token", "?forceFetch=true" when asked. Style HttpException (the caller maps
    // 401, 403, 409 and 503 to their own messages).
    static QCoro::Task<AuthData> getDeviceToken(bool forceFetch = false);
    // GET "device/drawer/open": opens the cash drawer. False.
    static QCoro::Task<bool> getOpenDrawer();
    // POST "device/print" {"imagePngBase64": image}: true. Throws.
    static QCoro::Task<bool> printImage(QString imagePngBase64);
    // GET "debug/info": diagnostic values ("syncQueueSize"). Style retry.
    static QCoro::Task<Json> getDebugInfo();
    // GET "certificate": the fiscal certificate ("tin", "name"). Error record.
    static QCoro::Task<OrError<Json>> getCertificate();

    // ---- Settings map (pos_mw_utils_settings.cpp) ---------------------------------------------
    // All error record; the writers answer true.

    static QCoro::Task<OrError<Json>> getSettings();
    // POST "settings" with only the keys to change, as given.
    static QCoro::Task<OrError<bool>> setSettingsFromMap(Json map);
    static QCoro::Task<OrError<bool>> setLpfrUrl(QString url);
    static QCoro::Task<OrError<bool>> setPosName(QString name);
    // The receipt header, footer, discount text and memorandum image of the settings map.
    static QCoro::Task<OrError<DeviceData>> getPrintSettings();
    // Writes those six settings; no record writes them empty.
    static QCoro::Task<OrError<bool>> setSettings(std::optional<DeviceData> data);

    // The bodies of the two operations above, apart for the tests.
    static DeviceData printSettingsFrom(const Json& settings);
    static Json printSettingsBody(const std::optional<DeviceData>& data);

    // ---- Invoices and stored receipts (pos_mw_utils_invoices.cpp) -----------------------------

    // POST the submission to its path with its time-out. Error record: the error may carry the
    // fiscal answer of an invoice that was fiscalised but not printed. The final invoice's answer
    // is written to the log whatever its status.
    static QCoro::Task<OrError<InvoiceResult>> printInvoice(InvoiceSubmission submission);

    struct TransactionOptions {
        bool advanced = false; // read from "invoices/advance/"
        QString imageFormat = QStringLiteral("Png");
        bool includeHeaderAndFooter = false;
        QString receiptLayout = QStringLiteral("Slip");
    };
    // GET "invoices/<number>" with the receipt image. Throws.
    static QCoro::Task<TransactionResponse> getTransaction(QString invoiceNumber, TransactionOptions options);
    static QCoro::Task<TransactionResponse> getTransaction(QString invoiceNumber);
    // GET "invoices/last". Null.
    static QCoro::Task<std::optional<TransactionResponse>> getLastTransaction();
    // GET "invoices/<number>/delivery-note": the document's bytes. Throws.
    static QCoro::Task<QByteArray> getDeliveryNote(
        QString invoiceNumber, QString imageFormat, QString receiptLayout, QString email = {}, bool print = false);
    // POST "invoices/search?order=<order>" with the filter as given: one text per receipt (its
    // comma-separated fields). Throws.
    static QCoro::Task<QStringList> searchTransactions(Json filter, QString order);

    // ---- Orders and reports (pos_mw_utils_financial.cpp) --------------------------------------

    // POST "orders": the rendered kitchen and bar orders. Null.
    static QCoro::Task<std::optional<OrderResponse>> printOrder(OrderRequest request);
    // POST "financial/report/<report>" with the options as given ("format", "email"...). Throws.
    static QCoro::Task<Json> getReport(QString report, Json options);
    // GET "financial/summary": the period summary map. Style none.
    static QCoro::Task<Json> getSummary();
    // DELETE "financial/summary", "?resetCash=true" when asked: closes the period. False.
    static QCoro::Task<bool> deleteSummary(bool resetCash = false);
    // POST "financial/deposit" / "financial/withdraw" {"cashier", "amount"}. False.
    static QCoro::Task<bool> postDeposit(Json map);
    static QCoro::Task<bool> postWithdraw(Json map);

    // ---- Log lines ----------------------------------------------------------------------------

    // Sends {"type":"Log","data":{"level":"Info","message": message}} over the status channel;
    // dropped when the channel is not open.
    static void postLogMessage(const QString& message);

    // ---- Tests --------------------------------------------------------------------------------

    // Forgets the kept device status, so that the next hasCamera() asks again.
    static void resetCachedStatus();
};
