/*
 * Checks the device status with its tax rates, the PIN answer and the texts shown for status
 * codes. Round-trip rows compare the written JSON as text, and failure rows name the path of the
 * bad value, however deep it is nested. Further tests look at what JSON cannot show: missing lists
 * in memory, the equality and hashing of tax rates, and their display text. Two full status texts
 * are shared as constants, one as received and one as written back.
 */
#include "json_case_table.h"
#include "models/errors/error_response.h"
#include "models/lpfr/status.h"
#include "models/lpfr/status_codes.h"
#include "models/lpfr/verify_pin_response.h"

#include <QSet>
#include <QTest>

namespace {

// Differs on purpose from the written form: the time has a +02:00 offset, the rate is 20 without a
// decimal and the category type is a number.
const char* const kStatus
    = R"({"isPinRequired":false,"auditRequired":false,"sdcDateTime":"2024-05-01T13:45:00.000+02:00",)"
      R"("lastInvoiceNumber":"X-Y-1","protocolVersion":"2.0","secureElementVersion":"2.1",)"
      R"("hardwareVersion":"1","softwareVersion":"3.1","deviceSerialNumber":"01-0001-0001",)"
      R"("make":"M","model":"L","mssc":[1,"a"],"gsc":["0210","1500"],)"
      R"("supportedLanguages":["sr-Cyrl-RS","en-US"],"uid":"ABCD1234","taxCoreApi":"https://api",)"
      R"("currentTaxRates":{"validFrom":"2024-01-01T00:00:00Z","groupId":6,"taxCategories":[)"
      R"({"name":"ECAL","categoryType":0,"taxRates":[{"rate":20,"label":"Ђ"},)"
      R"({"rate":8.5,"label":"Е"}],"orderId":1}]},"allTaxRates":[]})";

// What kStatus becomes: 13:45 at +02:00 turns into 11:45 UTC, validFrom gains milliseconds, the
// category type 0 becomes the text "0" and the rate 20 becomes 20.0. The mixed mssc list is kept
// as it is.
const char* const kStatusWritten
    = R"({"isPinRequired":false,"auditRequired":false,"sdcDateTime":"2024-05-01T11:45:00.000Z",)"
      R"("lastInvoiceNumber":"X-Y-1","protocolVersion":"2.0","secureElementVersion":"2.1",)"
      R"("hardwareVersion":"1","softwareVersion":"3.1","deviceSerialNumber":"01-0001-0001",)"
      R"("make":"M","model":"L","mssc":[1,"a"],"gsc":["0210","1500"],)"
      R"("supportedLanguages":["sr-Cyrl-RS","en-US"],"uid":"ABCD1234","taxCoreApi":"https://api",)"
      R"("currentTaxRates":{"validFrom":"2024-01-01T00:00:00.000Z","groupId":6,"taxCategories":[)"
      R"({"name":"ECAL","categoryType":"0","taxRates":[{"rate":20.0,"label":"Ђ"},)"
      R"({"rate":8.5,"label":"Е"}],"orderId":1}]},"allTaxRates":[]})";

// Sets just the message and leaves the other fields at their defaults, as the description tests
// need nothing more.
ErrorResponse errorWithMessage(const QString& message)
{
    ErrorResponse e;
    e.message = message;
    return e;
}

} // namespace

class TestRecordsLpfr : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAndWritesJson_data()
    {
        using namespace jsoncases;
        addColumns();
        // The constants are char arrays with Cyrillic tax labels, so they are decoded explicitly
        // as UTF-8.
        addCase(
            "status: full answer", "Status", QString::fromUtf8(kStatus), QString::fromUtf8(kStatusWritten));
        // The time is the one key a status needs. Absent lists and a null allTaxRates are written
        // as [], but a null currentTaxRates stays null because it is a single group, not a list.
        // The time has no offset, so none is added and the hour does not move.
        addCase("status: only the time; missing lists written empty, tax rates null", "Status",
            QStringLiteral(
                R"({"sdcDateTime":"2024-05-01T13:45:00","currentTaxRates":null,"allTaxRates":null})"),
            QStringLiteral(
                R"({"isPinRequired":null,"auditRequired":null,"sdcDateTime":"2024-05-01T13:45:00.000",)"
                R"("lastInvoiceNumber":null,"protocolVersion":null,"secureElementVersion":null,)"
                R"("hardwareVersion":null,"softwareVersion":null,"deviceSerialNumber":null,"make":null,)"
                R"("model":null,"mssc":[],"gsc":[],"supportedLanguages":[],"uid":null,"taxCoreApi":null,)"
                R"("currentTaxRates":null,"allTaxRates":[]})"));
        addFailure(
            "status: no time", "Status", QStringLiteral(R"({"gsc":[]})"), QStringLiteral("sdcDateTime"));
        // Codes must be text: a number would lose the leading zero of a code such as 0210. The
        // first element is valid, so the path points at index 1.
        addFailure("status: a code that is not text", "Status",
            QStringLiteral(R"({"sdcDateTime":"2024-05-01T13:45:00","gsc":["1500",1500]})"),
            QStringLiteral("gsc[1]"));
        addFailure("status: mssc that is not a list", "Status",
            QStringLiteral(R"({"sdcDateTime":"2024-05-01T13:45:00","mssc":"x"})"), QStringLiteral("mssc"));
        // The path is built up through three nested lists, with an index at each level, down to
        // the one missing key.
        addFailure("status: tax rate without label", "Status",
            QStringLiteral(
                R"({"sdcDateTime":"2024-05-01T13:45:00","allTaxRates":[{"validFrom":"2024-01-01",)"
                R"("groupId":1,"taxCategories":[{"name":"N","taxRates":[{"rate":1}],"orderId":1}]}]})"),
            QStringLiteral("allTaxRates[0].taxCategories[0].taxRates[0].label"));

        addCase("tax category: type 1 read and written as text", "TaxCategory",
            QStringLiteral(R"({"name":"N","categoryType":1,"taxRates":[],"orderId":2})"),
            QStringLiteral(R"({"name":"N","categoryType":"1","taxRates":[],"orderId":2})"));
        // An absent type is written as the four-letter text "null", in quotes, not as a JSON null.
        // A reader of the output must not take it for a missing value.
        addCase("tax category: type absent becomes the text null", "TaxCategory",
            QStringLiteral(R"({"name":"N","taxRates":[],"orderId":2})"),
            QStringLiteral(R"({"name":"N","categoryType":"null","taxRates":[],"orderId":2})"));
        // Inside a category the rates are required, whereas the status itself accepts missing
        // lists.
        addFailure("tax category: no rates", "TaxCategory", QStringLiteral(R"({"name":"N","orderId":2})"),
            QStringLiteral("taxRates"));
        addFailure("tax group: id with a fraction", "TaxRateGroup",
            QStringLiteral(R"({"validFrom":"2024-01-01","groupId":1.5,"taxCategories":[]})"),
            QStringLiteral("groupId"));

        // The answer may arrive in any key order; the output has its own, with the absent secure
        // element code written as null.
        addCase("PIN answer", "VerifyPinResponse",
            QStringLiteral(R"({"attemptsLeft":2,"statusCode":"2100"})"),
            QStringLiteral(R"({"statusCode":"2100","secureElementStatusCode":null,"attemptsLeft":2})"));
        addFailure("PIN answer: code as a number", "VerifyPinResponse",
            QStringLiteral(R"({"statusCode":100})"), QStringLiteral("statusCode"));
    }
    void readsAndWritesJson()
    {
        // The nested tax types are listed beside Status because some rows read them on their own.
        jsoncases::check({
            { QStringLiteral("Status"), jsoncases::roundTrip<Status> },
            { QStringLiteral("TaxCategory"), jsoncases::roundTrip<TaxCategory> },
            { QStringLiteral("TaxRateGroup"), jsoncases::roundTrip<TaxRateGroup> },
            { QStringLiteral("VerifyPinResponse"), jsoncases::roundTrip<VerifyPinResponse> },
        });
    }

    void statusTextIsDecoded()
    {
        const Status s = statusFromJson(kStatus);
        QCOMPARE(s.gsc, std::optional<QStringList>({ "0210", "1500" }));
        QVERIFY(s.currentTaxRates);
        // Second rate of the first category in kStatus, the one labelled Е with 8.5.
        QCOMPARE(s.currentTaxRates->taxCategories.at(0).taxRates.at(1).rate, 8.5);
        // A missing list stays nullopt in memory even though it is written as [], so code can
        // still tell missing from empty before writing.
        QCOMPARE(statusFromJson(R"({"sdcDateTime":"2024-05-01T13:45:00"})").gsc, std::nullopt);
        QVERIFY_THROWS_EXCEPTION(FormatException, statusFromJson("[]"));
        QCOMPARE(
            verifyPinResponseFromJson(R"({"statusCode":"0100"})").statusCode, std::optional<QString>("0100"));
    }

    // Two rates with the same label count as one entry, whatever their percentages; code that puts
    // them in a set relies on this.
    void taxRatesAreOneEntryPerLabel()
    {
        const TaxRate twenty { 20, QStringLiteral("Ђ") };
        const TaxRate ten { 10, QStringLiteral("Ђ") };
        QCOMPARE(twenty, ten);
        // Equal values must have equal hashes, or a QSet could keep both. With 20 and 10 under one
        // label, the set below ends up with a single entry.
        QCOMPARE(qHash(twenty), qHash(ten));
        QCOMPARE(QSet<TaxRate>({ twenty, ten }).size(), 1);
        // The same percentage under another label is a different entry, so equality rests on the
        // label and not on the rate.
        QVERIFY(!(twenty == TaxRate { 20, QStringLiteral("Е") }));
    }

    // Whole rates keep one decimal, so 20 is shown as 20.0% and zero as 0.0%.
    void labelAndPercentage_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole rate") << 20.0 << "A (20.0%)";
        QTest::newRow("fraction") << 8.5 << "A (8.5%)";
        QTest::newRow("zero") << 0.0 << "A (0.0%)";
    }
    void labelAndPercentage()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE((TaxRate { rate, QStringLiteral("A") }).labelAndPercentage(), text);
    }

    void statusCodeTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0000") << "0000"
                              << "Command is executed without warnings or errors";
        QTest::newRow("0100") << "0100"
                              << "PIN code is correct";
        QTest::newRow("1100") << "1100"
                              << "Storage is 90% percent full";
        QTest::newRow("1300") << "1300"
                              << "Secure element card is not inserted in the E-SDC smart card reader";
        QTest::newRow("1500") << "1500"
                              << "PIN code is required";
        // The one code here whose text comes from the error passed in rather than from a fixed
        // description.
        QTest::newRow("1999 gives the error's message") << "1999"
                                                        << "Poruka posrednika";
        QTest::newRow("2310") << "2310"
                              << "Invalid tax labels";
        QTest::newRow("2806") << "2806"
                              << "Invalid data format";
        QTest::newRow("2808") << "2808"
                              << "List is too long";
        QTest::newRow("3100") << "3100"
                              << "If refund, payments sum must be less than invoice sum";
        // A code without a description falls back to the word Status and the code itself.
        QTest::newRow("unknown code") << "9999"
                                      << "Status 9999";
        // Codes are matched as text, not as numbers: 100 is not padded to 0100, so it gets the
        // fallback and not the PIN text.
        QTest::newRow("three digits are no code") << "100"
                                                  << "Status 100";
        // The leading space prevents a match with 1500 and is kept in the fallback, hence the two
        // spaces in the expected text.
        QTest::newRow("no trimming") << " 1500"
                                     << "Status  1500";
    }
    void statusCodeTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        // The same error goes in for all rows, so the rows other than 1999 also prove that its
        // message does not displace a fixed or fallback text.
        QCOMPARE(
            StatusCodes::getDescription(errorWithMessage(QStringLiteral("Poruka posrednika")), code), text);
    }
};

QTEST_GUILESS_MAIN(TestRecordsLpfr)
#include "test_records_lpfr.moc"
