#pragma once

#include "models/invoice/nbs_ips_qr_code_data.h"

#include <QString>

#include <optional>

// The rules of the NBS IPS QR code that both the payee settings and the invoice details check:
// its character set, the payee's account number (18 digits, ISO 7064 MOD 97-10), the payee record
// kept in the preference "ipsQrSettings", and the per-invoice payment data.
namespace ips_qr_rules {

// One or more characters of the IPS set: printable ASCII without ">", "\" and "|", the letters
// Š Đ Č Ć Ž š đ č ć ž and the quotation marks “ ” „.
bool isIpsText(const QString& text);
// One or more ASCII letters or digits.
bool isAlphanumeric(const QString& text);
// Anything but ASCII letters, digits and "-": what the reference-number field refuses.
bool isReferenceInputChar(QChar c);

// ---- The payee's account number -----------------------------------------------------------------
// The account as typed with every "-" removed.
QString accountDigits(const QString& typed);
// The short form written out: bank part (3, padded right with "0"), account part (13, padded left
// with "0"), control part (the last 2, or "00" below 6 digits). "123456789" gives
// "123000000000456789"; more than 18 digits give more than 18 characters.
QString expandAccountNumber(const QString& typed);
// An 18-character number as "xxx-xxxxxxxxxxxxx-xx"; any other text unchanged.
QString formatAccountNumber(const QString& number);
// 18 ASCII digits that leave 1 when divided by 97.
bool isValidAccountNumber(const QString& expanded);

// ---- The payee record of the preference "ipsQrSettings" ----------------------------------------
struct Payee {
    // The account's digits as stored (a JSON number is read as its digits); "" when absent.
    QString accountNumber;
    QString businessName;
    QString paymentCode;

    friend bool operator==(const Payee&, const Payee&) = default;
};

// A text that does not decode, or does not hold an object, reads as the empty payee; members of
// the wrong kind read as "".
Payee readPayee(const QString& jsonText);
// {"accountNumber", "businessName", "paymentCode"} in that order.
QString payeeJson(const Payee& payee);
// The account as a whole number; none when it is not one.
std::optional<qint64> accountAsNumber(const QString& digits);

// The payee form's checks in their order; the translation key of the first that fails, or none.
std::optional<QString> payeeError(const QString& accountField, const QString& nameField, const QString& codeField);

// ---- The per-invoice payment data ---------------------------------------------------------------
struct InvoiceFields {
    QString paymentCode;
    bool purposeIsFiscalNumber = true; // the check box: the receipt number is the purpose
    QString paymentPurpose;
    QString referenceModel;
    QString referenceNumber;

    friend bool operator==(const InvoiceFields&, const InvoiceFields&) = default;
};

// The fields as the dialog opens them: from the invoice's data when it has some, then the
// payee's default payment code where the code is still empty.
InvoiceFields fieldsFrom(const std::optional<NbsIpsQrCodeData>& data, const QString& defaultPaymentCode);
// The section's checks in their order; the translation key of the first that fails, or none.
std::optional<QString> invoiceFieldsError(const InvoiceFields& fields);
// The invoice's data from checked fields and the payee: the reference is the model ("00" when
// empty) followed by the number without "-".
NbsIpsQrCodeData invoiceData(const InvoiceFields& fields, const Payee& payee);

} // namespace ips_qr_rules
