/*
 * Checks that the internal status record survives reading and writing, with its many optional
 * keys. The expected texts are built by a helper that walks the full key list and fills in
 * defaults, so a row names just the keys that differ. The rows then go through the shared
 * round-trip check, and a last test calls the text decoder directly.
 */
#include "json_case_table.h"
#include "models/internal/internal_status.h"

#include <QTest>

namespace {

// The order matters: written() emits the keys in this sequence, and the result is compared with
// the record's output as text. A key added to the record has to be added here at the same
// position.
const QStringList kKeys = { "address", "businessName", "canChangeExternalStoragePath",
    "canChangeSerialNumber", "certificateNotValidAfter", "certificateNotValidBefore", "city", "country",
    "criticals", "currentDateTime", "deviceSerialNumber", "deviceSerialNumberDisplay", "environment",
    "fileCommunicationState", "hardwareVersion", "ipAddress", "isCertificateValid", "isInternetAvailable",
    "language", "logFiles", "lpfrState", "make", "memoryAvailable", "memoryMax", "memoryTotal", "model",
    "mrc", "platform", "secureElementAmountLimit", "secureElementAmountSum", "secureElementAtr",
    "secureElementState", "serialNumber", "shopName", "smartCardState", "softwareVersion", "started",
    "storageAvailable", "storageTotal", "storageUsable", "taxCoreApiState", "tcpPort", "tin", "warnings",
    "versionCode", "branch", "pinAttemptsLeft", "appletVersion", "outgoingPackages", "failedPackages" };

// Every key null, except the ones given (already JSON text) and logFiles, which defaults to [].
QString written(const QHash<QString, QString>& values)
{
    // Walking kKeys rather than the hash gives a fixed order, as QHash has none. A key in values
    // that is not in kKeys is silently dropped, so a misspelt one leaves the default in the
    // expected text.
    QStringList parts;
    for (const QString& key : kKeys) {
        const QString fallback
            = key == QLatin1String("logFiles") ? QStringLiteral("[]") : QStringLiteral("null");
        // Values go in unquoted, so text must bring its own quotes: 2048 gives "memoryMax":2048.
        // The two-argument arg() replaces both markers in one pass, so a %1 or %2 inside a value
        // would stay as it is.
        parts << QStringLiteral("\"%1\":%2").arg(key, values.value(key, fallback));
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

class TestRecordsInternal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAndWritesJson_data()
    {
        using namespace jsoncases;
        addColumns();
        addCase("empty answer: every key null, log files empty", "InternalStatus", QStringLiteral("{}"),
            written({}));
        // The sum is a double and gains a decimal, 12345 to 12345.0, while memoryMax is an integer
        // and stays 2048. The unknown key is neither an error nor written back.
        addCase("whole amount read as a double, unknown keys ignored", "InternalStatus",
            QStringLiteral(R"({"secureElementAmountSum":12345,"memoryMax":2048,"somethingNew":1})"),
            written({ { "secureElementAmountSum", "12345.0" }, { "memoryMax", "2048" } }));
        // A time without a zone stays without one and just gains milliseconds. The outgoing
        // packages may mix objects and numbers and come back unchanged.
        addCase("texts, dates and lists", "InternalStatus",
            QStringLiteral(
                R"({"criticals":["Kartica"],"warnings":[],"started":"2024-05-01T06:00:00",)"
                R"("isInternetAvailable":true,"outgoingPackages":[{"id":1},2],"appletVersion":"3.2.1"})"),
            written({ { "criticals", R"(["Kartica"])" }, { "warnings", "[]" },
                { "started", R"("2024-05-01T06:00:00.000")" }, { "isInternetAvailable", "true" },
                { "outgoingPackages", R"([{"id":1},2])" }, { "appletVersion", R"("3.2.1")" } }));
        // The second log file has just a name, so its other two keys are written as null rather
        // than left out.
        addCase("two log files written back as objects", "InternalStatus",
            QStringLiteral(R"({"logFiles":[{"name":"a.log","size":10,"lastModified":"2024-05-01T06:00:00Z"},)"
                           R"({"name":"b.log"}]})"),
            written({ { "logFiles",
                R"([{"lastModified":"2024-05-01T06:00:00.000Z","name":"a.log","size":10},)"
                R"({"lastModified":null,"name":"b.log","size":null}])" } }));
        // The first element is valid, so the index in the path must point at the second one,
        // criticals[1].
        addFailure("a critical that is a number", "InternalStatus",
            QStringLiteral(R"({"criticals":["a",5]})"), QStringLiteral("criticals[1]"));
        // Memory figures are whole numbers; 1.5 is refused rather than rounded.
        addFailure("memory with a fraction", "InternalStatus", QStringLiteral(R"({"memoryTotal":1.5})"),
            QStringLiteral("memoryTotal"));
        addFailure("a log file that is not an object", "InternalStatus",
            QStringLiteral(R"({"logFiles":["a.log"]})"), QStringLiteral("logFiles[0]"));
        addFailure("a date that is not a date", "InternalStatus", QStringLiteral(R"({"started":"soon"})"),
            QStringLiteral("started"));
    }
    void readsAndWritesJson()
    {
        jsoncases::check({ { QStringLiteral("InternalStatus"), jsoncases::roundTrip<InternalStatus> } });
    }

    void textIsDecoded()
    {
        QCOMPARE(
            internalStatusFromJson(R"({"appletVersion":"3"})").appletVersion, std::optional<QString>("3"));
        // The text null is valid JSON but not an object, so it is refused, whereas an empty object
        // gives a record with defaults.
        QVERIFY_THROWS_EXCEPTION(FormatException, internalStatusFromJson("null"));
    }
};

QTEST_GUILESS_MAIN(TestRecordsInternal)
#include "test_records_internal.moc"
