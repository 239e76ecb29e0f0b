/*
 * Checks an invoice against field limits, reference rules and value ranges, and turns the
 * resulting codes into text for the cashier. `validateInvoiceRequest` passes one `Findings`
 * through a check per part of the invoice; no check stops the others, so one run reports every
 * problem it finds. The collected findings leave as an `ErrorResponse`, the same type that
 * `errorResponseToString` turns into translated lines.
 */
#include "services/invoice_validation.h"

#include "models/lpfr/status_codes.h"
#include "services/invoice_totals.h"
#include "services/translator.h"
#include "utils/rounding.h"

#include <QRegularExpression>
#include <QSet>

namespace invoice_validation {

namespace {

// The text limits count UTF-16 units, as `QString::size()` does, and are inclusive: a cashier of
// 50 passes, one of 51 does not.
constexpr qsizetype kMaxCashier = 50;
constexpr qsizetype kMaxBuyerId = 20;
constexpr qsizetype kMaxCostCenter = 50;
constexpr qsizetype kMaxInvoiceNumber = 60;
constexpr qsizetype kMaxReferentNumber = 50;
constexpr qsizetype kMaxItemName = 2048;
// Both ends of the quantity range are allowed: 0.001 passes, 0 does not.
constexpr double kMinQuantity = 0.001;
constexpr double kMaxQuantity = 99999999999.999;
constexpr double kMaxUnitPrice = 999999999999.99;

// Collects findings in the order they are added. Each call makes its own entry, so a property with
// two problems appears twice.
class Findings {
public:
    void add(const QString& property, const char* code)
    {
        m_error.addError(ModelState { property, { QString::fromLatin1(code) } });
    }
    // Moves the collected error out, so call it once, after the last check.
    ErrorResponse take() { return std::move(m_error); }

private:
    // The model state starts as an empty list, not absent, so `add` has a list to extend and a
    // passing invoice returns with an empty one.
    ErrorResponse m_error { .message = {}, .details = {}, .modelState = QList<ModelState> {}, .statusCode = {},
                            .invoiceResponse = {} };
};

// An absent text passes; whether a field is required is checked separately.
bool tooLong(const std::optional<QString>& text, qsizetype max)
{
    return text && text->size() > max;
}

bool presentAndEmpty(const std::optional<QString>& text)
{
    return text && text->isEmpty();
}

// A fiscal invoice number: two parts of 8 characters and a counter, separated by "-".
bool isInvoiceNumber(const QString& text)
{
    // Static, so the pattern is compiled once. It is anchored at both ends: "ABCDEFGH-12345678-42"
    // matches, while a missing counter or text after it does not.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[^-]{8}-[^-]{8}-[0-9]+")));
    return pattern.match(text).hasMatch();
}

// An absent option passes, since it is not a wrong value.
bool isZeroOrOne(const std::optional<qint64>& value)
{
    return !value || *value == 0 || *value == 1;
}

void checkHeader(const Invoice& invoice, Findings& findings)
{
    const QString buyerId = QStringLiteral("buyerId");
    const QString costCenter = QStringLiteral("buyerCostCenterId");
    const QString invoiceNumber = QStringLiteral("invoiceNumber");

    if (tooLong(invoice.cashier, kMaxCashier))
        findings.add(QStringLiteral("cashier"), "2803");
    if (presentAndEmpty(invoice.buyerId))
        findings.add(buyerId, "2805");
    if (tooLong(invoice.buyerId, kMaxBuyerId))
        findings.add(buyerId, "2803");
    if (presentAndEmpty(invoice.buyerCostCenterId))
        findings.add(costCenter, "2805");
    if (tooLong(invoice.buyerCostCenterId, kMaxCostCenter))
        findings.add(costCenter, "2801");
    // A cost center needs a buyer. When the buyer id is present but empty, this adds 2800 to the
    // 2805 already reported above.
    if (invoice.buyerCostCenterId && !invoice.buyerCostCenterId->isEmpty()
        && (!invoice.buyerId || invoice.buyerId->isEmpty()))
        findings.add(buyerId, "2800");
    if (presentAndEmpty(invoice.invoiceNumber))
        findings.add(invoiceNumber, "2805");
    if (tooLong(invoice.invoiceNumber, kMaxInvoiceNumber))
        findings.add(invoiceNumber, "2803");
    if (invoice.payment.isEmpty())
        findings.add(QStringLiteral("payment"), "2800");
    if (invoice.items.isEmpty())
        findings.add(QStringLiteral("items"), "2800");
}

void checkReference(const Invoice& invoice, Findings& findings)
{
    const QString number = QStringLiteral("referentDocumentNumber");
    const std::optional<QString>& ref = invoice.referentDocumentNumber;
    if (tooLong(ref, kMaxReferentNumber))
        findings.add(number, "2803");
    // The format is checked only for a text that is neither empty nor too long, so one bad number
    // gets one code instead of a second for the same cause.
    if (ref && !ref->isEmpty() && ref->size() <= kMaxReferentNumber && !isInvoiceNumber(*ref))
        findings.add(number, "2806");
    if (presentAndEmpty(ref))
        findings.add(number, "2800");

    // Refunds and copies point back to an earlier document, so they need both its number and its
    // time.
    const bool needsReference
        = invoice.transactionType == TransactionType::Refund || invoice.invoiceType == InvoiceType::Copy;
    // Tests only for an absent number; an empty one has just been reported with the same code and
    // would appear twice.
    if (needsReference && !ref)
        findings.add(number, "2800");
    if (needsReference && !invoice.referentDocumentDT)
        findings.add(QStringLiteral("referentDocumentDT"), "2800");

    // A refund can't pay back more than its lines are worth: payments of 60 and 50 against lines
    // of 100 give 3100, exactly 100 passes. Both sums are rounded before they are compared, so
    // floating-point noise does not trigger it.
    if (invoice.transactionType == TransactionType::Refund
        && invoice_totals::paymentTotal(invoice) > invoice_totals::currentSum(invoice))
        findings.add(QStringLiteral("payment"), "3100");
}

void checkOptions(const Invoice& invoice, Findings& findings)
{
    if (!invoice.options)
        return;
    if (!isZeroOrOne(invoice.options->omitTextualRepresentation))
        findings.add(QStringLiteral("options.omitTextualRepresentation"), "2805");
    if (!isZeroOrOne(invoice.options->omitQRCodeGen))
        findings.add(QStringLiteral("options.omitQrCodeGen"), "2805");
}

void checkPayments(const Invoice& invoice, Findings& findings)
{
    for (qsizetype i = 0; i < invoice.payment.size(); ++i) {
        // Zero is allowed, as in the default payment of a pro-forma. Unlike the line findings, the
        // path carries the real index: the second payment is "payment[1].amount".
        if (invoice.payment[i].amount < 0)
            findings.add(QStringLiteral("payment[%1].amount").arg(i), "2805");
    }
}

bool hasRepeatedLabel(const QStringList& labels)
{
    // The set keeps one of each label, so "A", "B", "A" shrinks from 3 to 2 and is reported. An
    // empty list gives 0 on both sides and is left to the caller's own test.
    return QSet<QString>(labels.cbegin(), labels.cend()).size() != labels.size();
}

void checkLines(const Invoice& invoice, Findings& findings)
{
    const QString gtin = QStringLiteral("items[0].gtin");
    const QString name = QStringLiteral("items[0].name");
    const QString quantity = QStringLiteral("items[0].quantity");
    const QString unitPrice = QStringLiteral("items[0].unitPrice");
    const QString labels = QStringLiteral("items[0].labels");

    for (const Item& item : invoice.items) {
        // A line without a gtin passes; one that is present needs 8 to 14 characters, so an empty
        // text fails.
        if (item.gtin && (item.gtin->size() < 8 || item.gtin->size() > 14))
            findings.add(gtin, "2805");
        if (item.name.size() > kMaxItemName)
            findings.add(name, "2803");
        // Written as "inside the range" so that NaN, which compares false, fails too.
        if (!(item.quantity >= kMinQuantity && item.quantity <= kMaxQuantity))
            findings.add(quantity, "2805");
        // A price of 0 is allowed, and NaN fails here as it does for the quantity.
        if (!(item.unitPrice >= 0 && item.unitPrice <= kMaxUnitPrice))
            findings.add(unitPrice, "2805");
        if (item.name.isEmpty())
            findings.add(name, "2805");
        if (item.labels.isEmpty())
            findings.add(labels, "2310");
        if (hasRepeatedLabel(item.labels))
            findings.add(labels, "2310");
    }
}

} // namespace

// The order of the calls is the order of the findings, and so of the lines the cashier reads.
ErrorResponse validateInvoiceRequest(const Invoice& invoice)
{
    Findings findings;
    checkHeader(invoice, findings);
    checkReference(invoice, findings);
    checkOptions(invoice, findings);
    checkPayments(invoice, findings);
    checkLines(invoice, findings);
    return findings.take();
}

QString printErrText(const QString& code, const QString& description)
{
    return translateOr(QStringLiteral("printErr") + code, QStringLiteral("printError"),
                       { { QStringLiteral("p"), description } });
}

std::optional<QString> errorResponseToString(const ErrorResponse& error)
{
    // Absent and empty model states both mean that there is nothing to tell.
    if (!error.modelState || error.modelState->isEmpty())
        return std::nullopt;
    QStringList lines;
    for (const ModelState& entry : *error.modelState) {
        // An entry without a property (the middleware's own errors) ends after the blank.
        const QString field = entry.property ? translate(*entry.property) : QString();
        // An entry with two codes gives two lines that share its field. If no entry has a code,
        // the result is an empty string, not an absent one, so callers that need text must test
        // for both.
        for (const QString& code : entry.errors)
            lines.append(printErrText(code, StatusCodes::getDescription(error, code)) + QLatin1Char(' ') + field);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace invoice_validation
