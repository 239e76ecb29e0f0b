// Invoice and stored-receipt endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/url_encoding.h"

#include <QLoggingCategory>

namespace {

// Submits invoices and reads stored ones back as records, delivery-note bytes or lines of search
// results. Invoice numbers are encoded as path segments and option texts as query values. On
// failure printInvoice returns an error record, getLastTransaction gives null, and the other
// requests throw.
Q_LOGGING_CATEGORY(lcInvoices, "esir.mw")

QString invoicesFlag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Encoding keeps a number that contains a slash within its own segment.
QString invoicePath(const QString& invoiceNumber)
{
    return QStringLiteral("invoices/") + encodePathSegment(invoiceNumber);
}

} // namespace

QCoro::Task<OrError<InvoiceResult>> PosMwUtils::printInvoice(InvoiceSubmission submission)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(submission.path()), submission.body(), submission.timeoutSeconds(), submission.requestId);
    // Stands before the error check so that failed final invoices are logged too, with status and
    // body.
    if (submission.isFinalInvoice)
        qCInfo(lcInvoices).noquote() << "Final invoice answer:" << response.status << response.text();
    if (auto error = http_failure::errorRecordIfFailed(response))
        co_return *error;
    co_return mw_answer::record<InvoiceResult>(response);
}

QCoro::Task<TransactionResponse> PosMwUtils::getTransaction(QString invoiceNumber, TransactionOptions options)
{
    // The advanced option selects a separate address: number "15" is read from
    // "invoices/advance/15" instead of "invoices/15".
    const QString path = options.advanced
        ? QStringLiteral("invoices/advance/") + encodePathSegment(invoiceNumber)
        : invoicePath(invoiceNumber);
    // Opens the query with "?", so the path must not bring one of its own. All three parameters
    // are sent, even when a text is empty.
    const QString query = QStringLiteral("?includeHeaderAndFooter=") + invoicesFlag(options.includeHeaderAndFooter)
        + QStringLiteral("&receiptLayout=") + encodeQueryValue(options.receiptLayout)
        + QStringLiteral("&imageFormat=") + encodeQueryValue(options.imageFormat);
    const HttpResponse response = co_await HttpUtils::getFromApi(address(path + query));
    http_failure::throwIfFailed(response);
    co_return mw_answer::record<TransactionResponse>(response);
}

QCoro::Task<TransactionResponse> PosMwUtils::getTransaction(QString invoiceNumber)
{
    // The default options are a temporary, but the called overload takes them by value, so its
    // coroutine keeps its own copy.
    return getTransaction(std::move(invoiceNumber), TransactionOptions {});
}

QCoro::Task<std::optional<TransactionResponse>> PosMwUtils::getLastTransaction()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("invoices/last")));
    // Any failed answer gives null, so null doesn't prove that there is no last invoice.
    if (!response.isSuccess())
        co_return std::nullopt;
    co_return mw_answer::record<TransactionResponse>(response);
}

QCoro::Task<QByteArray> PosMwUtils::getDeliveryNote(
    QString invoiceNumber, QString imageFormat, QString receiptLayout, QString email, bool print)
{
    QString url = address(invoicePath(invoiceNumber) + QStringLiteral("/delivery-note?receiptLayout=")
        + encodeQueryValue(receiptLayout) + QStringLiteral("&imageFormat=") + encodeQueryValue(imageFormat));
    // The query is already open at this point, so optional parts are appended with "&". An empty
    // email leaves its parameter out.
    if (print)
        url += QStringLiteral("&print=true");
    if (!email.isEmpty())
        url += QStringLiteral("&email=") + encodeQueryValue(email);
    const HttpResponse response = co_await HttpUtils::getFromApi(url, true);
    http_failure::throwIfFailed(response);
    co_return response.data;
}

QCoro::Task<QStringList> PosMwUtils::searchTransactions(Json filter, QString order)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(QStringLiteral("invoices/search?order=") + encodeQueryValue(order)), std::move(filter));
    http_failure::throwIfFailed(response);
    // Splitting gives at least one entry even for an empty body, so constLast is valid. "A\nB\n"
    // splits into "A", "B" and an empty text, which is dropped; an empty body ends as an empty
    // list. Only one trailing entry is removed, so blank lines before it stay.
    QStringList lines = response.text().split(QLatin1Char('\n'));
    if (lines.constLast().isEmpty())
        lines.removeLast();
    co_return lines;
}
