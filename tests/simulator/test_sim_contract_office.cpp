// What the back-office and settings screens rely on: merged settings, report documents, sent and
// imported e-invoices, the language across a restart, case-folded searches, and a demo shop with
// data for every screen.
#include "support/sim_harness.h"
#include "sim_documents.h"
#include "sim_http.h"
#include "sim_test_data.h"

#include <QDate>
#include <QImage>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

using mwsim::Json;
using namespace sim_test_data;

namespace {
// Decoding skips characters outside the base64 alphabet instead of failing, so damaged content is
// noticed only when the caller reads the document.
QByteArray officeDecoded(const Json& value, const char* key)
{
    return QByteArray::fromBase64(mwsim::js::str(value, key).toLatin1());
}

// Whether an XML part reads to its end; the reader's message when it does not.
QString xmlError(const QByteArray& xml)
{
    // The reader also counts as being at its end after an error, so the loop stops on malformed
    // input too.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) reader.readNext();
    // Callers take an empty text as success and use any other text as the failure message.
    return reader.hasError() ? reader.errorString() : QString();
}

// The local calendar day as yyyy-MM-dd, the form in which the e-invoice searches take their limits
// and the documents carry their issue date.
QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}
} // namespace

// The tests share one simulator, put back to its seed before each of them. The restart test is the
// exception: it starts two of its own, because it needs a database that outlives the first.
class SimContractOfficeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_sim.isRunning(), qPrintable(m_sim.error()));
    }
    void init() { m_sim.reset(); }

    // Callers send only the keys they change, also inside a nested block.
    void settingsMergeNestedBlocks_data()
    {
        // Each row sends a patch, follows a JSON pointer into the settings read back afterwards
        // and compares what is there with the expected JSON. Several rows share a patch: one looks
        // at the key that was sent, another at a neighbour that must stay.
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray lpfr = R"({"lpfr":{"smartCardReaderName":"Reader 2"}})";
        QTest::newRow("lpfr: the sent key") << lpfr << "/lpfr/smartCardReaderName" << QByteArray(R"("Reader 2")");
        QTest::newRow("lpfr: the other keys stay") << lpfr << "/lpfr/availableSmartCardReaders" << QByteArray(R"(["Sim Reader 0"])");
        // In a JSON merge patch a null would remove the key. Here the key has to stay and hold
        // null.
        QTest::newRow("lpfr: a null is kept as null") << QByteArray(R"({"lpfr":{"externalStorageFolder":null}})")
                                                      << "/lpfr/externalStorageFolder" << QByteArray("null");
        // Printers are kept under their number as a text key, so adding "2" must not disturb "1".
        const QByteArray second = R"({"printerSettings":{"2":{"printerName":"PDF","printerType":"System","paperWidth":210.0}}})";
        QTest::newRow("printer 2 is stored") << second << "/printerSettings/2/printerType" << QByteArray(R"("System")");
        QTest::newRow("printer 1 stays") << second << "/printerSettings/1/printerName" << QByteArray(R"("POS-80")");
        // Merging stops at the single printer: the expected object has just the two keys sent, so
        // anything left from the seeded record would make the comparison fail.
        QTest::newRow("a printer record is replaced whole")
            << QByteArray(R"({"printerSettings":{"1":{"printerName":"PDF","printerType":"EscPos"}}})") << "/printerSettings/1"
            << QByteArray(R"({"printerName":"PDF","printerType":"EscPos"})");
        QTest::newRow("top-level keys stay") << second << "/posName" << QByteArray(R"("Каса 1")");
    }
    void settingsMergeNestedBlocks()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QString, pointer);
        QFETCH(QByteArray, expected);
        QCOMPARE(http().postRaw("settings", patch).status, 200);
        const Json settings = http().get("settings").json();
        const Json::json_pointer at(pointer.toStdString());
        // Checked before the value is read, because a key that was dropped and a key that holds
        // null have to be told apart.
        QVERIFY2(settings.contains(at), qPrintable(pointer));
        // Both sides become nlohmann::json, whose objects compare equal whatever the order of
        // their keys.
        QCOMPARE(nlohmann::json(settings[at]), nlohmann::json::parse(expected.toStdString()));
    }

    void reportsAnswerEachFormatWithItsKey_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("extension");
        QTest::newRow("png") << "png" << QStringList{"reportImagePngBase64"} << ".png";
        // The PDF comes under two keys, and the loop in the test opens both documents.
        QTest::newRow("pdf, also for a cloud PDF printer") << "pdf" << QStringList{"reportPdfBase64", "reportImagePdfBase64"} << ".pdf";
        QTest::newRow("xlsx") << "xlsx" << QStringList{"reportXlsxBase64"} << ".xlsx";
        QTest::newRow("escpos") << "escpos" << QStringList{"reportImageEscPosBase64"} << ".bin";
        // CPCL data travels under the ESC/POS key as well; the last check of the test makes sure
        // that no key of its own appears.
        QTest::newRow("cpcl, for a USB printer") << "cpcl" << QStringList{"reportImageEscPosBase64"} << ".bin";
    }
    void reportsAnswerEachFormatWithItsKey()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, keys);
        QFETCH(QString, extension);
        // The range is wide enough to hold all the seeded receipts, whatever day the test runs on.
        const Json options = Json{{"fromDate", "2000-01-01"}, {"toDate", "2999-12-31"}, {"cashier", nullptr}, {"posName", "Каса 1"},
                                  {"format", format.toStdString()}, {"email", nullptr}};
        const SimReply reply = http().post("financial/report/summaryByTax", options);
        QCOMPARE(reply.status, 200);
        const Json answer = reply.json();
        QVERIFY(mwsim::js::str(answer, "filename").endsWith(extension));
        QCOMPARE(mwsim::js::str(answer, "reportName"), QStringLiteral("Порески извештај"));
        for (const QString& key : keys) {
            // The temporary made by toUtf8 lives until the end of the statement, so the pointer
            // stays valid during the call.
            const QByteArray document = officeDecoded(answer, key.toUtf8().constData());
            if (format == QLatin1String("png")) QVERIFY(!QImage::fromData(document, "PNG").isNull());
            if (format == QLatin1String("pdf")) QVERIFY(!sim_documents::pdfPage(document, 300).isNull());
            // ESC @ is the ESC/POS command that initialises the printer, so a proper job begins
            // with it.
            if (format == QLatin1String("escpos")) QVERIFY(document.startsWith("\x1b\x40"));
            if (format == QLatin1String("cpcl")) QVERIFY(document.startsWith("! 0 200 200"));
            if (format == QLatin1String("xlsx")) {
                const QMap<QString, QByteArray> parts = sim_documents::zipEntries(document);
                // It is not enough that the archive unpacks: each of these parts has to be there
                // and be well-formed XML. The failure message names the part or gives the reader's
                // error.
                for (const char* part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                         "xl/worksheets/sheet1.xml", "xl/styles.xml"}) {
                    QVERIFY2(parts.contains(QLatin1String(part)), part);
                    const QString error = xmlError(parts.value(QLatin1String(part)));
                    QVERIFY2(error.isEmpty(), qPrintable(error));
                }
                // The sheet is named after the report.
                QVERIFY(QString::fromUtf8(parts.value(QStringLiteral("xl/workbook.xml"))).contains(QStringLiteral("Порески извештај")));
                QString error;
                const QList<QStringList> rows = sim_documents::sheetRows(document, &error);
                QVERIFY2(error.isEmpty(), qPrintable(error));
                // The first row holds the headings and the last one the total. The rows between
                // depend on the seeded receipts and are not compared.
                QCOMPARE(rows.first(), QStringList({"Ознака", "Износ"}));
                QCOMPARE(rows.last().first(), QStringLiteral("Укупно"));
            }
        }
        QCOMPARE(answer.contains("reportImageCpclBase64"), false);
    }

    // The transactions report lists the receipts of the invoice types asked for.
    void transactionsReportIsASpreadsheetOfReceipts()
    {
        // Asks for advances alone, of which the seed has one, so the number of rows shows whether
        // the other receipts were filtered out.
        Json options = Json{{"fromDate", "2000-01-01"}, {"toDate", "2999-12-31"}, {"print", false}, {"email", nullptr},
                            {"format", "xlsx"}, {"language", "sr-Cyrl-RS"}, {"invoiceTypes", {"Advance"}}};
        Json answer = http().post("financial/report/transactions", options).json();
        QString error;
        QList<QStringList> rows = sim_documents::sheetRows(officeDecoded(answer, "reportXlsxBase64"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.size(), 3);   // the heading, the seeded advance, the total
        QCOMPARE(rows.at(0), QStringList({"Број рачуна", "Врста", "Трансакција", "Време", "Касир", "Износ"}));
        QCOMPARE(rows.at(1).at(1), QStringLiteral("Advance"));
        QCOMPARE(rows.at(1).at(2), QStringLiteral("Sale"));
        // The amount is the last column. Text that is no number converts to 0, so this check also
        // catches an amount written in an unreadable form.
        QVERIFY(rows.at(1).last().toDouble() > 0);
        QVERIFY(mwsim::js::str(answer, "filename").endsWith(QLatin1String(".xlsx")));

        // An empty list means no type at all, not all of them: the heading and the total remain,
        // which makes 2 rows.
        options["invoiceTypes"] = Json::array();
        answer = http().post("financial/report/transactions", options).json();
        rows = sim_documents::sheetRows(officeDecoded(answer, "reportXlsxBase64"), &error);
        QCOMPARE(rows.size(), 2);
        // The file name is made of dates, whatever the request holds.
        Json odd = options;
        // This is no date, so it is left out of the name, while the valid toDate is kept.
        odd["fromDate"] = "../../etc/passwd";
        QCOMPARE(mwsim::js::str(http().post("financial/report/transactions", odd).json(), "filename"),
                 QStringLiteral("transactions_2999-12-31.xlsx"));
        // Sent by e-mail: the address must be one; printing needs a ready printer.
        options["email"] = "no address";
        QCOMPARE(http().post("financial/report/transactions", options).status, 400);
        QVERIFY(m_sim.setModes(Json{{"printerStatus", 3}, {"printerDescription", "Paper"}}));
        // Neither a format nor an address is given, so the answer depends on the printer state set
        // just above: a printer that is not ready makes the request fail with 500.
        QCOMPARE(http().post("financial/report/inventory", Json{{"print", true}, {"format", nullptr}, {"email", nullptr}}).status, 500);
    }

    // The client leaves the issue date unset; the e-invoice system dates the document today.
    void sentEInvoiceIsListedToday()
    {
        // The last sales invoice serves as a template, which spares the test from building a
        // complete document. Its number is replaced so that the new one can be recognised in the
        // list.
        Json invoice = http().get("efaktura/sales-invoice/last").json();
        invoice["invoiceNumber"] = "ЕФ-2024-099";
        // These fields are for the system to fill in. Left in place, the template's own issue date
        // could be stored, and the check below would say nothing about the date given on sending.
        for (const char* key : {"invoiceId", "issueDate", "totalAmount", "status", "lastModifiedUtc"}) invoice.erase(key);
        const SimReply sent = http().post("efaktura/sales-invoice", invoice);
        QCOMPARE(sent.status, 200);
        const Json stored = http().get("efaktura/sales-invoice/" + QString::number(sent.json()["invoiceId"].get<qlonglong>())).json();
        QCOMPARE(mwsim::js::str(stored, "issueDate"), today());
        // Both limits are today, so the search has to include its first and its last day.
        const Json listed = http().post("efaktura/sales-invoice/search",
                                        Json{{"fromDate", mwsim::js::s(today())}, {"toDate", mwsim::js::s(today())}, {"order", "desc"}}).json();
        QStringList numbers;
        for (const Json& entry : listed) numbers << mwsim::js::str(entry, "invoiceNumber");
        // The list may hold other invoices of today, so only the presence of the number is
        // checked; all the numbers found go into the failure message.
        QVERIFY2(numbers.contains(QStringLiteral("ЕФ-2024-099")), qPrintable(numbers.join(QLatin1Char(' '))));
    }

    // Today's incoming e-invoice has a line that matches no article: the import offers it as new.
    void importOffersANewArticle()
    {
        const Json incoming = http().post("efaktura/purchase-invoice/search", Json{{"fromDate", mwsim::js::s(today())},
                                                                                   {"toDate", mwsim::js::s(today())}}).json();
        // The steps below take element 0, so the seed has to hold exactly one incoming invoice
        // dated today.
        QCOMPARE(incoming.size(), size_t(1));
        const QString path = "efaktura/purchase-invoice/" + QString::number(incoming[0]["invoiceId"].get<qlonglong>());
        const Json dryRun = http().get(path + "/import?dryRun=true").json();
        QCOMPARE(dryRun.size(), size_t(2));
        QCOMPARE(dryRun[0]["status"], Json("ok"));
        // The first line matches an article in stock, which is why it has an old quantity; a null
        // there marks the line as a new article.
        QVERIFY(dryRun[0]["oldQuantity"].is_number());
        QCOMPARE(dryRun[1]["status"], Json("ok"));
        QCOMPARE(dryRun[1]["articleName"], Json("Кефир 1 л"));
        QVERIFY(dryRun[1]["oldQuantity"].is_null());   // "newToStock"
        QCOMPARE(dryRun[1]["invoiceQuantity"], Json(18.0));
        QCOMPARE(dryRun[1]["uom"], Json("ком"));
        const QByteArray kefir = R"({"filter":{"type":"AND","conditions":[{"property":"name","op":"~","value":"Кефир 1 л"}]}})";
        QCOMPARE(http().postRaw("articles/search", kefir).json().size(), size_t(0));   // a dry run changes nothing

        // The same address with dryRun=false carries out what the dry run only listed.
        QCOMPARE(http().get(path + "/import?dryRun=false").status, 200);
        const Json created = http().postRaw("articles/search", kefir).json();
        QCOMPARE(created.size(), size_t(1));
        // The article did not exist before, so its stock is exactly the quantity on the invoice,
        // 18.
        QCOMPARE(created[0]["qty"], Json(18.0));
        QCOMPARE(created[0]["taxGroups"], Json::array({"Е"}));   // the 10 % label
        QCOMPARE(created[0]["taxCategory"], Json("S"));
        QCOMPARE(http().get(path + "?refresh=false").json()["imported"], Json(true));
    }

    void importWhereEveryLineFailsIsRefused()
    {
        // A seeded invoice lends its other fields; its lines are replaced by two that cannot be
        // imported, one without a name and one with quantity 0.
        Json invoice = http().get("efaktura/purchase-invoice/1?refresh=false").json();
        invoice["invoiceId"] = 0;
        invoice["items"] = Json::array({Json{{"name", ""}, {"quantity", 1}}, Json{{"name", "Нешто"}, {"quantity", 0}}});
        // The control address is a full URL of its own and not a path below the base address, so
        // the static send is used. The id for the following steps is taken from the answer, not
        // from the 0 sent.
        const Json stored = SimHttp::send("POST", m_sim.controlUrl("einvoice/purchase"), mwsim::js::dump(invoice), {}, 5000).json();
        const QString path = "efaktura/purchase-invoice/" + QString::number(stored["invoiceId"].get<qlonglong>());
        const Json dryRun = http().get(path + "/import?dryRun=true").json();
        QCOMPARE(dryRun.size(), size_t(2));
        for (const Json& row : dryRun) {
            QCOMPARE(row["status"], Json("error"));
            QVERIFY(row["error"].is_string());
        }
        // With no line left to import the call is refused as a whole, and the invoice stays marked
        // as not imported, as the last check reads back.
        const SimReply imported = http().get(path + "/import?dryRun=false");
        QCOMPARE(imported.status, 422);
        QVERIFY(imported.json()["message"].is_string());
        QCOMPARE(http().get(path + "?refresh=false").json()["imported"], Json(false));
    }

    // The language chosen in the settings is what the next start reads from the device record.
    void languageSurvivesARestart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        mwsim::SimOptions options = SimHarness::defaultOptions();
        // A database in a file is what both simulators have in common. The directory is declared
        // first, so it is removed after the second simulator has ended.
        options.databasePath = dir.filePath(QStringLiteral("middleware.sqlite"));
        {
            // The inner block ends the first simulator before the second opens the same file;
            // without it both would be running at once.
            SimHarness first(options);
            QVERIFY2(first.isRunning(), qPrintable(first.error()));
            // The language is sent twice, at the top level and inside the lpfr block, and both
            // places are read back after the restart.
            const Json choice = Json{{"applicationLanguage", "sr-RS"}, {"lpfr", {{"applicationLanguage", "sr-RS"}}}};
            QCOMPARE(SimHttp(first.baseUrl()).post("settings", choice).status, 200);
        }
        SimHarness second(options);
        QVERIFY2(second.isRunning(), qPrintable(second.error()));
        // This local client hides the member function of the same name, so the calls below reach
        // the second simulator and not the shared one.
        SimHttp http(second.baseUrl());
        QCOMPARE(http.get("device").json()["applicationLanguage"], Json("sr-RS"));
        const Json settings = http.get("settings").json();
        QCOMPARE(settings["lpfr"]["applicationLanguage"], Json("sr-RS"));
        // The reader was not part of the patch. Finding it again shows that the merged block was
        // saved, not just the key that was sent.
        QCOMPARE(settings["lpfr"]["smartCardReaderName"], Json("Sim Reader 0"));
    }

    // Names match in any letter case, Cyrillic included, in the client and the article search.
    void searchesFoldCase_data()
    {
        // SQLite's own LIKE ignores case for ASCII letters only, so the Cyrillic rows would fail
        // if the matching were left to it.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("hits");
        QTest::newRow("client, lower case") << "clients/search" << "clientName" << "%пекара%" << 1;
        QTest::newRow("client, as written") << "clients/search" << "clientName" << "%Пекара%" << 1;
        QTest::newRow("client, upper case") << "clients/search" << "clientName" << "%ПЕКАРА ЗРНО%" << 1;
        // Without a % the whole name has to match, and the letter case is still ignored.
        QTest::newRow("client, whole name") << "clients/search" << "clientName" << "општина бечеј" << 1;
        QTest::newRow("article, lower case") << "articles/search" << "name" << "%хлеб%" << 2;
        QTest::newRow("article, upper case") << "articles/search" << "name" << "%ХЛЕБ%" << 2;
    }
    void searchesFoldCase()
    {
        QFETCH(QString, path);
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(int, hits);
        const Json condition = Json{{"property", property.toStdString()}, {"op", "~"}, {"value", value.toStdString()}};
        // Json::array keeps the single condition a list, which is the form the filter expects.
        const Json search = Json{{"filter", {{"type", "AND"}, {"conditions", Json::array({condition})}}}, {"limit", nullptr}};
        const SimReply reply = http().post(path, search);
        QCOMPARE(reply.status, 200);
        QCOMPARE(int(reply.json().size()), hits);
    }

    void clientNamesFoldAfterASave()
    {
        // This client is not part of the seed, so the folding has to work for names saved later
        // too. The capital Ђ lies outside the Unicode range А to Я and needs its own mapping to ђ,
        // which a conversion of that range alone would miss.
        QCOMPARE(http().post("clients", Json{{"clientName", "Ђак Шљивић"}, {"clientNumber", "11:123"}}).status, 200);
        const Json search = Json::parse(R"({"filter":{"type":"AND","conditions":[{"property":"clientName","op":"~","value":"%ђак шљ%"}]}})");
        QCOMPARE(http().post("clients/search", search).json().size(), size_t(1));
    }

    // The demo shop holds what each screen of the sales, invoice, transactions, catalogue and
    // settings areas needs to show its main path.
    void demoShopCanShowEveryScreen()
    {
        const Json settings = http().get("settings").json();
        for (const char* key : {"eFakturaCompanyName", "eFakturaCompanyTaxId", "eFakturaCompanyRegistrationId", "eFakturaCompanyAddress",
                                "eFakturaCompanyCity", "eFakturaCompanyEMail", "eFakturaCompanyPhone", "eFakturaCompanyBankAccount",
                                "lumoUrl", "lumoTerminalId", "lumoTerminalApiKey"}) {
            // The key is passed as the message, so a failure names the setting that is empty.
            QVERIFY2(!mwsim::js::str(settings, key).isEmpty(), key);
        }
        QVERIFY(settings["displayTextCodePage"].is_string());
        const Json printer = settings["printerSettings"]["1"];
        // The type matters here, not the value: the width is expected as text, even where it looks
        // like a number.
        QVERIFY(printer["receiptWidth"].is_string());
        for (const char* key : {"printerName", "printerType", "receiptLayout", "receiptCutPaper", "receiptOpenCashDrawer"}) {
            QVERIFY2(printer[key].is_string(), key);
        }
        QVERIFY(printer["escPosPrinterCheckStatus"].is_boolean());
        // The record is keyed by printerName and printerType; the short names must not appear
        // beside them.
        QVERIFY(!printer.contains("name") && !printer.contains("type"));

        // All three notations of each unit go into one list, so an article's unit passes in
        // whichever of them it is written.
        QStringList units;
        for (const Json& unit : http().get("efaktura/unit-measures").json()) {
            for (const char* key : {"NameSrbCyr", "NameSrbLtn", "NameEng"}) units << mwsim::js::str(unit, key);
        }
        QVERIFY(units.contains(QStringLiteral("kom")));   // the unit of a line that has none
        const Json articles = http().postRaw("articles/search", R"({"filter":null})").json();
        // The count comes first, since the loop below would pass without checking anything if the
        // list were empty.
        QCOMPARE(articles.size(), size_t(60));
        for (const Json& article : articles) {
            const QString name = mwsim::js::str(article, "name");
            QVERIFY2(units.contains(mwsim::js::str(article, "uom")), qPrintable(name));
            QVERIFY2(!mwsim::js::str(article, "taxCategory").isEmpty(), qPrintable(name));
        }

        for (const char* kind : {"sales", "purchase"}) {
            const Json listed = http().post(QStringLiteral("efaktura/%1-invoice/search").arg(QLatin1String(kind)),
                                            Json{{"fromDate", mwsim::js::s(today())}, {"toDate", mwsim::js::s(today())}}).json();
            QVERIFY2(!listed.empty(), kind);
        }
        // The seeded advance is open for a next advance.
        const QString advanceLine = QString::fromUtf8(http().post("invoices/search", Json{{"invoiceTypes", {"Advance"}}}).body);
        const Json advance = http().get("invoices/advance/" + advanceLine.section(QLatin1Char(','), 0, 0)).json();
        QVERIFY(advance["advanceRemainingAmount"].get<double>() > 0);
    }

    void cameraIsASwitchOfTheControlApi()
    {
        // Asked with a slash at the end here and without one in the restart test; both forms have
        // to reach the device record.
        QCOMPARE(http().get("device/").json()["hasCamera"], Json(false));
        QVERIFY(m_sim.setModes(Json{{"hasCamera", true}}));
        QCOMPARE(http().get("device/").json()["hasCamera"], Json(true));
        QCOMPARE(m_sim.modes()["hasCamera"], Json(true));
        // A text is not a boolean, so the change has to be refused; setModes reports that by
        // returning false.
        QVERIFY(!m_sim.setModes(Json{{"hasCamera", "yes"}}));
        // A reset also puts the switches back, so a mode set in one test does not leak into the
        // next.
        m_sim.reset();
        QCOMPARE(http().get("device/").json()["hasCamera"], Json(false));
    }

private:
    SimHttp http() const { return SimHttp(m_sim.baseUrl()); }
    SimHarness m_sim;
};

QTEST_MAIN(SimContractOfficeTest)
#include "test_sim_contract_office.moc"
