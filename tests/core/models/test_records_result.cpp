/*
 * Pins the JSON forms of the signed invoice result and of the stored receipt that wraps a request
 * together with its result, along with tax items, advance payments and QR payment data. Small
 * builders in the unnamed namespace assemble inputs and expected bytes from shared pieces, and the
 * table-driven slots compare the exact output or the path of the FormatException. The fragments
 * nest: the minimal result serves alone, as the referenced result inside another one, and as the
 * response of each stored receipt built by the helper. A change to its written form therefore
 * shows up in several tests at once.
 */
#include "models/invoice/advance_payment.h"
#include "models/invoice/invoice_result.h"
#include "models/invoice/nbs_ips_qr_code_data.h"
#include "models/invoice/tax_item.h"
#include "models/invoice/transaction_response.h"

#include <QTest>

namespace {

// Just the three fields a result cannot do without. The values are already in written form, with
// milliseconds, Z and 10.0, so they reappear unchanged in minimalResultWritten.
const QByteArray minimalResult
    = R"({"sdcDateTime":"2024-05-01T13:45:00.000Z","taxItems":[],"totalAmount":10.0})";

// Serves as input and as expected output, since a full result is written with the same keys in the
// same order. The two parameters are the parts that differ between the two uses: the tax items and
// the nested result.
QByteArray resultWritten(const QByteArray& taxItems, const QByteArray& ref)
{
    return R"({"requestedBy":"RQ","signedBy":"SG","sdcDateTime":"2024-05-01T13:45:00.000Z","invoiceCounter":"10/12ПП",)"
           R"("invoiceCounterExtension":"ПП","invoiceNumber":"RQ-SG-12","verificationUrl":"https://v","verificationQRCode":"QR",)"
           R"("journal":"J","totalCounter":12,"transactionTypeCounter":10,"totalAmount":120.5,"encryptedInternalData":"E",)"
           R"("signature":"S","taxItems":)"
        + taxItems
        + R"(,"businessName":"B","locationName":"L","address":"A","tin":"100","district":"D","taxGroupRevision":3,)"
          R"("mrc":"M","messages":"OK","invoiceImagePngBase64":"png","invoiceImagePdfBase64":"pdf",)"
          R"("invoiceImageEscPosBase64":"esc","invoiceImageCpclBase64":"cpcl","refInvoiceResponse":)"
        + ref + "}";
}

// What minimalResult becomes after one pass: the optional fields are added as nulls in their fixed
// places. It must stay in step with the key order in resultWritten().
const QByteArray minimalResultWritten
    = R"({"requestedBy":null,"signedBy":null,"sdcDateTime":"2024-05-01T13:45:00.000Z","invoiceCounter":null,)"
      R"("invoiceCounterExtension":null,"invoiceNumber":null,"verificationUrl":null,"verificationQRCode":null,)"
      R"("journal":null,"totalCounter":null,"transactionTypeCounter":null,"totalAmount":10.0,)"
      R"("encryptedInternalData":null,"signature":null,"taxItems":[],"businessName":null,"locationName":null,)"
      R"("address":null,"tin":null,"district":null,"taxGroupRevision":null,"mrc":null,"messages":null,)"
      R"("invoiceImagePngBase64":null,"invoiceImagePdfBase64":null,"invoiceImageEscPosBase64":null,)"
      R"("invoiceImageCpclBase64":null,"refInvoiceResponse":null})";

// Wraps a minimal request and result into a stored receipt. The extra fields come without a
// leading comma; it is added here, and left out when there are none so that the JSON stays valid.
QByteArray transaction(const QByteArray& extra)
{
    return R"({"invoiceRequest":{"payment":[],"items":[]},"invoiceResponse":)" + minimalResult
        + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

} // namespace

class TestRecordsResult : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void invoiceResultRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("required fields only") << minimalResult << minimalResultWritten;
        const QByteArray taxItems
            = R"([{"label":"Ђ","categoryName":"VAT","categoryType":0,"rate":20.0,"amount":20.08}])";
        // The nested result goes in with three fields and comes out with its nulls filled in, so
        // nesting uses the same writer as the top level. The tax item's keys are given in reverse
        // order, the rate 20 becomes 20.0, and categoryType stays an integer.
        QTest::newRow("every field, with a nested result")
            << resultWritten(R"([{"amount":20.08,"rate":20,"categoryType":0,"categoryName":"VAT","label":"Ђ"}])",
                   minimalResult)
            << resultWritten(taxItems, minimalResultWritten);
    }
    void invoiceResultRoundTrip()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        const QByteArray out = json::dump(invoiceResultFromJson(input).toJson());
        QCOMPARE(out, written);
        // Reading the output again must reproduce it, including the nulls that the first pass
        // added.
        QCOMPARE(json::dump(invoiceResultFromJson(out).toJson()), written);
    }

    // As with invoices, the path tells which field stopped the reading.
    void invoiceResultRefusals_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("path");
        QTest::newRow("no signing time") << QByteArray(R"({"taxItems":[],"totalAmount":1})") << "sdcDateTime";
        QTest::newRow("signing time not ISO") << QByteArray(R"({"sdcDateTime":"yesterday","taxItems":[],"totalAmount":1})")
                                              << "sdcDateTime";
        // Epoch seconds are not accepted for the signing time, although the advance date of a
        // stored receipt does take them.
        QTest::newRow("signing time as seconds") << QByteArray(R"({"sdcDateTime":60,"taxItems":[],"totalAmount":1})")
                                                 << "sdcDateTime";
        // A time without a zone is valid input, so the missing total is the one thing wrong in
        // this row.
        QTest::newRow("no total") << QByteArray(R"({"sdcDateTime":"2024-05-01T13:45:00","taxItems":[]})") << "totalAmount";
        QTest::newRow("no tax items") << QByteArray(R"({"sdcDateTime":"2024-05-01T13:45:00","totalAmount":1})") << "taxItems";
        QTest::newRow("tax item without rate")
            << QByteArray(R"({"sdcDateTime":"2024-05-01T13:45:00","totalAmount":1,"taxItems":[{"amount":1}]})")
            << "taxItems[0].rate";
        // Errors inside the referenced result get its key as a prefix, so they can be told apart
        // from the same error at the top level.
        QTest::newRow("nested result fails the same way")
            << QByteArray(R"({"sdcDateTime":"2024-05-01T13:45:00","totalAmount":1,"taxItems":[],"refInvoiceResponse":{"taxItems":[]}})")
            << "refInvoiceResponse.sdcDateTime";
        // Counters must be whole numbers; 1.5 is refused rather than cut to 1.
        QTest::newRow("counter with a fraction")
            << QByteArray(R"({"sdcDateTime":"2024-05-01T13:45:00","totalAmount":1,"taxItems":[],"totalCounter":1.5})")
            << "totalCounter";
    }
    void invoiceResultRefusals()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, path);
        try {
            invoiceResultFromJson(input);
            // Getting here means the input was accepted, which is the failure this slot looks for.
            QFAIL("read a malformed result");
        } catch (const FormatException& e) {
            QCOMPARE(e.path(), path);
        }
    }

    // A time given without a zone is kept as local time and written without a suffix, since adding
    // Z would claim a different instant on machines outside UTC. The fraction is padded to three
    // digits, so .5 becomes .500.
    void localSigningTimeIsWrittenWithoutZone()
    {
        const InvoiceResult r = invoiceResultFromJson(R"({"sdcDateTime":"2024-05-01T13:45:00.5","taxItems":[],"totalAmount":1})");
        QCOMPARE(r.sdcDateTime.timeSpec(), Qt::LocalTime);
        QCOMPARE(r.toJson()["sdcDateTime"].get<std::string>(), std::string("2024-05-01T13:45:00.500"));
    }

    void transactionRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        // The rows hold the end of the output alone, because the request and the response are the
        // same in each of them.
        QTest::addColumn<QByteArray>("tail"); // what follows "invoiceResponse" in the written form
        // The two image fields are an exception among the absent ones: they are written as empty
        // texts, while the advance fields, the flag and the note become null.
        QTest::newRow("no image reads as empty texts")
            << transaction({})
            << QByteArray(R"("receiptImageFormat":"","receiptImagePngBase64":"","advancePaid":null,"advanceTax":null,)"
                          R"("advancePaidTotalAmount":null,"advanceTaxTotalAmount":null,"advanceLastInvoiceNumber":null,)"
                          R"("advanceLastInvoiceDateTime":null,"advancePayment":null,"originalItems":null,)"
                          R"("advancePaidByTax":null,"autoGenerated":null,"advanceRemainingAmount":null,)"
                          R"("advanceRemainingByTax":null,"note":null})");
        QTest::newRow("advance bookkeeping")
            << transaction(R"("note":"n","advanceRemainingByTax":[{"label":"Ђ","amount":80}],"advanceRemainingAmount":80,)"
                           R"("autoGenerated":false,"advancePaidByTax":[],"originalItems":[{"name":"a","quantity":1,)"
                           R"("unitPrice":2,"labels":["Ђ"],"totalAmount":2}],"advanceLastInvoiceDateTime":"2024-05-01T13:45:00Z",)"
                           R"("advanceLastInvoiceNumber":"A-B-1","advanceTaxTotalAmount":3.33,"advancePaidTotalAmount":20,)"
                           R"("advancePayment":[{"amount":20,"label":"Ђ"}],"advanceTax":3.33,"advancePaid":20,)"
                           R"("receiptImageBase64":"aW1n","receiptImageFormat":"Png")")
            << QByteArray(R"("receiptImageFormat":"Png","receiptImagePngBase64":"aW1n","advancePaid":20.0,"advanceTax":3.33,)"
                          R"("advancePaidTotalAmount":20.0,"advanceTaxTotalAmount":3.33,"advanceLastInvoiceNumber":"A-B-1",)"
                          R"("advanceLastInvoiceDateTime":"2024-05-01T13:45:00.000Z","advancePayment":[{"label":"Ђ","amount":20.0}],)"
                          R"("originalItems":[{"name":"a","quantity":1.0,"unitPrice":2.0,"labels":["Ђ"],"totalAmount":2.0,)"
                          R"("gtin":null,"plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0}],)"
                          R"("advancePaidByTax":[],"autoGenerated":false,"advanceRemainingAmount":80.0,)"
                          R"("advanceRemainingByTax":[{"label":"Ђ","amount":80.0}],"note":"n"})");
    }
    void transactionRoundTrip()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, tail);
        // The common beginning: the minimal request with its defaults filled in, followed by the
        // minimal result. It ends with a comma because the tail starts directly with a key.
        const QByteArray head = R"({"invoiceRequest":{"dateAndTimeOfIssue":null,"cashier":null,"buyerId":null,"email":null,)"
                                R"("buyerCostCenterId":null,"invoiceType":"Normal","transactionType":"Sale","payment":[],)"
                                R"("invoiceNumber":null,"referentDocumentNumber":null,"referentDocumentDT":null,)"
                                R"("options":null,"items":[],"nbsIpsQrCodeData":null},"invoiceResponse":)"
            + minimalResultWritten + ",";
        QCOMPARE(json::dump(transactionResponseFromJson(input).toJson()), head + tail);
    }

    // The reader does not take the image from the key the writer uses, so after one round trip the
    // image text is empty. Code that needs the image again has to supply it under
    // receiptImageBase64.
    void receiptImageDoesNotSurviveItsOwnWrittenForm()
    {
        const TransactionResponse t = transactionResponseFromJson(transaction(R"("receiptImageBase64":"aW1n")"));
        QCOMPARE(t.receiptImageBase64, QStringLiteral("aW1n"));
        const QByteArray written = json::dump(t.toJson());
        QVERIFY(written.contains(R"("receiptImagePngBase64":"aW1n")"));
        // QString compares a null string equal to an empty one, so this check accepts either.
        QCOMPARE(transactionResponseFromJson(written).receiptImageBase64, QString());
    }

    void advanceDateReadings_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("instant");
        // Zero is a real instant, the epoch itself, and must not be mistaken for a missing date.
        QTest::newRow("epoch seconds 0") << QByteArray("0") << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
        // 1714571100 is 1714521600, midnight UTC on 1 May 2024, plus 49500 seconds, which is 13
        // hours and 45 minutes.
        QTest::newRow("epoch seconds") << QByteArray("1714571100") << QDateTime(QDate(2024, 5, 1), QTime(13, 45), Qt::UTC);
        QTest::newRow("ISO text in UTC") << QByteArray(R"("2024-05-01T13:45:00Z")")
                                         << QDateTime(QDate(2024, 5, 1), QTime(13, 45), Qt::UTC);
        // Digits beyond milliseconds are cut off: .1234567 is read as 123 ms.
        QTest::newRow("ISO text with seven fraction digits") << QByteArray(R"("2024-05-01T13:45:00.1234567Z")")
                                                             << QDateTime(QDate(2024, 5, 1), QTime(13, 45, 0, 123), Qt::UTC);
    }
    void advanceDateReadings()
    {
        QFETCH(QByteArray, value);
        QFETCH(QDateTime, instant);
        const TransactionResponse t = transactionResponseFromJson(transaction(R"("advanceLastInvoiceDateTime":)" + value));
        // Has to come before the next line, which dereferences the optional; QVERIFY leaves the
        // slot when it fails.
        QVERIFY(t.advanceLastInvoiceDateTime);
        // Compared in UTC so that the result does not depend on the time spec in which the reader
        // holds the date.
        QCOMPARE(t.advanceLastInvoiceDateTime->toUTC(), instant);
    }

    void transactionRefusals_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("path");
        QTest::newRow("no request") << QByteArray(R"({"invoiceResponse":)" + minimalResult + "}") << "invoiceRequest";
        QTest::newRow("request not an object")
            << QByteArray(R"({"invoiceRequest":"x","invoiceResponse":)" + minimalResult + "}") << "invoiceRequest";
        QTest::newRow("no response") << QByteArray(R"({"invoiceRequest":{"payment":[],"items":[]}})") << "invoiceResponse";
        // The invoice reader reports "payment", and the receipt reader puts "invoiceRequest." in
        // front of it.
        QTest::newRow("request fails inside")
            << QByteArray(R"({"invoiceRequest":{"items":[]},"invoiceResponse":)" + minimalResult + "}")
            << "invoiceRequest.payment";
        // Both parts of an advance entry are required: this row lacks the label, the next one
        // lacks the amount in another list of the same shape.
        QTest::newRow("advance entry without label") << transaction(R"("advancePayment":[{"amount":1}])")
                                                     << "advancePayment[0].label";
        QTest::newRow("advance entry without amount") << transaction(R"("advancePaidByTax":[{"label":"A"}])")
                                                      << "advancePaidByTax[0].amount";
        // The flag has to be a JSON boolean. The text "true" is an error here, not a false value.
        QTest::newRow("generated flag as text") << transaction(R"("autoGenerated":"true")") << "autoGenerated";
    }
    void transactionRefusals()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, path);
        try {
            transactionResponseFromJson(input);
            QFAIL("read a malformed stored receipt");
        } catch (const FormatException& e) {
            QCOMPARE(e.path(), path);
        }
    }

    // Account numbers are read leniently: what does not fit a signed 64-bit integer becomes null
    // instead of an exception. The caller thus cannot tell a bad number from a missing one.
    void ipsAccountNumber_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<std::optional<qint64>>("accountNumber");
        QTest::addColumn<QByteArray>("written");
        using N = std::optional<qint64>;
        QTest::newRow("18 digits as text") << QByteArray(R"("845000000040484987")") << N(845000000040484987LL)
                                           << QByteArray("845000000040484987");
        // Near 1.6e17 neighbouring doubles lie 32 apart, so a detour through double would turn the
        // final 1 into 0. This row fails if the value is ever held as a floating-point number.
        QTest::newRow("odd 18 digits, beyond a double") << QByteArray(R"("160000000000000001")") << N(160000000000000001LL)
                                                        << QByteArray("160000000000000001");
        // Surrounding blanks and a leading plus sign are accepted, and the output is the bare
        // number.
        QTest::newRow("white space and sign") << QByteArray(R"(" +123 ")") << N(123) << QByteArray("123");
        // Dashes are not stripped, so the usual printed form of an account number reads as absent.
        QTest::newRow("dashes") << QByteArray(R"("845-0000000404849-87")") << N() << QByteArray("null");
        QTest::newRow("empty") << QByteArray(R"("")") << N() << QByteArray("null");
        QTest::newRow("absent") << QByteArray("null") << N() << QByteArray("null");
        QTest::newRow("beyond 64 bits") << QByteArray(R"("99999999999999999999")") << N() << QByteArray("null");
        QTest::newRow("a JSON integer, as an invoice request carries it") << QByteArray("160000000000000001")
                                                                          << N(160000000000000001LL)
                                                                          << QByteArray("160000000000000001");
        QTest::newRow("a number with a fraction") << QByteArray("1.5") << N() << QByteArray("null");
        // This is 2^64 - 1, which fits an unsigned integer but not a signed one. It must become
        // null and not wrap round to -1.
        QTest::newRow("unsigned beyond 64 bits signed") << QByteArray("18446744073709551615") << N() << QByteArray("null");
    }
    void ipsAccountNumber()
    {
        QFETCH(QByteArray, value);
        QFETCH(std::optional<qint64>, accountNumber);
        QFETCH(QByteArray, written);
        // The value is pasted in as raw JSON, so a row that means text has to bring its own
        // quotes.
        const NbsIpsQrCodeData d = NbsIpsQrCodeData::fromJson(json::parse(R"({"accountNumber":)" + value + "}"));
        QCOMPARE(d.accountNumber, accountNumber);
        QCOMPARE(json::dump(d.toJson()),
            R"({"accountNumber":)" + written
                + R"(,"businessName":null,"paymentCode":null,"paymentPurpose":null,"referenceNumber":null})");
    }

    // Textual fields such as the payment code stay text, while the account number changes from
    // text to an integer.
    void ipsPayeeSettingsRoundTrip()
    {
        const NbsIpsQrCodeData d = NbsIpsQrCodeData::fromJson(json::parse(
            R"({"referenceNumber":"97 12","paymentPurpose":"Racun","paymentCode":"221","businessName":"Shop","accountNumber":"265000000000000019"})"));
        QCOMPARE(json::dump(d.toJson()),
            QByteArray(R"({"accountNumber":265000000000000019,"businessName":"Shop","paymentCode":"221",)"
                       R"("paymentPurpose":"Racun","referenceNumber":"97 12"})"));
        // Works because the reader takes the account number in both forms; if it accepted text
        // alone, the number would be lost here.
        QCOMPARE(NbsIpsQrCodeData::fromJson(d.toJson()), d);
    }

    // Calls the readers directly, without a surrounding receipt. An advance payment needs both its
    // label and its amount, and a tax item with a rate but no amount is refused too.
    void advancePaymentRefusals()
    {
        QVERIFY_THROWS_EXCEPTION(FormatException, AdvancePayment::fromJson(json::parse(R"({"label":"A"})")));
        QVERIFY_THROWS_EXCEPTION(FormatException, AdvancePayment::fromJson(json::parse(R"({"amount":1})")));
        QVERIFY_THROWS_EXCEPTION(FormatException, TaxItem::fromJson(json::parse(R"({"rate":20})")));
    }
};

// Defines its own main(), so this test has to be built as an executable of its own, apart from
// other tests that do the same.
QTEST_GUILESS_MAIN(TestRecordsResult)
#include "test_records_result.moc"
