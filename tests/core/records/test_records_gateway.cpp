/*
 * Checks how the payment answer, cloud file and summary records are read from JSON text and
 * written back. Most cases are table rows: the data function fills them, and the test of the same
 * name runs per row, with a map from type name to round-trip function. The other two tests call
 * the text decoders directly, to cover list order and text of the wrong shape. The tests share no
 * state, so they can run in any order.
 */
#include "json_case_table.h"
#include "models/gateway/lumo_result.h"
#include "models/internal/cloud_file_info.h"
#include "models/internal/summary_status.h"

#include <QTest>

class TestRecordsGateway : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with readsAndWritesJson by the _data suffix and calls it first. A case
    // row holds the input and the text expected back; a failure row holds the input and the path
    // of the value to be blamed.
    void readsAndWritesJson_data()
    {
        using namespace jsoncases;
        addColumns();
        // An absent success is written as false, while the other absent keys are written as null.
        addCase("gateway: empty answer", "LumoResult", QStringLiteral("{}"),
            QStringLiteral(R"({"success":false,"errorResponse":null,"transactionPublic":null,)"
                           R"("ipsQrCodeBase64":null,"ipsStatus":null})"));
        // The amount is a double, so 250 comes back as 250.0; the expected text has to carry the
        // decimal.
        addCase("gateway: paid, whole amount read as a number", "LumoResult",
            QStringLiteral(R"({"success":true,"transactionPublic":{"id":"t-1","status":"PAID","amount":250,)"
                           R"("authorized":true},"ipsQrCodeBase64":"iVBO"})"),
            QStringLiteral(
                R"({"success":true,"errorResponse":null,"transactionPublic":{"id":"t-1","status":"PAID",)"
                R"("amount":250.0,"authorized":true},"ipsQrCodeBase64":"iVBO","ipsStatus":null})"));
        // An explicit null for success also becomes false. The output follows the record's own key
        // order, so status precedes message although the input has them reversed.
        addCase("gateway: error and terminal modes", "LumoResult",
            QStringLiteral(R"({"success":null,"errorResponse":{"message":"Odbijeno","status":402},)"
                           R"("ipsStatus":{"allowIpsPokazi":true}})"),
            QStringLiteral(R"({"success":false,"errorResponse":{"status":402,"message":"Odbijeno"},)"
                           R"("transactionPublic":null,"ipsQrCodeBase64":null,)"
                           R"("ipsStatus":{"allowIpsSkeniraj":null,"allowIpsPokazi":true}})"));
        addFailure("gateway: success as text", "LumoResult", QStringLiteral(R"({"success":"true"})"),
            QStringLiteral("success"));
        addFailure("gateway: nested record that is not an object", "LumoResult",
            QStringLiteral(R"({"transactionPublic":"t-1"})"), QStringLiteral("transactionPublic"));
        // The path joins the parent key and the nested key with a dot, which tells this amount
        // from one at the top level.
        addFailure("gateway: amount as text", "LumoResult",
            QStringLiteral(R"({"transactionPublic":{"amount":"250"}})"),
            QStringLiteral("transactionPublic.amount"));

        // The written time gains milliseconds but keeps its UTC mark: 13:45:00Z becomes
        // 13:45:00.000Z. The size stays an integer, without a decimal.
        addCase("cloud file", "CloudFileInfo",
            QStringLiteral(R"({"createdAt":"2024-05-01T13:45:00Z","size":1024,"name":"backup.db"})"),
            QStringLiteral(R"({"name":"backup.db","size":1024,"createdAt":"2024-05-01T13:45:00.000Z"})"));
        addCase("cloud file without creation time", "CloudFileInfo", QStringLiteral(R"({"name":"b"})"),
            QStringLiteral(R"({"name":"b","size":null,"createdAt":null})"));
        addFailure("cloud file: creation time that is no date", "CloudFileInfo",
            QStringLiteral(R"({"createdAt":"yesterday"})"), QStringLiteral("createdAt"));

        // Serves as both input and expected output, so it must already be in written form: keys in
        // output order, doubles with a decimal, time with milliseconds. The %1 takes raw JSON, so
        // a text gtin would need its own quotes.
        const QString summary = QStringLiteral(
            R"({"startOfPeriod":"2024-05-01T06:00:00.000","total":1500.5,)"
            R"("totalByArticle":[{"amount":300.0,"articleName":"Hleb","gtin":%1,"quantity":3.0,"taxLabel":"Ђ"}],)"
            R"("totalByCashier":[{"amount":1500.5,"name":"Ana"}],)"
            R"("totalByPaymentType":[{"amount":1000.0,"paymentType":"Cash"},{"amount":500.5,"paymentType":"Card"}],)"
            R"("totalByTax":[{"amount":250.08,"category":"ECAL","label":"Ђ","rate":20.0}],"totalCash":1000.0})");
        addCase("summary: gtin as a number stays a number", "SummaryStatus", summary.arg("8600001"),
            summary.arg("8600001"));
        addCase(
            "summary: gtin as text or null kept", "SummaryStatus", summary.arg("null"), summary.arg("null"));
        // List rows are named by a zero-based index in the path, so the first cashier is
        // totalByCashier[0].
        addFailure("summary: row without amount", "SummaryStatus",
            QStringLiteral(
                R"({"startOfPeriod":"2024-05-01T06:00:00","total":0,"totalByArticle":[],)"
                R"("totalByCashier":[{"name":"Ana"}],"totalByPaymentType":[],"totalByTax":[],"totalCash":0})"),
            QStringLiteral("totalByCashier[0].amount"));
        // Unlike the optional keys of the gateway answer, a summary list may not be left out; an
        // empty list is accepted, as the neighbouring keys show.
        addFailure("summary: missing list", "SummaryStatus",
            QStringLiteral(R"({"startOfPeriod":"2024-05-01T06:00:00","total":0,"totalByArticle":[],)"
                           R"("totalByCashier":[],"totalByPaymentType":[],"totalCash":0})"),
            QStringLiteral("totalByTax"));
        addFailure("summary: period start missing", "SummaryStatus",
            QStringLiteral(R"({"total":0,"totalByArticle":[],"totalByCashier":[],"totalByPaymentType":[],)"
                           R"("totalByTax":[],"totalCash":0})"),
            QStringLiteral("startOfPeriod"));
    }
    void readsAndWritesJson()
    {
        // The names here must match the type names in the rows, since a row reaches its reader and
        // writer through them.
        jsoncases::check({
            { QStringLiteral("LumoResult"), jsoncases::roundTrip<LumoResult> },
            { QStringLiteral("CloudFileInfo"), jsoncases::roundTrip<CloudFileInfo> },
            { QStringLiteral("SummaryStatus"), jsoncases::roundTrip<SummaryStatus> },
        });
    }

    void cloudFileListsReadInOrder()
    {
        QCOMPARE(cloudFilesInfoListFromJson("[]").size(), 0);
        const QList<CloudFileInfo> files
            = cloudFilesInfoListFromJson(R"([{"name":"a"},{"name":"b","size":3}])");
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).name, std::optional<QString>("a"));
        QCOMPARE(files.at(1).size, std::optional<qint64>(3));
        QCOMPARE(files.at(0).createdAt, std::nullopt);
        // Three ways to be no list of files: an object at the top level, an element that is not an
        // object, and text that is not JSON. All end in the same exception type.
        QVERIFY_THROWS_EXCEPTION(FormatException, cloudFilesInfoListFromJson(R"({"name":"a"})"));
        QVERIFY_THROWS_EXCEPTION(FormatException, cloudFilesInfoListFromJson(R"(["a"])"));
        QVERIFY_THROWS_EXCEPTION(FormatException, cloudFilesInfoListFromJson("not json"));
    }

    void summaryTextMustHoldAnObject()
    {
        // An array is valid JSON but no summary, and empty text is not JSON at all; callers get a
        // FormatException for both.
        QVERIFY_THROWS_EXCEPTION(FormatException, summaryStatusFromJson("[]"));
        QVERIFY_THROWS_EXCEPTION(FormatException, summaryStatusFromJson(""));
    }
};

QTEST_GUILESS_MAIN(TestRecordsGateway)
#include "test_records_gateway.moc"
