// The simulator's device, settings, cash and reports, e-invoices, payment gateway, backups,
// scale and customer display.
#include "support/sim_harness.h"
#include "sim_http.h"
#include "sim_test_data.h"

#include <QStandardPaths>
#include <QTest>

using mwsim::Json;
using namespace sim_test_data;

// Drives one simulator over HTTP and checks status codes and JSON replies as a client sees them.
// Requests built from controlUrl() set or read what stands behind the services, such as the device
// model, the weight on the scale or the events the display received, while http() uses the
// services themselves. The expected values are those of a freshly reset simulator. Within a test
// the calls build on one another, so their order matters.
class SimServicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, so a simulator that did not start is
    // reported once, with its own error text, instead of as a failed request in each test.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_sim.isRunning(), qPrintable(m_sim.error()));
    }
    // Qt Test calls this before each test function and before each data row, so every row of
    // reports() starts from a reset simulator too.
    void init() { m_sim.reset(); }

    void deviceAndDiagnostics()
    {
        const Json device = http().get("device").json();
        QVERIFY(mwsim::js::str(device, "info").startsWith(QLatin1String("Model: ")));
        QCOMPARE(device["versionCode"], Json(1));
        const Json data = http().get("device/data").json();
        // The key is the failure message, so a number or object in the reply names its field. The
        // loop runs over the named value because items() only refers to the JSON it walks.
        for (const auto& [key, value] : data.items()) QVERIFY2(value.is_string() || value.is_null(), key.c_str());
        // The header lines arrive here as one text joined by a newline, while the settings hold
        // them as an array; settingsMerge() follows a change from one form to the other.
        QCOMPARE(data["receiptHeaderTextLines"], Json("Маркет Липа\nБулевар ослобођења 12, Нови Сад"));
        QCOMPARE(http().get("debug/info").json()["syncQueueSize"], Json(0));
        QVERIFY(mwsim::js::str(http().get("certificate").json(), "tin").startsWith(QLatin1String("RS")));
        QCOMPARE(http().get("device/drawer/open").status, 200);
        QCOMPARE(http().post("device/print", Json{{"imagePngBase64", "iVBORw0KGgo="}}).status, 200);
        QCOMPARE(http().post("device/print", Json::object()).status, 400);
        // A P8 terminal is announced through "info".
        QCOMPARE(SimHttp::send("POST", m_sim.controlUrl("device"), R"({"info":"Model: P8, Android 10"})", {}, 5000).status, 200);
        // The comma belongs to the compared prefix, so a longer model name that merely begins with
        // P8 would not pass.
        QVERIFY(mwsim::js::str(http().get("device").json(), "info").startsWith(QLatin1String("Model: P8,")));
    }

    // Posts two bodies with no key in common and then reads once. The second body holds only
    // lpfrUrl, so the header lines from the first survive only if a post merges into the stored
    // settings instead of replacing them.
    void settingsMerge()
    {
        // Braces around two plain strings give a JSON array, because only a list made up of pairs
        // that start with a string becomes an object. The empty footer needs Json::array(), as
        // empty braces would not give an array.
        const Json receiptKeys = Json{{"receiptHeaderImage", ""}, {"receiptHeaderTextLines", {"Први ред", "Други ред"}},
                                      {"receiptFooterImage", ""}, {"receiptFooterTextLines", Json::array()},
                                      {"receiptDiscountText", ""}, {"invoiceMemorandumImageBase64", nullptr}};
        QCOMPARE(http().post("settings", receiptKeys).status, 200);
        QCOMPARE(http().post("settings", Json{{"lpfrUrl", "http://10.0.0.5:7555/"}}).status, 200);
        const Json settings = http().get("settings").json();
        QCOMPARE(settings["lpfrUrl"], Json("http://10.0.0.5:7555/"));
        QCOMPARE(settings["receiptHeaderTextLines"], receiptKeys["receiptHeaderTextLines"]);
        QCOMPARE(settings["posName"], Json("Каса 1"));   // untouched keys stay
        QVERIFY(settings["allowedPaymentTypes"].is_array());
        // The new lines show up in the device data at once, joined by a newline.
        QCOMPARE(http().get("device/data").json()["receiptHeaderTextLines"], Json("Први ред\nДруги ред"));
        // The body is valid JSON but an array, which has no keys to merge, so it is refused.
        QCOMPARE(http().postRaw("settings", "[1,2]").status, 400);
    }

    // Follows the two totals apart: "total" counts sales of the period, "totalCash" what is in the
    // drawer. Deposits and withdrawals move only the second.
    void summaryCashAndReports()
    {
        // Zeroes the cash along with the period; the exact sums further down count from this zero.
        QCOMPARE(http().del("financial/summary?resetCash=true").status, 200);
        Json summary = http().get("financial/summary").json();
        QCOMPARE(summary["total"], Json(0.0));
        QCOMPARE(summary["totalCash"], Json(0.0));
        // Only presence is checked, since a period without sales has nothing to break down but
        // must still carry the keys.
        for (const char* key : {"startOfPeriod", "totalByArticle", "totalByCashier", "totalByPaymentType", "totalByTax"}) {
            QVERIFY2(summary.contains(key), key);
        }

        QCOMPARE(http().post("financial/deposit", Json{{"cashier", "Марко"}, {"amount", 5000}}).status, 200);
        // The figures below depend on the invoice from the shared test data: 249.99 in all, paid
        // in cash, with two articles and two tax entries. Changing that invoice means changing
        // them too.
        QCOMPARE(http().post("invoices", submission(invoice())).status, 200);
        QCOMPARE(http().post("financial/withdraw", Json{{"amount", 1000}}).status, 200);
        // Far more than the 4249.99 in the drawer, so it is refused. Neither this nor the negative
        // deposit after it may move the cash, which the exact totalCash below would show.
        QCOMPARE(http().post("financial/withdraw", Json{{"amount", 1000000}}).status, 400);
        QCOMPARE(http().post("financial/deposit", Json{{"amount", -5}}).status, 400);
        summary = http().get("financial/summary").json();
        QCOMPARE(summary["total"], Json(249.99));
        // 5000 deposited + 249.99 sold for cash - 1000 withdrawn = 4249.99.
        QCOMPARE(summary["totalCash"], Json(4249.99));
        QCOMPARE(summary["totalByTax"].size(), size_t(2));
        QCOMPARE(summary["totalByArticle"].size(), size_t(2));
        QCOMPARE(summary["totalByPaymentType"][0]["paymentType"], Json("Cash"));

        // A new period keeps the cash unless asked.
        QCOMPARE(http().del("financial/summary").status, 200);
        summary = http().get("financial/summary").json();
        QCOMPARE(summary["total"], Json(0.0));
        QCOMPARE(summary["totalCash"], Json(4249.99));
    }

    // Each row gives a report name, the format asked for, the reply field that must hold the
    // document and the bytes it must begin with. The format decides the field: png, pdf and escpos
    // each have their own.
    void reports_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("magic");
        // The hex escape stops before the P, which is no hex digit, so the literal is one byte
        // followed by "PNG".
        QTest::newRow("overview png") << "summary" << "png" << "reportImagePngBase64" << QByteArray("\x89PNG");
        QTest::newRow("by tax pdf") << "summaryByTax" << "pdf" << "reportPdfBase64" << QByteArray("%PDF");
        QTest::newRow("cashiers escpos") << "summaryByCashiers" << "escpos" << "reportImageEscPosBase64" << QByteArray("\x1b\x40");
        QTest::newRow("articles") << "summaryByArticles" << "png" << "reportImagePngBase64" << QByteArray("\x89PNG");
        QTest::newRow("advance receipts") << "advance-receipts" << "png" << "reportImagePngBase64" << QByteArray("\x89PNG");
        QTest::newRow("inventory") << "inventory" << "png" << "reportImagePngBase64" << QByteArray("\x89PNG");
    }
    // Sends the same options for every report and varies only the name and the format, so each
    // report has to accept fields meant for another.
    void reports()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(QString, key);
        QFETCH(QByteArray, magic);
        // The range is wide enough to take in the simulator's data whatever day the test runs.
        const Json options = Json{{"fromDate", "2000-01-01"}, {"toDate", "2999-12-31"}, {"cashier", nullptr}, {"posName", "Каса 1"},
                                  {"status", "Open"}, {"onlyWithQuantity", true}, {"format", format.toStdString()}, {"email", nullptr}};
        const SimReply reply = http().post("financial/report/" + name, options);
        QCOMPARE(reply.status, 200);
        // The pointer taken from toUtf8() lives only until the end of this statement, so it is
        // passed straight on and not stored. Only the first bytes of the decoded document are
        // compared, not what it shows.
        const QByteArray document = QByteArray::fromBase64(mwsim::js::str(reply.json(), key.toUtf8().constData()).toLatin1());
        QVERIFY(document.startsWith(magic));
    }

    void unknownReportIs404()
    {
        QCOMPARE(http().post("financial/report/everything", Json::object()).status, 404);
    }

    void eInvoiceCodeLists()
    {
        // The category in the query narrows the list to exactly one reason.
        const Json reasons = http().get("efaktura/vat-exemption-reasons?category=SS").json();
        QCOMPARE(reasons.size(), size_t(1));
        // ReasonId has to be a JSON integer; the same digits sent as text would fail.
        QVERIFY(reasons[0]["ReasonId"].is_number_integer());
        QVERIFY(http().get("efaktura/unit-measures").json()[0].contains("Code"));
    }

    // Takes one invoice through its life: copy the last one, send it under a new number, read it
    // back, fetch its documents, cancel it by storno and find it again by its new status.
    void sendsAndSearchesSalesEInvoices()
    {
        // The test needs this to be the last number, so that ЕФ-2024-005 below is still free.
        const Json last = http().get("efaktura/sales-invoice/last").json();
        QCOMPARE(last["invoiceNumber"], Json("ЕФ-2024-004"));
        QVERIFY(last["attachments"][0].is_string());

        // Copying a stored invoice fills in the fields the test does not care about. The id, total
        // and modification time are set to null because the simulator supplies them, as the checks
        // after sending show.
        Json invoice = last;
        invoice["invoiceNumber"] = "ЕФ-2024-005";
        invoice["invoiceId"] = nullptr;
        invoice["totalAmount"] = nullptr;
        invoice["lastModifiedUtc"] = nullptr;
        // An attachment is sent as an object with a name and base64 data but is read back as its
        // name alone, so the copied list of names cannot be sent as it is.
        invoice["attachments"] = Json::array({Json{{"id", "ugovor.pdf"}, {"data", QByteArray("%PDF-1.4 fake").toBase64().toStdString()}}});
        const SimReply sent = http().post("efaktura/sales-invoice", invoice, {}, 180000);
        QCOMPARE(sent.status, 200);
        // The id is assigned on sending, and all the later paths are built from it.
        const qlonglong id = sent.json()["invoiceId"].get<qlonglong>();
        QCOMPARE(http().post("efaktura/sales-invoice", invoice).status, 409);   // the same number again
        const SimReply refused = http().post("efaktura/sales-invoice", Json::object());
        QCOMPARE(refused.status, 400);
        QVERIFY(refused.json()["details"].is_string());

        const QString path = "efaktura/sales-invoice/" + QString::number(id);
        const Json stored = http().get(path + "?refresh=true").json();
        QCOMPARE(stored["status"], Json("Sent"));
        QVERIFY(stored["totalAmount"].is_number());
        QVERIFY(stored["lastModifiedUtc"].is_string());
        QCOMPARE(stored["attachments"], Json::array({"ugovor.pdf"}));
        QVERIFY(http().get(path + "/pdf").body.startsWith("%PDF"));
        // Attachments are counted from 0. The reply is the decoded file, byte for byte what was
        // encoded above; index 1 gives 404 because only one was sent.
        QCOMPARE(http().get(path + "/attachment/0/pdf").body, QByteArray("%PDF-1.4 fake"));
        QCOMPARE(http().get(path + "/attachment/1/pdf").status, 404);
        QCOMPARE(http().post(path + "/email", Json{{"email", "kupac@example.com"}}).status, 200);
        QCOMPARE(http().post(path + "/storno", Json{{"comment", "Грешка у цени"}}).status, 200);
        const Json storno = http().get(path + "?refresh=false").json();
        QCOMPARE(storno["status"], Json("Storno"));
        QCOMPARE(storno["stornoComment"], Json("Грешка у цени"));

        // The criteria sent as null do not keep the invoice out. The search asks for status
        // Storno, so the single hit depends on the storno made just before.
        const Json found = http().post("efaktura/sales-invoice/search",
                                       Json{{"fromDate", "2000-01-01"}, {"toDate", "2999-12-31"}, {"order", "desc"}, {"amountFrom", nullptr},
                                            {"amountTo", nullptr}, {"statuses", {"Storno"}}, {"customerName", "бечеј"},
                                            {"customerRegistrationId", nullptr}, {"customerTaxId", nullptr}}).json();
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found[0]["invoiceNumber"], Json("ЕФ-2024-005"));
        // The accept action that purchaseEInvoices() uses answers 404 under the sales path.
        QCOMPARE(http().post("efaktura/sales-invoice/1/accept", Json{{"comment", ""}}).status, 404);
    }

    void purchaseEInvoices()
    {
        // The order alone is enough for a search: without dates or statuses all four invoices come
        // back.
        const Json all = http().post("efaktura/purchase-invoice/search", Json{{"order", "asc"}}).json();
        QCOMPARE(all.size(), size_t(4));
        QCOMPARE(all[0]["invoiceNumber"], Json("ДМ-3298"));
        QCOMPARE(http().post("efaktura/purchase-invoice/2/reject", Json{{"comment", "Није наручено"}}).status, 200);
        QCOMPARE(http().get("efaktura/purchase-invoice/2?refresh=false").json()["status"], Json("Rejected"));
        // The e-invoice system refuses a change its status does not allow, and a rejection
        // without a reason; a rejected one may still be accepted, without a comment.
        QCOMPARE(http().post("efaktura/purchase-invoice/2/reject", Json{{"comment", "Опет"}}).status, 409);
        // A comment of one space counts as no reason. Invoice 1 has not been changed in this test,
        // so the 400 is about the comment, whereas the 409 above is about the status of invoice 2.
        QCOMPARE(http().post("efaktura/purchase-invoice/1/reject", Json{{"comment", " "}}).status, 400);
        QCOMPARE(http().post("efaktura/purchase-invoice/2/accept", Json{{"comment", ""}}).status, 200);
        QCOMPARE(http().get("efaktura/purchase-invoice/2?refresh=false").json()["status"], Json("Approved"));
        // The body is the JSON value null, which names no invoices, and the loop below expects
        // every one of them to be read.
        QCOMPARE(http().postRaw("efaktura/purchase-invoice/markAsRead", "null").status, 200);
        for (const Json& invoice : http().post("efaktura/purchase-invoice/search", Json::object()).json()) {
            QCOMPARE(invoice["isRead"], Json(true));
        }
    }

    // Imports the same invoice three times: as a dry run, for real, and once more to be refused.
    // The quantity of one article, read through the article search, shows which of them touched
    // the stock.
    void importsAPurchaseInvoiceIntoStock()
    {
        const QString milk = QStringLiteral(R"({"filter":{"type":"AND","conditions":[{"property":"name","op":"==","value":"Млеко 2,8% 1 л"}]}})");
        const double before = http().postRaw("articles/search", milk.toUtf8()).json()[0]["qty"].get<double>();
        const Json dryRun = http().get("efaktura/purchase-invoice/1/import?dryRun=true").json();
        QCOMPARE(dryRun.size(), size_t(2));
        QCOMPARE(dryRun[1]["status"], Json("ok"));
        // The dry run already reports the quantity the import would give, 48 more than now; the
        // search after it must still find the old one.
        QCOMPARE(dryRun[1]["newQuantity"].get<double>(), before + 48);
        QCOMPARE(http().postRaw("articles/search", milk.toUtf8()).json()[0]["qty"].get<double>(), before);

        QCOMPARE(http().get("efaktura/purchase-invoice/1/import?dryRun=false").status, 200);
        QCOMPARE(http().postRaw("articles/search", milk.toUtf8()).json()[0]["qty"].get<double>(), before + 48);
        QCOMPARE(http().get("efaktura/purchase-invoice/1?refresh=false").json()["imported"], Json(true));
        // A second import must not add the goods again, which would leave the stock at before +
        // 96.
        const SimReply twice = http().get("efaktura/purchase-invoice/1/import?dryRun=false");
        QCOMPARE(twice.status, 409);
        QVERIFY(twice.json()["message"].is_string());
    }

    // Refusals are read from "success" in the reply body, and a client has to look there. The
    // cancellation uses the id from the payment's reply, so the payment comes first.
    void paymentGateway()
    {
        const Json paid = http().post("lumo/payment", Json{{"amount", 1250.5}, {"ipsPokaziData", "K:PR|V:01|C:1"}}).json();
        QCOMPARE(paid["success"], Json(true));
        QCOMPARE(paid["transactionPublic"]["amount"], Json(1250.5));
        QVERIFY(paid["ipsQrCodeBase64"].is_null());   // the buyer's code was scanned: nothing to show
        const QString id = mwsim::js::str(paid["transactionPublic"], "id");
        const Json cancelled = http().get("lumo/cancel/" + id).json();
        QCOMPARE(cancelled["transactionPublic"]["status"], Json("Cancelled"));
        const SimReply unknown = http().get("lumo/cancel/nope");
        QCOMPARE(unknown.json()["success"], Json(false));
        QVERIFY(unknown.json()["errorResponse"]["message"].is_string());
        const SimReply refused = http().post("lumo/payment", Json{{"amount", 0}, {"ipsPokaziData", nullptr}});
        QCOMPARE(refused.json()["success"], Json(false));
        QCOMPARE(http().get("lumo/status/ips").json()["ipsStatus"]["allowIpsPokazi"], Json(true));
        QCOMPARE(http().get("eftpos/cancel").status, 200);
    }

    // Makes a local and a cloud backup, deletes the articles and restores them from the local one.
    // The backup has to come before the deletion, or there would be nothing to bring back.
    void backupAndRestore()
    {
        const Json local = http().post("device/backup", Json{{"cloud", false}, {"filename", "/home/kasa/rezerva.bak"}, {"overwrite", true}}).json();
        QCOMPARE(local["filename"], Json("/home/kasa/rezerva.bak"));
        // With no filename given the simulator picks one and returns it, and the cloud list must
        // show that same name.
        const Json cloud = http().post("device/backup", Json{{"cloud", true}, {"filename", nullptr}, {"overwrite", true}}).json();
        const QString cloudName = mwsim::js::str(cloud, "filename");
        QVERIFY(!cloudName.isEmpty());
        const Json files = http().get("device/backup/cloud").json();
        // One entry only: the local backup made before does not appear in the cloud list.
        QCOMPARE(files.size(), size_t(1));
        QCOMPARE(mwsim::js::str(files[0], "name"), cloudName);
        QVERIFY(files[0]["size"].get<qlonglong>() > 0);

        QCOMPARE(http().del("articles").status, 200);
        QCOMPARE(http().post("device/restore", Json{{"cloud", false}, {"filename", "/home/kasa/rezerva.bak"}}).status, 200);
        // A null filter selects every article, so 60 means the whole list is back after the
        // deletion.
        QCOMPARE(http().postRaw("articles/search", R"({"filter":null})").json().size(), size_t(60));
        QCOMPARE(http().post("device/restore", Json{{"cloud", true}, {"filename", "missing.bak"}}).status, 404);
    }

    void scaleAndDisplay()
    {
        QCOMPARE(SimHttp::send("POST", m_sim.controlUrl("scale"), R"({"weight":1.254,"stable":true})", {}, 5000).status, 200);
        QCOMPARE(http().get("scale").json()["weight"], Json(1.254));
        // The item name ends in a space on purpose for the check: the event is compared whole
        // below, so it has to come back untrimmed.
        const Json event = Json{{"event", "ReceiptUpdated"}, {"itemName", "Кафа "}, {"itemUnit", "ком"}, {"itemQuantity", 1.0},
                                {"itemAmount", 150.0}, {"totalAmount", 150.0}};
        QCOMPARE(http().post("display/event", event).status, 200);
        QCOMPARE(http().post("display/event", Json{{"event", "Welcome"}}).status, 200);
        const Json events = SimHttp::send("GET", m_sim.controlUrl("display"), {}, {}, 5000).json();
        // Events are kept in order of arrival, and the count of two relies on the reset before the
        // test.
        QCOMPARE(events.size(), size_t(2));
        QCOMPARE(events[0], event);
    }

private:
    // Builds a client for each call from the simulator's base address, so tests share no client
    // object.
    SimHttp http() const { return SimHttp(m_sim.baseUrl()); }
    SimHarness m_sim;
};

// The macro creates the application object before the test object, and with it m_sim. The moc
// include after it is needed because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(SimServicesTest)
#include "test_sim_services.moc"
