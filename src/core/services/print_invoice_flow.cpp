/*
 * Submits the current invoice, prints its receipt where the app does so itself, and keeps a sale
 * whose outcome is unknown from being fiscalised twice. `run()` wraps `steps()`, which settles an
 * earlier unconfirmed sale, checks the printer, completes and validates the invoice, and sends it.
 * The answer goes to `fiscalised`, `refused` or `outcomeUnknown`, which tell the cashier and give
 * the result code. `DataService` carries the state between runs: `unconfirmedSale` for an attempt
 * without a clear answer, `invoiceResponse` for one that was fiscalised but failed later.
 */
#include "services/print_invoice_flow.h"

#include "models/invoice/nbs_ips_qr_code_data.h"
#include "services/data_service.h"
#include "services/invoice_validation.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/http_utils.h"
#include "utils/last_receipt.h"
#include "utils/mw_answer.h"
#include "utils/pos_mw_utils.h"
#include "utils/rounding.h"
#include "utils/usb_printer_utils.h"

#include <QCoroTimer>
#include <QLoggingCategory>

#include <chrono>
#include <variant>

namespace {

Q_LOGGING_CATEGORY(lcPrint, "esir.print")

constexpr int kTimeoutStatus = 408;
// Used when the settings hold no numeric "receiptsDelay".
constexpr int kDefaultReceiptsDelaySeconds = 5;
constexpr qsizetype kMaxDetailLength = 200; // of a middleware answer shown in an alert

// Null when the settings are absent, are not an object, or hold null under the key, so callers
// need one test. The pointer leads into the service's settings: use it before they can change.
const Json* settingOf(const DataService& service, std::string_view key)
{
    if (!service.deviceSettings || !service.deviceSettings->is_object())
        return nullptr;
    const Json& value = json::field(*service.deviceSettings, key);
    return value.is_null() ? nullptr : &value;
}

// The payee of the IPS QR code as the settings keep it; an unreadable text counts as none.
NbsIpsQrCodeData storedPayee(const DataService& service)
{
    // Without preferences an empty object is parsed, so the caller gets a payee either way.
    const QString text = service.prefs ? service.prefs->get(pref::ipsQrSettings) : QStringLiteral("{}");
    try {
        return NbsIpsQrCodeData::fromJson(json::parseObject(text.toUtf8()));
    } catch (const std::exception& e) {
        qCWarning(lcPrint).noquote() << "the IPS QR payee settings cannot be read:" << e.what();
        return NbsIpsQrCodeData {};
    }
}

// Gives 0 when there is no advance payment.
double advancePaymentSum(const DataService& service)
{
    double sum = 0;
    for (const AdvancePayment& part : service.advancePayment.value_or(QList<AdvancePayment> {}))
        sum += part.amount;
    return rounding::money(sum);
}

QString printErrText(qint64 code, const QString& description)
{
    return invoice_validation::printErrText(QString::number(code), description);
}

QString printErrorText(const QString& detail)
{
    return translate(QStringLiteral("printError"), { { QStringLiteral("p"), detail } });
}

// The payment an invoice is submitted with when it has none (and a pro-forma's always).
void fillDefaultPayment(const DataService& service, Invoice& invoice)
{
    // A pro-forma collects no money, so payments already entered are replaced by a single cash
    // payment of 0.
    if (invoice.invoiceType == InvoiceType::Proforma) {
        invoice.payment = { Payment { .amount = 0, .paymentType = PaymentType::Cash } };
        return;
    }
    if (!invoice.payment.isEmpty())
        return;
    // An advance invoice is paid with the sum of its advance parts. Others are paid with what is
    // left to pay: a total of 150 with 40 paid in advance gives 110.
    const double amount = invoice.invoiceType == InvoiceType::Advance
        ? advancePaymentSum(service)
        : rounding::money(service.currentSum() - service.advancePaid().value_or(0));
    invoice.payment = { Payment { .amount = amount, .paymentType = service.defaultPaymentType() } };
}

} // namespace

PrintInvoiceFlow::PrintInvoiceFlow(DataService& service, bool share, std::optional<QString> lumoTransactionId)
    : m_service(service)
    , m_share(share)
    , m_lumoTransactionId(std::move(lumoTransactionId))
{
}

// Turns every exception from `steps()` into a result code and an alert. The failure is only noted
// in the handlers and dealt with after them, because `co_await` is not allowed inside a catch
// block.
QCoro::Task<int> PrintInvoiceFlow::run()
{
    std::optional<int> result;
    QString failure;
    try {
        result = co_await steps();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    if (result)
        co_return *result;
    qCWarning(lcPrint).noquote() << "the print ended with a failure:" << failure;
    // Once the submission was handed over, it may have been carried out.
    if (m_sending)
        co_return co_await outcomeUnknown();
    co_return co_await alert(printErrorText(failure), print_result::refused);
}

// The order matters: nothing is sent before the earlier sale is settled, the printer is ready and
// the invoice is valid. Each early return ends the run with its own result code.
QCoro::Task<int> PrintInvoiceFlow::steps()
{
    DataService& s = m_service;
    if (s.unconfirmedSale) {
        // The comparison works on a copy that has the default payment filled in, because the
        // earlier attempt was recorded after the same filling. The service's invoice stays
        // untouched until the printer is known to be ready.
        Invoice bill = s.invoice;
        fillDefaultPayment(s, bill);
        if (s.unconfirmedSale->isSameSale(bill)) {
            // A value ends the run; no value means that the cashier chose to send the same sale
            // again.
            if (const std::optional<int> result = co_await settleUnconfirmed())
                co_return *result;
            m_repeat = true;
        } else {
            // The cashier changed the bill after being told the outcome is unknown: a new sale.
            s.unconfirmedSale.reset();
        }
    }

    if (!co_await printerReady())
        co_return print_result::refused;
    // Comes before validation, since an invoice without payments is reported as incomplete, and
    // fills the service's own invoice, which `submission()` copies later.
    fillDefaultPayment(s, s.invoice);
    if (const std::optional<QString> message = s.validateInvoice())
        co_return co_await alert(*message, print_result::invalid);
    const std::optional<QString> format = receiptImageFormat();
    // Must run before `submission()`, which copies the invoice with its QR data.
    applyIpsQrData();

    InvoiceSubmission sub = submission(format);
    // Written once before anything is sent: a sale that cannot be written is refused here and
    // never reported as an attempt of unknown outcome.
    QString unwritable;
    try {
        (void)sub.body();
    } catch (const std::exception& e) {
        unwritable = QString::fromUtf8(e.what());
    }
    if (!unwritable.isEmpty()) {
        qCWarning(lcPrint).noquote() << "the invoice cannot be written:" << unwritable;
        co_return co_await alert(printErrorText(unwritable), print_result::refused);
    }

    // The stored sale is tested again because it may have been cleared while the printer check was
    // awaited. A repeat carries the first attempt's id, so both submissions can be recognised as
    // one request.
    if (m_repeat && s.unconfirmedSale) {
        sub.requestId = s.unconfirmedSale->requestId;
    } else {
        m_repeat = false;
        // The last receipt is read before sending, so that a later look has something to compare
        // with: a receipt that was already there does not prove that this sale went through.
        const LastReceipt before = co_await LastReceipt::read();
        sub.requestId = HttpUtils::newRequestId();
        // Recorded before the submission is moved into the call below. It becomes the service's
        // `unconfirmedSale` only if the outcome turns out to be unknown.
        m_attempt = UnconfirmedSale::of(sub, before, *sub.requestId);
    }

    // From here on, `run()` treats an exception as an unknown outcome instead of a refusal. Set it
    // no earlier, or a failure before sending would be kept as a possible sale.
    m_sending = true;
    bool unanswered = false;
    OrError<InvoiceResult> answer = ErrorResponse {};
    try {
        answer = co_await PosMwUtils::printInvoice(std::move(sub));
    } catch (const std::exception& e) {
        // A lost or refused connection, or an answer that cannot be read (even a success's).
        qCWarning(lcPrint).noquote() << "the submission ended without a readable answer:" << e.what();
        unanswered = true;
    }
    if (unanswered)
        co_return co_await outcomeUnknown();
    // `fiscalised` and `refused` take references into `answer`, which lives in this coroutine's
    // frame, so they must be awaited here and not started on their own.
    if (const auto* result = std::get_if<InvoiceResult>(&answer))
        co_return co_await fiscalised(*result);
    const ErrorResponse& error = std::get<ErrorResponse>(answer);
    // A timeout leaves open whether the sale was signed. With an invoice response it is known to
    // be fiscalised, so that case goes on to `refused`, which keeps the response.
    if (error.statusCode == kTimeoutStatus && !error.invoiceResponse)
        co_return co_await outcomeUnknown();
    co_return co_await refused(error);
}

// Looks for the receipt of the earlier attempt, asks the cashier if there is none, and looks once
// more unless told to send. Only an explicit "send anyway" returns no value and lets `steps()` go
// on.
QCoro::Task<std::optional<int>> PrintInvoiceFlow::settleUnconfirmed()
{
    if (const std::optional<QString> number = co_await lookForReceipt())
        co_return co_await alreadyFiscalised(*number);
    const bool sendAnyway = co_await Notifier::instance().askQuestion(
        translate(QStringLiteral("printOutcomePending")), translate(QStringLiteral("printSendAnyway")),
        translate(QStringLiteral("printLookAgain")), translate(QStringLiteral("printOutcomePendingTitle")));
    // The sale may have been cleared while the question was open; then there is nothing to repeat
    // and the run ends with an alert. Dismissing the question counts as "look again", so it can't
    // cause a second submission.
    if (sendAnyway && m_service.unconfirmedSale)
        co_return std::nullopt;
    if (const std::optional<QString> number = co_await lookForReceipt())
        co_return co_await alreadyFiscalised(*number);
    co_return co_await alert(translate(QStringLiteral("printOutcomeUnknown")), print_result::refused);
}

// Compares the newest receipt with the unconfirmed sale. A match clears the sale, so the caller
// must pass the number on: a second call would find nothing.
QCoro::Task<std::optional<QString>> PrintInvoiceFlow::lookForReceipt()
{
    const LastReceipt last = co_await LastReceipt::read();
    // Tested after the await, because the sale may have been cleared while the receipt was being
    // read.
    if (!m_service.unconfirmedSale)
        co_return std::nullopt;
    std::optional<QString> number = m_service.unconfirmedSale->receiptIn(last);
    if (number)
        m_service.unconfirmedSale.reset();
    co_return number;
}

// False means that the cashier has already seen an alert with the reason, so `steps()` returns
// without another one.
QCoro::Task<bool> PrintInvoiceFlow::printerReady()
{
    const Invoice& invoice = m_service.invoice;
    const bool hasEmail = invoice.email && !invoice.email->isEmpty();
    // The device's printer is not asked about when the app runs against the cloud or the receipt
    // goes out by email or sharing.
    if (m_service.isCloud() || hasEmail || m_share)
        co_return true;
    // PosMwUtils::getStatus, keeping the answer: when it cannot be read, its text (the
    // transport's "Error: ..." when the middleware cannot be reached) tells the cashier why.
    const HttpResponse response
        = co_await HttpUtils::getFromApi(PosMwUtils::address(QStringLiteral("device/")));
    Json status;
    bool readable = true;
    try {
        status = mw_answer::map(response);
    } catch (const std::exception& e) {
        qCWarning(lcPrint).noquote() << "the device status cannot be read:" << response.status << e.what();
        readable = false;
    }
    if (!readable) {
        // The alert shows at most 200 characters of the answer. An empty answer leaves only the
        // status to show, such as "HTTP 503".
        QString detail = response.text().trimmed().left(kMaxDetailLength);
        if (detail.isEmpty())
            detail = QStringLiteral("HTTP ") + QString::number(response.status);
        co_await Notifier::instance().showAlert(printErrorText(detail));
        co_return false;
    }
    const Json& printer = json::field(status, "printerStatus");
    if (!printer.is_object())
        co_return true; // the device says nothing about a printer
    // Only the integer 0 is ready: 3.0, "0" or a missing status are not.
    const Json& code = json::field(printer, "status");
    if (code.is_number_integer() && code.get<qint64>() == 0)
        co_return true;
    qCDebug(lcPrint).noquote() << "printer not ready:" << QString::fromUtf8(json::dump(status));
    // No conditional expressions with class temporaries in coroutines: GCC 12 destroys them twice.
    const Json& description = json::field(printer, "description");
    QString detail;
    if (!description.is_null())
        detail = json::valueText(description);
    // A missing status leaves the code empty, so the text is looked up under plain "printErr",
    // with "printError" as the fallback.
    QString codeText;
    if (!code.is_null())
        codeText = json::valueText(code);
    QString text = invoice_validation::printErrText(codeText, detail);
    co_await Notifier::instance().showAlert(std::move(text));
    co_return false;
}

// The first match wins: a cloud PDF printer, then a cloud USB printer with the type from its
// settings, then the email preference. No value means that no format is asked for.
std::optional<QString> PrintInvoiceFlow::receiptImageFormat() const
{
    if (m_service.isCloudPdfPrinter())
        return QStringLiteral("Pdf");
    if (m_service.isCloudUsbPrinter()) {
        const Json* type = settingOf(m_service, "printerType");
        return type ? std::optional(json::valueText(*type)) : std::nullopt;
    }
    if (m_service.invoice.email)
        return m_service.prefs ? m_service.prefs->get(pref::imageFormatEmail) : QStringLiteral("Png");
    return std::nullopt;
}

// Brings the QR data of the service's invoice in line with its type and the settings. Only a
// pro-forma sale keeps such data.
void PrintInvoiceFlow::applyIpsQrData()
{
    Invoice& invoice = m_service.invoice;
    const bool proformaSale
        = invoice.invoiceType == InvoiceType::Proforma && invoice.transactionType == TransactionType::Sale;
    // Clears data left over from when the same invoice was still a pro-forma sale.
    if (!proformaSale) {
        invoice.nbsIpsQrCodeData.reset();
        return;
    }
    // With the setting off, data already on the invoice stays as it is.
    if (!m_service.prefs || !m_service.prefs->isOn(pref::ipsQrEnabled))
        return;
    const NbsIpsQrCodeData payee = storedPayee(m_service);
    // With nothing entered yet, the stored payee is taken whole, including whatever else the
    // settings hold.
    if (!invoice.nbsIpsQrCodeData) {
        invoice.nbsIpsQrCodeData = payee;
        return;
    }
    // The payee comes from the settings; code, purpose and reference stay as entered.
    if (payee.accountNumber)
        invoice.nbsIpsQrCodeData->accountNumber = payee.accountNumber;
    if (payee.businessName)
        invoice.nbsIpsQrCodeData->businessName = payee.businessName;
}

// Copies what the request needs, so later changes to the service don't reach a submission under
// way. The request id is left for `steps()`, which knows whether this is a repeat.
InvoiceSubmission PrintInvoiceFlow::submission(std::optional<QString> format) const
{
    const DataService& s = m_service;
    InvoiceSubmission sub;
    sub.invoice = s.invoice;
    // Set when an earlier run was fiscalised but failed later; `refused` stores it and
    // `fiscalised` clears it.
    sub.invoiceResponse = s.invoiceResponse;
    sub.advanceAmounts = s.advanceAmounts;
    sub.share = m_share;
    sub.receiptImageFormat = std::move(format);
    sub.lumoTransactionId = m_lumoTransactionId;
    sub.isFinalInvoice = s.isFinalInvoice;
    sub.advanceLastInvoiceNumber = s.advanceLastInvoiceNumber;
    sub.advanceLastInvoiceDateTime = s.advanceLastInvoiceDateTime;
    sub.advancePayment = s.advancePayment;
    sub.note = s.note;
    // A device with its own printer prints whatever the preference says; otherwise the preference
    // decides.
    sub.printEnabled = s.hasInternalPrinter() || (s.prefs && s.prefs->isOn(pref::prefPrintEnabled));
    sub.receiptLayoutEmail = s.prefs ? s.prefs->get(pref::receiptLayoutEmail) : std::nullopt;
    sub.deviceSettings = s.deviceSettings;
    return sub;
}

// The sale is signed, so the state that could lead to a second submission is cleared before any
// printing starts. The previous PDF goes too, so that it can't be taken for this invoice's.
QCoro::Task<int> PrintInvoiceFlow::fiscalised(const InvoiceResult& result)
{
    m_service.unconfirmedSale.reset();
    m_service.lastInvoicePdf.reset();
    m_service.lastInvoiceNumber = result.invoiceNumber.value_or(QString());
    m_service.invoiceResponse.reset();

    if (m_service.isCloudUsbPrinter()) {
        bool printed = false;
        try {
            printed = co_await printOnUsb(result);
        } catch (const std::exception& e) {
            // The sale is fiscalised: a printer failure must not leave it to be submitted again.
            qCWarning(lcPrint).noquote()
                << "USB printing of" << m_service.lastInvoiceNumber << "failed:" << e.what();
        }
        // A printer that reports failure and one that throws end alike: `printed` stays false and
        // the result says that the sale itself went through.
        co_return printed ? print_result::done : print_result::failedAfterFiscal;
    }
    if (m_service.isCloudPdfPrinter())
        m_service.lastInvoicePdf = result.invoiceImagePdfBase64;
    co_return print_result::done;
}

QCoro::Task<bool> PrintInvoiceFlow::printOnUsb(const InvoiceResult& result)
{
    const bool cpcl = m_service.isCloudCpclPrinter();
    // Picks the image in the printer's language and decodes it. An image the answer lacks becomes
    // empty data.
    const auto imageOf = [cpcl](const InvoiceResult& r) {
        return QByteArray::fromBase64(
            (cpcl ? r.invoiceImageCpclBase64 : r.invoiceImageEscPosBase64).value_or(QString()).toLatin1());
    };
    // The referenced receipt comes out first, then a pause, then the new one. If the first can't
    // be printed, the second is not tried and the caller reports a failure.
    if (result.refInvoiceResponse) {
        if (!co_await UsbPrinterUtils::instance().printData(imageOf(*result.refInvoiceResponse)))
            co_return false;
        const Json* delay = settingOf(m_service, "receiptsDelay");
        // A numeric setting of 8 waits 8 seconds; a missing one or the text "8" falls back to 5.
        const int seconds = delay && delay->is_number() ? delay->get<int>() : kDefaultReceiptsDelaySeconds;
        co_await QCoro::sleepFor(std::chrono::seconds(seconds));
    }
    co_return co_await UsbPrinterUtils::instance().printData(imageOf(result));
}

QCoro::Task<int> PrintInvoiceFlow::refused(const ErrorResponse& error)
{
    // A refused first attempt was not carried out. A refused repeat says nothing certain about
    // the first attempt, which stays unconfirmed.
    m_attempt.reset();
    // A status together with an invoice response means that the sale was signed before the error.
    // That settles even a repeat, so the unconfirmed sale can go; a repeat refused without a
    // response keeps it.
    const bool fiscalisedBefore = error.statusCode && error.invoiceResponse;
    if (!m_repeat || fiscalisedBefore)
        m_service.unconfirmedSale.reset();
    // Errors without a status are told by their findings. No findings gives the general text, and
    // a message starting with "PIN" gives the result that asks for the PIN.
    if (!error.statusCode) {
        if (!error.modelState || error.modelState->isEmpty())
            co_return co_await alert(translate(QStringLiteral("errorLpfr")), print_result::refused);
        if (error.message.startsWith(QLatin1String("PIN")))
            co_return co_await alert(translate(QStringLiteral("requiredPinAlert")), print_result::needsPin);
        // The findings may yield no text, for instance when their code lists are empty; the
        // error's own message is shown then.
        QString text = DataService::errorResponseToString(error).value_or(QString());
        if (text.isEmpty())
            text = translate(QStringLiteral("printError"), { { QStringLiteral("p"), error.message } });
        co_return co_await alert(text, print_result::refused);
    }
    if (error.message.contains(QLatin1String("Missing VPFR PAC")))
        co_return co_await alert(translate(QStringLiteral("requiredPacAlert")), print_result::needsPin);
    const QString text = printErrText(*error.statusCode, error.message);
    if (!error.invoiceResponse && m_repeat && m_service.unconfirmedSale) {
        // The repeat was refused, but the first attempt may still have been signed: the cashier
        // must not take the sale for failed and clear it.
        co_return co_await alert(text + QStringLiteral("\n\n") + translate(QStringLiteral("printOutcomeUnknown")),
                                 print_result::refused);
    }
    if (!error.invoiceResponse)
        co_return co_await alert(text, print_result::refused);
    // Fiscalised, then a later step failed: the next submission sends this answer along, so the
    // middleware does not fiscalise the same invoice twice.
    m_service.invoiceResponse = error.invoiceResponse;
    co_return co_await alert(text, print_result::failedAfterFiscal);
}

// Reached from a timeout, an unreadable answer or an exception during sending. The sale is stored
// first, because `lookForReceipt` compares against the stored one; without a match it stays there
// for the next run to settle.
QCoro::Task<int> PrintInvoiceFlow::outcomeUnknown()
{
    // A repeat keeps the sale as its first attempt left it: the earliest receipt known before
    // and the first "RequestId".
    if (!m_repeat && m_attempt)
        m_service.unconfirmedSale = m_attempt;
    m_attempt.reset();
    if (const std::optional<QString> number = co_await lookForReceipt())
        co_return co_await alreadyFiscalised(*number);
    co_return co_await alert(translate(QStringLiteral("printOutcomeUnknown")), print_result::refused);
}

// `lookForReceipt` has already cleared the unconfirmed sale. The result is `failedAfterFiscal`
// rather than `refused`, because the receipt exists and the bill must not be sold again.
QCoro::Task<int> PrintInvoiceFlow::alreadyFiscalised(QString number)
{
    m_service.lastInvoiceNumber = number;
    const QString text
        = translate(QStringLiteral("printOutcomeConfirmed"), { { QStringLiteral("number"), number } });
    co_return co_await alert(text, print_result::failedAfterFiscal);
}

// Gives the result only after the alert has completed, so callers can end with a single
// `co_return`. The message is taken by value because the coroutine must own it while it is
// suspended.
QCoro::Task<int> PrintInvoiceFlow::alert(QString message, int result)
{
    co_await Notifier::instance().showAlert(std::move(message));
    co_return result;
}
