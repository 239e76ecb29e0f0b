/*
 * Checks and converts the data behind an NBS IPS QR code. For the payee, payeeError checks the
 * form's texts, and payeeJson and readPayee turn the record into JSON and back. For an invoice,
 * fieldsFrom splits stored data into editable fields, invoiceFieldsError checks them, and
 * invoiceData joins them with the payee into data again. invoiceData reports no errors, so the
 * fields must have passed invoiceFieldsError first.
 */
#include "utils/ips_qr_rules.h"

#include "utils/json.h"
#include "utils/mod97.h"

#include <cmath>
#include <limits>

namespace ips_qr_rules {

namespace {

constexpr qsizetype kAccountLength = 18;
// The smallest count that gives each part of expandAccountNumber a digit of its own: 3 for the
// bank, 1 for the account and 2 for the control part.
constexpr qsizetype kMinAccountDigits = 6;
constexpr qsizetype kPurposeLength = 35;
constexpr qsizetype kReferenceLength = 20;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Works on single UTF-16 units, so a character outside the basic plane arrives as two surrogates
// and is refused, as is a combining accent typed after a plain letter.
bool isIpsChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u' ' && u <= u'~')
        return u != u'>' && u != u'\\' && u != u'|';
    static const QString extra = QStringLiteral("ŠĐČĆŽšđčćž\u201C\u201D\u201E");
    return extra.contains(c);
}

bool allDigits(const QString& text, qsizetype length)
{
    if (text.size() != length)
        return false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

QString memberText(const Json& object, std::string_view key, bool numberAllowed = false)
{
    const Json& value = json::field(object, key);
    if (value.is_string())
        return json::toQString(value.get<std::string>());
    if (!numberAllowed)
        return {};
    if (value.is_number_integer())
        return json::valueText(value);
    // A whole number written as a float, as another writer may keep the account.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The bound of 1e18 keeps the number to 18 digits, the length of an account, and inside
        // qint64, so the cast is defined. A value such as 2.5 fails the floor comparison and reads
        // as empty.
        if (std::isfinite(number) && number >= 0 && number < 1e18 && number == std::floor(number))
            return QString::number(qint64(number));
    }
    return {};
}

} // namespace

bool isIpsText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isIpsChar(c))
            return false;
    }
    return true;
}

bool isAlphanumeric(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isAsciiLetterOrDigit(c))
            return false;
    }
    return true;
}

// True for the characters that may stay. The dash is let through because invoiceFieldsError and
// invoiceData take it out again with accountDigits.
bool isReferenceInputChar(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == u'-';
}

// Only dashes are removed; letters and spaces stay in the result and count towards its size, so
// callers still have to check for digits.
QString accountDigits(const QString& typed)
{
    QString digits = typed;
    digits.remove(QLatin1Char('-'));
    return digits;
}

QString expandAccountNumber(const QString& typed)
{
    const QString d = accountDigits(typed);
    const qsizetype n = d.size();
    const QString bank = d.left(qMin<qsizetype>(3, n)).leftJustified(3, QLatin1Char('0'));
    QString account;
    QString control = QStringLiteral("00");
    if (n <= 3) {
        account = QString(13, QLatin1Char('0'));
    } else if (n <= 5) {
        // With 4 or 5 digits there is no control part to split off, as the last two would eat into
        // the bank or leave the account empty. "12345" gives bank "123", account "0000000000045"
        // and control "00".
        account = d.mid(3).rightJustified(13, QLatin1Char('0'));
    } else {
        // The middle is what remains after 3 bank and 2 control digits. rightJustified pads but
        // does not cut, so 20 digits keep a middle of 15 and come out as 20 characters, which
        // payeeError then reports as a wrong length.
        account = d.mid(3, n - 5).rightJustified(13, QLatin1Char('0'));
        control = d.right(2);
    }
    return bank + account + control;
}

QString formatAccountNumber(const QString& number)
{
    if (number.size() != kAccountLength)
        return number;
    return number.left(3) + QLatin1Char('-') + number.mid(3, 13) + QLatin1Char('-') + number.right(2);
}

bool isValidAccountNumber(const QString& expanded)
{
    // validateMod97 skips what is not a digit, so the digits are checked here first.
    return allDigits(expanded, kAccountLength) && validateMod97(expanded);
}

Payee readPayee(const QString& jsonText)
{
    Json object;
    try {
        object = json::parse(jsonText.toUtf8());
    } catch (const std::exception&) {
        return {};
    }
    if (!object.is_object())
        return {};
    // Only the account may be a JSON number; a payment code stored without quotes reads as empty.
    return Payee { memberText(object, "accountNumber", true), memberText(object, "businessName"),
                   memberText(object, "paymentCode") };
}

QString payeeJson(const Payee& payee)
{
    // The document keeps keys in the order they are assigned, so the order of these lines is the
    // order in the text.
    Json object = Json::object();
    object["accountNumber"] = json::toStd(payee.accountNumber);
    object["businessName"] = json::toStd(payee.businessName);
    object["paymentCode"] = json::toStd(payee.paymentCode);
    return QString::fromUtf8(json::dump(object));
}

std::optional<qint64> accountAsNumber(const QString& digits)
{
    const QString t = digits.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Checked before the conversion because toLongLong would also accept a sign. A dashed account
    // gives none here, so dashes must be removed beforehand.
    for (const QChar c : t) {
        if (!isAsciiDigit(c))
            return std::nullopt;
    }
    bool ok = false;
    // Leading zeros are lost: "000123" becomes 123. Digits beyond the range of qint64 clear ok and
    // give none.
    const qint64 value = t.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QString> payeeError(const QString& accountField, const QString& nameField, const QString& codeField)
{
    if (accountField.isEmpty())
        return QStringLiteral("accountNumberRequired");
    // Dashes do not count: "1-2-3-4-5" has five digits and is too short.
    if (accountDigits(accountField).size() < kMinAccountDigits)
        return QStringLiteral("accountNumberTooShort");
    if (nameField.isEmpty())
        return QStringLiteral("businessNameRequired");
    if (!isIpsText(nameField))
        return QStringLiteral("invalidBusinessName");
    if (codeField.isEmpty())
        return QStringLiteral("paymentCodeRequired");
    if (codeField.size() != 3)
        return QStringLiteral("paymentCodeInvalidLength");
    const QString expanded = expandAccountNumber(accountField);
    // Six to 18 digits are always filled up to 18, so only a longer entry fails here. Testing it
    // before the checksum gives that case its own message.
    if (expanded.size() != kAccountLength)
        return QStringLiteral("accountNumberInvalidLength");
    if (!isValidAccountNumber(expanded))
        return QStringLiteral("invalidAccountNumber");
    return std::nullopt;
}

InvoiceFields fieldsFrom(const std::optional<NbsIpsQrCodeData>& data, const QString& defaultPaymentCode)
{
    InvoiceFields fields;
    if (data) {
        fields.paymentCode = data->paymentCode.value_or(QString());
        const QString purpose = data->paymentPurpose.value_or(QString());
        // A stored purpose clears the flag so that the text is used; without one the flag keeps
        // its default of true.
        if (!purpose.isEmpty()) {
            fields.purposeIsFiscalNumber = false;
            fields.paymentPurpose = purpose;
        }
        const QString reference = data->referenceNumber.value_or(QString());
        // Undoes the joining in invoiceData: "97123456" becomes model "97" and number "123456". A
        // text of one or two characters would leave no number after a model, so it is kept whole
        // as the number.
        if (reference.size() >= 3) {
            fields.referenceModel = reference.left(2);
            fields.referenceNumber = reference.mid(2);
        } else {
            fields.referenceNumber = reference;
        }
    }
    if (fields.paymentCode.isEmpty() && !defaultPaymentCode.isEmpty())
        fields.paymentCode = defaultPaymentCode;
    return fields;
}

std::optional<QString> invoiceFieldsError(const InvoiceFields& fields)
{
    if (!fields.paymentCode.isEmpty()) {
        if (fields.paymentCode.size() != 3)
            return QStringLiteral("ipsPaymentCodeInvalidLength");
        if (!allDigits(fields.paymentCode, 3))
            return QStringLiteral("ipsPaymentCodeInvalid");
    }
    // The purpose is checked only when it is typed by hand, and then it may not be empty, because
    // isIpsText refuses an empty text. The code, model and number may each be empty.
    if (!fields.purposeIsFiscalNumber) {
        if (fields.paymentPurpose.size() > kPurposeLength)
            return QStringLiteral("ipsPaymentPurposeTooLong");
        if (!isIpsText(fields.paymentPurpose))
            return QStringLiteral("ipsPaymentPurposeInvalid");
    }
    if (!fields.referenceModel.isEmpty()) {
        if (fields.referenceModel.size() != 2)
            return QStringLiteral("ipsReferenceModelInvalidLength");
        if (!allDigits(fields.referenceModel, 2))
            return QStringLiteral("ipsReferenceModelInvalid");
    }
    if (!fields.referenceNumber.isEmpty()) {
        // The limit applies without dashes, so 20 characters plus separators still pass. A number
        // made only of dashes becomes empty here and is refused by isAlphanumeric.
        const QString n = accountDigits(fields.referenceNumber);
        if (n.size() > kReferenceLength)
            return QStringLiteral("ipsReferenceNumberTooLong");
        if (!isAlphanumeric(n))
            return QStringLiteral("ipsReferenceNumberInvalid");
        // Only model 97 carries check digits to verify; under another model, or none, the number
        // passes on its characters and length.
        if (fields.referenceModel == QLatin1String("97")
            && !validateMod97ReferenceNumber(fields.referenceNumber.trimmed()))
            return QStringLiteral("ipsReferenceNumberMod97Invalid");
    }
    return std::nullopt;
}

NbsIpsQrCodeData invoiceData(const InvoiceFields& fields, const Payee& payee)
{
    // Turns an empty text into an absent value, so the data does not hold empty strings for these
    // members.
    auto orNone = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
    NbsIpsQrCodeData data;
    data.accountNumber = accountAsNumber(payee.accountNumber);
    data.businessName = orNone(payee.businessName);
    data.paymentCode = orNone(fields.paymentCode.trimmed());
    if (!fields.purposeIsFiscalNumber)
        data.paymentPurpose = orNone(fields.paymentPurpose.trimmed());
    if (!fields.referenceNumber.trimmed().isEmpty()) {
        const QString model = fields.referenceModel.trimmed();
        // An empty model with number "123-45" gives "0012345". The model must fill two places
        // because fieldsFrom cuts the reference after its second character.
        data.referenceNumber = (model.isEmpty() ? QStringLiteral("00") : model) + accountDigits(fields.referenceNumber);
    }
    return data;
}

} // namespace ips_qr_rules
