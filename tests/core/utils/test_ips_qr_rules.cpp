// The IPS QR rules shared by the payee settings and the invoice details: the account expansion,
// the character set, the payee record and the order of the checks.
#include "utils/ips_qr_rules.h"

#include <QTest>

using namespace ips_qr_rules;

// Qt Test runs each slot once per row of the slot with the same name and _data at the end. QFETCH
// looks columns up by name, but a row's values must be streamed in the order and types of the
// addColumn calls.
class TestIpsQrRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expansion_data();
    void expansion();
    void characterSet_data();
    void characterSet();
    void payeeChecksInOrder_data();
    void payeeChecksInOrder();
    void accountNumberIsEighteenDigits_data();
    void accountNumberIsEighteenDigits();
    void payeeRecord();
    void invoiceChecks_data();
    void invoiceChecks();
    void invoiceFieldsRoundTrip();
};

// The shown form splits 18 digits into groups of 3, 13 and 2. With nine digits, 123456789 gives
// 123 in front, 4567 padded to 0000000004567 and 89 as the ending.
void TestIpsQrRules::expansion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expanded");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nine digits") << "123456789" << "123000000000456789" << "123-0000000004567-89";
    QTest::newRow("two digits") << "12" << "120000000000000000" << "120-0000000000000-00";
    // Just two digits follow the leading three, and they land in the middle group, not at the end:
    // 45 becomes 0000000000045 and the last group reads 00.
    QTest::newRow("five digits") << "12345" << "123000000000004500" << "123-0000000000045-00";
    QTest::newRow("hyphens ignored") << "265-0000000012345-26" << "265000000001234526" << "265-0000000012345-26";
    // Nineteen digits stay as they are in both forms, so an overlong entry is neither cut nor
    // split and can still be reported by its length.
    QTest::newRow("more than 18") << "1234567890123456789" << "1234567890123456789" << "1234567890123456789";
}

void TestIpsQrRules::expansion()
{
    QFETCH(QString, typed);
    QFETCH(QString, expanded);
    QFETCH(QString, shown);
    QCOMPARE(expandAccountNumber(typed), expanded);
    QCOMPARE(formatAccountNumber(expandAccountNumber(typed)), shown);
}

void TestIpsQrRules::characterSet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ips");
    QTest::newRow("plain") << "Prodavnica Ana d.o.o." << true;
    QTest::newRow("Serbian Latin letters") << "Šećer & Đak, Žabalj" << true;
    QTest::newRow("quotes") << QString::fromUtf8("„Ana“ ”x”") << true;
    // The less-than sign is accepted in this row while the greater-than sign in the next one is
    // refused, so the two must not be handled as a pair.
    QTest::newRow("punctuation") << "!()/:[]~#*;$+<^%,=_&-`'.?{}\"@" << true;
    QTest::newRow("greater-than") << "a > b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("bar") << "a|b" << false;
    QTest::newRow("Cyrillic") << QString::fromUtf8("Продавница") << false;
    QTest::newRow("other diacritic") << QString::fromUtf8("Müller") << false;
    QTest::newRow("empty") << "" << false;
}

void TestIpsQrRules::characterSet()
{
    QFETCH(QString, text);
    QFETCH(bool, ips);
    QCOMPARE(isIpsText(text), ips);
}

// The first two rows hold several faults and show which check wins: 12345 with no name and no code
// must report the account. The other failing rows hold one fault each and tie it to its error key.
// An empty key means no error.
void TestIpsQrRules::payeeChecksInOrder_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error");
    QTest::newRow("all empty") << "" << "" << "" << "accountNumberRequired";
    QTest::newRow("short account before empty name") << "12345" << "" << "" << "accountNumberTooShort";
    QTest::newRow("name missing") << "265000000001234526" << "" << "289" << "businessNameRequired";
    QTest::newRow("Cyrillic name") << "265000000001234526" << QString::fromUtf8("Ана") << "289" << "invalidBusinessName";
    QTest::newRow("code missing") << "265000000001234526" << "Ana" << "" << "paymentCodeRequired";
    QTest::newRow("two-digit code") << "265000000001234526" << "Ana" << "28" << "paymentCodeInvalidLength";
    QTest::newRow("too long") << "2650000000012345261" << "Ana" << "289" << "accountNumberInvalidLength";
    // 265000000001234526 leaves remainder 1 when divided by 97, which the check accepts; raising
    // the last digit by one leaves 2.
    QTest::newRow("mod 97") << "265000000001234527" << "Ana" << "289" << "invalidAccountNumber";
    QTest::newRow("valid, formatted") << "265-0000000012345-26" << "  Ana" << "289" << "";
}

void TestIpsQrRules::payeeChecksInOrder()
{
    QFETCH(QString, account);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, error);
    QCOMPARE(payeeError(account, name, code).value_or(QString()), error);
}

// Only the digit "1" is left once what is not an ASCII digit is skipped, and 1 passes MOD 97: the
// account check must not skip anything.
void TestIpsQrRules::accountNumberIsEighteenDigits_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid") << "265000000001234526" << true;
    QTest::newRow("control characters") << QStringLiteral("1") + QString(17, QChar(0x01)) << false;
    QTest::newRow("letters") << "1ABCDEFGHIJKLMNOPQ" << false;
    QTest::newRow("blanks") << "1                 " << false;
    // U+0661 is a digit to QChar::isDigit although it is not ASCII, so the rule has to compare
    // with 0 to 9 itself.
    QTest::newRow("other digits") << QStringLiteral("1") + QString(17, QChar(0x0661)) << false;
}

void TestIpsQrRules::accountNumberIsEighteenDigits()
{
    QFETCH(QString, account);
    QFETCH(bool, valid);
    // Guards the table: with another length payeeError could stop at a length error, and the row
    // would no longer test the digits.
    QCOMPARE(account.size(), 18);
    QCOMPARE(isValidAccountNumber(account), valid);
    const QString error = payeeError(account, QStringLiteral("Ana"), QStringLiteral("289")).value_or(QString());
    // The refused rows must give the general account error and not a length error, so blanks and
    // control characters count towards the 18.
    QCOMPARE(error, valid ? QString() : QStringLiteral("invalidAccountNumber"));
}

void TestIpsQrRules::payeeRecord()
{
    const Payee payee { QStringLiteral("265000000001234526"), QStringLiteral("Ana"), QStringLiteral("289") };
    QCOMPARE(payeeJson(payee),
             QStringLiteral("{\"accountNumber\":\"265000000001234526\",\"businessName\":\"Ana\",\"paymentCode\":\"289\"}"));
    QCOMPARE(readPayee(payeeJson(payee)), payee);
    // A number keeps all its digits; undecodable text and other kinds read as empty.
    QCOMPARE(readPayee(QStringLiteral("{\"accountNumber\":265000000001234526}")).accountNumber, QStringLiteral("265000000001234526"));
    QCOMPARE(readPayee(QStringLiteral("not json")), Payee {});
    QCOMPARE(readPayee(QStringLiteral("[1,2]")), Payee {});
    QCOMPARE(readPayee(QStringLiteral("{\"businessName\":5}")).businessName, QString());
    // The number fits a qint64 but lies above 2 to the 53rd, where a double no longer holds every
    // whole number, so it must not pass through a double on the way.
    QCOMPARE(accountAsNumber(QStringLiteral("265000000001234526")), std::optional<qint64>(265000000001234526LL));
    QCOMPARE(accountAsNumber(QStringLiteral("26x")), std::nullopt);
}

// A set fiscal flag lets an empty purpose pass; with the flag clear the same purpose is refused.
// An empty code also passes here, whereas payeeError asks for one.
void TestIpsQrRules::invoiceChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("fiscal");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing typed") << "" << true << "" << "" << "" << "";
    QTest::newRow("code of two digits") << "28" << true << "" << "" << "" << "ipsPaymentCodeInvalidLength";
    QTest::newRow("code with a letter") << "28a" << true << "" << "" << "" << "ipsPaymentCodeInvalid";
    QTest::newRow("empty purpose, box clear") << "289" << false << "" << "" << "" << "ipsPaymentPurposeInvalid";
    QTest::newRow("purpose with >") << "289" << false << "a > b" << "" << "" << "ipsPaymentPurposeInvalid";
    QTest::newRow("purpose with quotes and ž") << "289" << false << QString::fromUtf8("“roba” ž") << "" << "" << "";
    QTest::newRow("purpose too long") << "" << false << QString(36, QLatin1Char('a')) << "" << "" << "ipsPaymentPurposeTooLong";
    QTest::newRow("model of one digit") << "" << true << "" << "9" << "" << "ipsReferenceModelInvalidLength";
    QTest::newRow("model with a letter") << "" << true << "" << "9a" << "" << "ipsReferenceModelInvalid";
    QTest::newRow("number too long") << "" << true << "" << "" << QString(21, QLatin1Char('1')) << "ipsReferenceNumberTooLong";
    QTest::newRow("number of dashes") << "" << true << "" << "" << "--" << "ipsReferenceNumberInvalid";
    // The two leading digits are the check: 2345 followed by 21 leaves 72 when divided by 97,
    // where 1 is needed. In the next row 12345 followed by 20 leaves 1. Under model 11 the refused
    // number passes, because its check digits are not tested.
    QTest::newRow("model 97, wrong check") << "" << true << "" << "97" << "21-2345" << "ipsReferenceNumberMod97Invalid";
    QTest::newRow("model 97, right check") << "" << true << "" << "97" << "20-12345" << "";
    QTest::newRow("model 11, wrong check") << "" << true << "" << "11" << "21-2345" << "";
}

void TestIpsQrRules::invoiceChecks()
{
    QFETCH(QString, code);
    QFETCH(bool, fiscal);
    QFETCH(QString, purpose);
    QFETCH(QString, model);
    QFETCH(QString, number);
    QFETCH(QString, error);
    const InvoiceFields fields { code, fiscal, purpose, model, number };
    QCOMPARE(invoiceFieldsError(fields).value_or(QString()), error);
}

void TestIpsQrRules::invoiceFieldsRoundTrip()
{
    const Payee payee { QStringLiteral("265000000001234526"), QStringLiteral("Ana"), QStringLiteral("289") };
    // No model: "00" before the number, its dash gone once.
    NbsIpsQrCodeData data = invoiceData(InvoiceFields { QStringLiteral("221"), true, {}, {}, QStringLiteral("123-456") }, payee);
    QCOMPARE(data.referenceNumber, std::optional<QString>(QStringLiteral("00123456")));
    QCOMPARE(data.accountNumber, std::optional<qint64>(265000000001234526LL));
    QCOMPARE(data.paymentCode, std::optional<QString>(QStringLiteral("221")));
    QCOMPARE(data.paymentPurpose, std::nullopt);
    // Model 97 opens again as model 97 and the number without dashes.
    data = invoiceData(InvoiceFields { {}, false, QStringLiteral(" roba "), QStringLiteral("97"), QStringLiteral("20-12345") }, payee);
    QCOMPARE(data.paymentPurpose, std::optional<QString>(QStringLiteral("roba")));
    // The empty code stays unset even though the payee has 289; a default comes in when the fields
    // are opened again.
    QCOMPARE(data.paymentCode, std::nullopt);
    // The flag comes back clear because a purpose was stored, and the single stored reference is
    // split again into 97 and 2012345.
    const InvoiceFields reopened = fieldsFrom(data, QStringLiteral("289"));
    QCOMPARE(reopened, (InvoiceFields { QStringLiteral("289"), false, QStringLiteral("roba"), QStringLiteral("97"), QStringLiteral("2012345") }));
    // A short reference goes whole into the number; no data at all takes the default code.
    NbsIpsQrCodeData shortRef;
    shortRef.referenceNumber = QStringLiteral("12");
    QCOMPARE(fieldsFrom(shortRef, {}).referenceNumber, QStringLiteral("12"));
    QCOMPARE(fieldsFrom(shortRef, {}).referenceModel, QString());
    QCOMPARE(fieldsFrom(std::nullopt, QStringLiteral("289")), (InvoiceFields { QStringLiteral("289"), true, {}, {}, {} }));
}

QTEST_GUILESS_MAIN(TestIpsQrRules)
#include "test_ips_qr_rules.moc"
