// E-invoice endpoints of PosMwUtils: the middleware relays the state e-invoice system.
#include "utils/pos_mw_utils.h"

#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/url_encoding.h"

namespace {

// Sends e-invoice requests to the middleware: lookups, printing, searches, PDFs, status changes,
// mail and import. Addresses of single invoices come from eInvoicePath, and caller text is encoded
// before it joins an address. Methods returning OrError hand back an error record on failure,
// those returning an optional give null, markAllETransactionsAsRead gives false, and the rest
// throw.
QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// "efaktura/<type>-invoice/<id>", both values kept to their own segment.
QString eInvoicePath(const QString& type, qint64 id)
{
    // The suffix is joined to the type before encoding, so both form one segment: "sales" with id
    // 12 gives "efaktura/sales-invoice/12".
    return QStringLiteral("efaktura/") + encodePathSegment(type + QStringLiteral("-invoice")) + QLatin1Char('/')
        + QString::number(id);
}

// An empty comment is still sent, so the key is present in each status change.
Json commentBody(const QString& comment)
{
    Json body = Json::object();
    body["comment"] = comment;
    return body;
}

// The import answer's rows; a null row is no row.
QList<ImportResult> importRows(const Json& rows)
{
    QList<ImportResult> out;
    const auto read = [](const Json& entry) { return ImportResult::fromJson(entry); };
    // Rows are read as optionals so that a null entry can pass through the list reader and be
    // dropped here. Three entries with one null give two results, and the order is kept.
    for (const std::optional<ImportResult>& row : json::readList<std::optional<ImportResult>>(rows, read)) {
        if (row)
            out.append(*row);
    }
    return out;
}

} // namespace

QCoro::Task<OrError<QList<VatExemptionReason>>> PosMwUtils::getVatExemptionReason(QString category)
{
    // The category is encoded so that a character such as "&" can't start another parameter.
    const HttpResponse response = co_await HttpUtils::getFromApi(
        address(QStringLiteral("efaktura/vat-exemption-reasons?category=") + encodeQueryValue(category)));
    if (auto error = http_failure::errorRecordIfFailed(response))
        co_return *error;
    co_return vatListExemptionReasonFromJson(response.data);
}

QCoro::Task<std::optional<QList<UnitMeasures>>> PosMwUtils::getUnitMeasures()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("efaktura/unit-measures")));
    if (!response.isSuccess())
        co_return std::nullopt;
    co_return unitMeasuresFromJson(response.data);
}

QCoro::Task<std::optional<EInvoice>> PosMwUtils::getLastEInvoice()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("efaktura/sales-invoice/last")));
    if (!response.isSuccess())
        co_return std::nullopt;
    co_return mw_answer::record<EInvoice>(response);
}

QCoro::Task<OrError<Json>> PosMwUtils::printEInvoice(std::optional<EInvoice> eInvoice)
{
    // Without an invoice the request still carries an empty object as its body.
    Json body = eInvoice ? eInvoice->toJson() : Json::object();
    // The only request here that sets its own time limit.
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(QStringLiteral("efaktura/sales-invoice")), std::move(body), kEInvoiceTimeoutSeconds);
    if (auto error = http_failure::errorRecordIfFailed(response))
        co_return *error;
    co_return mw_answer::value(response);
}

QCoro::Task<Json> PosMwUtils::getETransactions(QString type, Json filter)
{
    // eInvoicePath doesn't fit, because a search has no id. The type "purchase" gives
    // "efaktura/purchase-invoice/search".
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(QStringLiteral("efaktura/") + encodePathSegment(type + QStringLiteral("-invoice")) + QStringLiteral("/search")),
        std::move(filter));
    http_failure::throwIfFailed(response);
    co_return mw_answer::value(response);
}

QCoro::Task<EInvoice> PosMwUtils::getETransaction(qint64 id, QString type, bool refresh)
{
    // The flag is always spelled out, so false is sent as "?refresh=false" rather than left out.
    const HttpResponse response = co_await HttpUtils::getFromApi(
        address(eInvoicePath(type, id) + QStringLiteral("?refresh=") + flag(refresh)));
    http_failure::throwIfFailed(response);
    co_return mw_answer::record<EInvoice>(response);
}

QCoro::Task<std::optional<QByteArray>> PosMwUtils::getETransactionPdf(qint64 id, QString type)
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(eInvoicePath(type, id) + QStringLiteral("/pdf")), true);
    // A PDF that can't be fetched gives null here, whereas getETransactionAttachmentPdf throws.
    if (!response.isSuccess())
        co_return std::nullopt;
    co_return response.data;
}

QCoro::Task<QByteArray> PosMwUtils::getETransactionAttachmentPdf(qint64 id, QString type, int attachment)
{
    const HttpResponse response = co_await HttpUtils::getFromApi(
        address(eInvoicePath(type, id) + QStringLiteral("/attachment/") + QString::number(attachment) + QStringLiteral("/pdf")),
        true);
    http_failure::throwIfFailed(response);
    // The body is handed on as raw bytes, without going through mw_answer.
    co_return response.data;
}

QCoro::Task<bool> PosMwUtils::changeSalesInvoiceStatus(qint64 id, QString action, QString comment)
{
    // The action becomes the last path segment: id 7 with "cancel" posts to
    // "efaktura/sales-invoice/7/cancel".
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(eInvoicePath(QStringLiteral("sales"), id) + QLatin1Char('/') + encodePathSegment(action)), commentBody(comment));
    http_failure::throwIfFailed(response);
    // Reached only on success; callers must catch the exception instead of testing for false.
    co_return true;
}

QCoro::Task<void> PosMwUtils::changePurchaseInvoiceStatus(qint64 id, QString action, QString comment)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(eInvoicePath(QStringLiteral("purchase"), id) + QLatin1Char('/') + encodePathSegment(action)),
        commentBody(comment));
    // Nothing is returned, so the exception is the only sign of failure.
    http_failure::throwIfFailed(response);
}

QCoro::Task<void> PosMwUtils::emailEInvoice(qint64 id, QString type, QString email)
{
    // The address for the mail travels in the body and so needs no URL encoding.
    Json body = Json::object();
    body["email"] = email;
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(eInvoicePath(type, id) + QStringLiteral("/email")), std::move(body));
    http_failure::throwIfFailed(response);
}

QCoro::Task<bool> PosMwUtils::markAllETransactionsAsRead()
{
    // Posts without a body and concerns purchase invoices only, as the path is fixed.
    const HttpResponse response = co_await HttpUtils::postFromApi(address(QStringLiteral("efaktura/purchase-invoice/markAsRead")));
    co_return response.isSuccess();
}

QCoro::Task<OrError<QList<ImportResult>>> PosMwUtils::getImportFromEInvoice(qint64 id, bool dryRun)
{
    // Both choices are sent explicitly: id 7 as a dry run asks for
    // "efaktura/purchase-invoice/7/import?dryRun=true".
    const HttpResponse response = co_await HttpUtils::getFromApi(
        address(eInvoicePath(QStringLiteral("purchase"), id) + QStringLiteral("/import?dryRun=") + flag(dryRun)));
    if (auto error = http_failure::errorRecordIfFailed(response))
        co_return *error;
    co_return importRows(mw_answer::value(response));
}
