// Fiscalisation in the simulator: signing, images, stored receipts, advances, the receipt search,
// the fiscal-processor calls and every fiscal mode.
#include "fiscal_state.h"
#include "support/sim_harness.h"
#include "search_filter.h"
#include "sim_http.h"
#include "sim_test_data.h"

#include <QImage>
#include <QRegularExpression>
#include <QtTest>

using mwsim::Json;
using namespace sim_test_data;

namespace {
// Compares whole JSON values, so the code has to be listed as a string; the number 1500 would not
// match "1500".
bool lists(const Json& codes, const char* code)
{
    return std::find(codes.begin(), codes.end(), Json(code)) != codes.end();
}
} // namespace

// The tests set up the simulator through its modes or earlier posts, send a request as a client
// would and check both the answer and what was stored. All but the search filter and the control
// API tests go through the client's address. Modes, receipts and counters live in the simulator
// and would leak from one test to the next, so init() resets them before each test function and
// data row.
class SimFiscalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_sim.isRunning(), qPrintable(m_sim.error()));
    }
    void init() { m_sim.reset(); }

    // The default invoice has two tax labels and totals 249.99. The counters depend on the seeded
    // receipts, so changing the seed data means changing the numbers here.
    void signsAnInvoice()
    {
        const SimReply reply = http().post("invoices", submission(invoice()));
        QCOMPARE(reply.status, 200);
        const Json result = reply.json();
        static const QRegularExpression number(QStringLiteral("^[A-Z0-9]{8}-[A-Z0-9]{8}-\\d+$"));
        QVERIFY(number.match(mwsim::js::str(result, "invoiceNumber")).hasMatch());
        QCOMPARE(result["totalCounter"].get<int>(), 6);         // five receipts are seeded
        QCOMPARE(result["transactionTypeCounter"].get<int>(), 4);
        // Joins the two counters checked above, the one for this kind of receipt first and the
        // total second, and adds the ending for a normal sale.
        QCOMPARE(mwsim::js::str(result, "invoiceCounter"), QStringLiteral("4/6ПП"));
        QCOMPARE(result["totalAmount"].get<double>(), 249.99);
        QVERIFY(QDateTime::fromString(mwsim::js::str(result, "sdcDateTime"), Qt::ISODateWithMs).isValid());
        // One tax item per label, in the order the items use them, with the current rates.
        const Json taxes = result["taxItems"];
        QCOMPARE(taxes.size(), size_t(2));
        QCOMPARE(mwsim::js::str(taxes[0], "label"), QStringLiteral("Е"));
        QCOMPARE(taxes[0]["rate"].get<double>(), 10.0);
        // Prices include the tax, so it is taken out of the gross amount and kept to four
        // decimals: 130.00 × 10 / 110 = 11.8182.
        QCOMPARE(taxes[0]["amount"].get<double>(), 11.8182);
        QCOMPARE(mwsim::js::str(taxes[1], "label"), QStringLiteral("Ђ"));
        // The other 119.99 of the total is under Ђ, and a rate of 20 percent gives 119.99 × 20 /
        // 120 = 19.9983.
        QCOMPARE(taxes[1]["amount"].get<double>(), 19.9983);
        // No image format was asked for, so the key must be absent altogether.
        QVERIFY(!result.contains("invoiceImagePngBase64"));
    }

    void rendersTheRequestedImage_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("png") << "Png" << QByteArray("\x89PNG");
        QTest::newRow("pdf") << "Pdf" << QByteArray("%PDF");
        QTest::newRow("escpos") << "EscPos" << QByteArray("\x1b\x40");
        QTest::newRow("cpcl") << "Cpcl" << QByteArray("! 0 200 200");
    }
    // Each format comes back under a key of its own, and the first bytes show that the content
    // really is in that format and not merely labelled so.
    void rendersTheRequestedImage()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, magic);
        const Json result = http().post("invoices", submission(invoice(), format.toStdString())).json();
        // The format's name is part of the key, for example "invoiceImagePngBase64", so the
        // spelling of the row's value matters.
        const QString key = QStringLiteral("invoiceImage%1Base64").arg(format);
        const QByteArray image = QByteArray::fromBase64(mwsim::js::str(result, key.toUtf8().constData()).toLatin1());
        QVERIFY(image.startsWith(magic));
        // Only the PNG is decoded in full, since Qt can read it directly; for the others the
        // leading bytes have to do.
        if (format == QLatin1String("Png")) {
            const QImage picture = QImage::fromData(image, "PNG");
            QVERIFY(!picture.isNull());
            QVERIFY(picture.height() > 200);
        }
    }

    // A client that already holds a fiscal answer can send it along to get a picture of it. The
    // simulator must then render that answer and leave the counters alone, or the sale would be
    // fiscalised twice.
    void earlierFiscalAnswerIsNotSignedAgain()
    {
        const Json first = http().post("invoices", submission(invoice())).json();
        const SimReply again = http().post("invoices", submission(invoice(), "Png", false, first));
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json()["invoiceNumber"], first["invoiceNumber"]);
        QVERIFY(again.json().contains("invoiceImagePngBase64"));
        // One line feed ends each listed receipt, so five seeded receipts and one new one make 6.
        // A second signing would make 7.
        QCOMPARE(http().post("invoices/search?order=desc", Json::object()).body.count('\n'), 6);
    }

    // The invoices are stored as JSON text in the table and parsed again by the test.
    void refusesInvalidInvoicesWithFieldCodes_data()
    {
        QTest::addColumn<QByteArray>("invoiceJson");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("code");
        Json unknownLabel = invoice("Normal", "Sale", Json::array({item("Нешто", 1, 10, "Ж")}));
        Json noItems = invoice();
        noItems["items"] = Json::array();
        // The refund is built without a reference number, which only this kind of transaction is
        // refused for here.
        Json refundWithoutReferent = invoice("Normal", "Refund");
        Json badType = invoice("Gift");
        // The path names the exact item and field, counted from zero. Below it, a required value
        // left out gives 2800 and a value outside the known set gives 2801.
        QTest::newRow("unknown tax label") << mwsim::js::dump(unknownLabel) << "items[0].labels" << "2310";
        QTest::newRow("no items") << mwsim::js::dump(noItems) << "items" << "2800";
        QTest::newRow("refund without referent") << mwsim::js::dump(refundWithoutReferent) << "referentDocumentNumber" << "2800";
        QTest::newRow("unknown invoice type") << mwsim::js::dump(badType) << "invoiceType" << "2801";
    }
    void refusesInvalidInvoicesWithFieldCodes()
    {
        QFETCH(QByteArray, invoiceJson);
        const SimReply reply = http().post("invoices", submission(mwsim::js::parse(invoiceJson)));
        QCOMPARE(reply.status, 400);
        const Json error = reply.json();
        // A refusal over fields is told apart by its "modelState"; it carries no "statusCode",
        // unlike the refusal for a missing PAC.
        QVERIFY(!error.contains("statusCode"));
        // QTEST takes the expected value from the named column of the current row, which is why
        // "property" and "code" are not fetched above.
        QTEST(mwsim::js::str(error["modelState"][0], "property"), "property");
        QTEST(QString::fromStdString(error["modelState"][0]["errors"][0].get<std::string>()), "code");
    }

    // Copies and refunds are built from the stored request, so it must come back unchanged.
    // Applying the discount again on the way would turn 58.5 into 52.65.
    void storesTransactionsForCopiesAndRefunds()
    {
        Json sale = invoice();
        sale["items"][0]["discount"] = 10;
        sale["items"][0]["unitPrice"] = 58.5;   // the client sends the discounted price
        // Has to agree with the discounted price: 2 × 58.5 = 117.0.
        sale["items"][0]["totalAmount"] = 117.0;
        const Json result = http().post("invoices", submission(sale)).json();
        const QString number = mwsim::js::str(result, "invoiceNumber");

        const SimReply stored = http().get("invoices/" + number + "?includeHeaderAndFooter=false&receiptLayout=Slip&imageFormat=Png");
        QCOMPARE(stored.status, 200);
        const Json transaction = stored.json();
        QCOMPARE(transaction["invoiceRequest"], sale);   // exactly as received, discounted prices included
        QCOMPARE(transaction["invoiceResponse"]["invoiceNumber"], result["invoiceNumber"]);
        QCOMPARE(mwsim::js::str(transaction, "receiptImageFormat"), QStringLiteral("Png"));
        QVERIFY(QByteArray::fromBase64(mwsim::js::str(transaction, "receiptImageBase64").toLatin1()).startsWith("\x89PNG"));
        // The image is made for the format named in the query, so one stored receipt can be
        // fetched as PNG and then as PDF.
        QCOMPARE(http().get("invoices/" + number + "?includeHeaderAndFooter=true&receiptLayout=Slip&imageFormat=Pdf")
                     .json()["receiptImageFormat"], Json("Pdf"));
        QCOMPARE(http().get("invoices/last").json()["invoiceResponse"]["invoiceNumber"], result["invoiceNumber"]);
        QCOMPARE(http().get("invoices/NOPE1234-NOPE1234-1").status, 404);

        // The refund reuses the sale's items and names the sale's number as its reference, without
        // which it would be refused.
        const Json refund = http().post("invoices", submission(invoice("Normal", "Refund", sale["items"], "Cash", result["invoiceNumber"]))).json();
        QCOMPARE(mwsim::js::str(refund, "invoiceCounterExtension"), QStringLiteral("ПР"));
    }

    // Pays 3000 ahead by card, then closes it with a final invoice for 4500. The final invoice
    // brings a second document with it, the refund of the advance, and both have to be returned
    // and rendered.
    void advanceAndFinalInvoice()
    {
        Json advanceBody = submission(invoice("Advance", "Sale", Json::array({item("Торта по поруџбини", 1, 3000, "Ђ")}), "Card"));
        advanceBody["advancePayment"] = Json::array({Json{{"label", "Ђ"}, {"amount", 3000}}});
        const Json advance = http().post("invoices", advanceBody).json();
        const QString number = mwsim::js::str(advance, "invoiceNumber");
        const Json stored = http().get("invoices/advance/" + number + "?includeHeaderAndFooter=false&receiptLayout=Slip&imageFormat=Png").json();
        QCOMPARE(stored["advancePaid"].get<double>(), 3000.0);
        QCOMPARE(stored["advanceRemainingAmount"].get<double>(), 0.0);   // the whole bill is paid ahead
        QCOMPARE(mwsim::js::str(stored["advancePaidByTax"][0], "label"), QStringLiteral("Ђ"));
        // A plain receipt is not an advance.
        const QString plain = mwsim::js::str(http().post("invoices", submission(invoice())).json(), "invoiceNumber");
        QCOMPARE(http().get("invoices/advance/" + plain).status, 404);

        Json final = Json::object();
        final["print"] = false;
        final["renderReceiptImage"] = true;
        final["receiptImageFormat"] = "Png";
        final["email"] = nullptr;
        final["advanceLastInvoiceNumber"] = js(number);
        // Only the difference is paid at closing: 4500 - 3000 = 1500.
        final["payment"] = Json::array({Json{{"amount", 1500}, {"paymentType", "Cash"}}});
        // The final bill may be larger than the one the advance was made for; its own items decide
        // the total.
        final["items"] = Json::array({item("Торта по поруџбини", 1, 4500, "Ђ")});
        final["cashier"] = "Марко Петровић";
        final["receiptLayout"] = nullptr;
        final["lumoTransactionId"] = nullptr;
        final["note"] = nullptr;
        const SimReply closed = http().post("invoices/final", final);
        QCOMPARE(closed.status, 200);
        const Json result = closed.json();
        QCOMPARE(result["totalAmount"].get<double>(), 4500.0);
        QVERIFY(result.contains("invoiceImagePngBase64"));
        const Json refund = result["refInvoiceResponse"];
        QCOMPARE(mwsim::js::str(refund, "invoiceCounterExtension"), QStringLiteral("АР"));
        // One request for an image covers both documents, so the refund has its own picture as
        // well.
        QVERIFY(refund.contains("invoiceImagePngBase64"));

        const Json after = http().get("invoices/advance/" + number).json();
        QCOMPARE(after["advanceRemainingAmount"].get<double>(), 0.0);
        const Json finalStored = http().get("invoices/" + mwsim::js::str(result, "invoiceNumber")).json();
        QCOMPARE(finalStored["advancePaid"].get<double>(), 3000.0);
        QCOMPARE(finalStored["advanceLastInvoiceNumber"], Json(js(number)));
        // Closing twice is refused.
        QCOMPARE(http().post("invoices/final", final).status, 409);
        // The body has neither items nor payment, yet the answer is 404 and not 400: an unknown
        // advance is reported ahead of the other fields.
        QCOMPARE(http().post("invoices/final", Json{{"advanceLastInvoiceNumber", "AAAAAAAA-BBBBBBBB-99"}}).status, 404);
    }

    // The result is plain text with one receipt per line, so clients depend on the exact field
    // order and number format that the pattern spells out.
    void searchListsReceiptsAsText()
    {
        http().post("invoices", submission(invoice("Proforma", "Sale")));
        const SimReply all = http().post("invoices/search?order=asc", Json::object());
        QVERIFY(all.contentType.startsWith("text/plain"));
        const QStringList lines = QString::fromUtf8(all.body).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);
        // The fields are the receipt number, the invoice type, the transaction type, a local time
        // with milliseconds, and an amount with exactly two decimals that may be negative.
        static const QRegularExpression line(QStringLiteral(
            "^[A-Z0-9]{8}-[A-Z0-9]{8}-\\d+,[0-4],[01],\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3},-?\\d+\\.\\d\\d$"));
        for (const QString& text : lines) QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
        QVERIFY(lines.first().startsWith(QLatin1String("AB12CD34-EF56GH78-1,")));
        // The proforma sale posted above is the sixth receipt, with invoice type 1 and transaction
        // type 0.
        QVERIFY(lines.last().startsWith(QLatin1String("AB12CD34-EF56GH78-6,1,0,")));

        // Empty parts are skipped, so an empty body counts as 0 receipts and the line feed at the
        // end adds none.
        auto count = [this](const Json& filter) {
            return QString::fromUtf8(http().post("invoices/search?order=desc", filter).body).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
        };
        QCOMPARE(count(Json{{"invoiceTypes", {"Proforma"}}}), 1);
        QCOMPARE(count(Json{{"transactionTypes", {"Refund"}}}), 1);
        QCOMPARE(count(Json{{"paymentTypes", {"Card"}}}), 1);
        // A null limit leaves that end of the range open.
        QCOMPARE(count(Json{{"amountFrom", 1000}, {"amountTo", nullptr}}), 2);
        QCOMPARE(count(Json{{"referentDocumentNumber", "AB12CD34-EF56GH78-1"}}), 2);   // the receipt and its refund
        QCOMPARE(count(Json{{"fromDate", "2001-01-01"}, {"toDate", "2001-01-02"}}), 0);
        // Finding nothing is an empty body, without a message or a stray line feed.
        QCOMPARE(http().post("invoices/search?order=desc", Json{{"fromDate", "2001-01-01"}, {"toDate", "2001-01-02"}}).body, QByteArray());
    }

    // A property becomes part of the SQL text: only a whole name passes, not one with a line
    // feed after it.
    void searchPropertiesAreWholeNames()
    {
        const auto request = [](const QString& property) {
            return Json{{"filter", {{"conditions", Json::array({Json{{"property", property.toStdString()}, {"value", "x"}}})}}}};
        };
        mwsim::SearchFilter out;
        QString error;
        QVERIFY(mwsim::SearchFilter::build(request(QStringLiteral("name")), {}, {}, &out, &error));
        // In a regular expression "$" also matches just before a final line feed, so a check
        // written with it would let this name through.
        QVERIFY(!mwsim::SearchFilter::build(request(QStringLiteral("name\n")), {}, {}, &out, &error));
        // The message repeats the name as it was received, with the line feed still in it.
        QCOMPARE(error, QStringLiteral("Unknown property: name\n"));
    }

    // Delivery notes come back as the raw file in the body, while orders come back as JSON with
    // Base64 images.
    void deliveryNoteAndOrders()
    {
        const QString number = mwsim::js::str(http().post("invoices", submission(invoice())).json(), "invoiceNumber");
        const SimReply pdf = http().get("invoices/" + number + "/delivery-note?receiptLayout=Slip&imageFormat=Pdf");
        QCOMPARE(pdf.status, 200);
        QVERIFY(pdf.body.startsWith("%PDF"));
        // Asking for a print as well must not change what is returned.
        QVERIFY(http().get("invoices/" + number + "/delivery-note?receiptLayout=Slip&imageFormat=Png&print=true").body.startsWith("\x89PNG"));
        QCOMPARE(http().get("invoices/" + number + "/delivery-note?receiptLayout=Slip&imageFormat=Gif").status, 400);

        Json order = Json{{"print", true}, {"receiptImageFormat", "Pdf"}, {"cashier", "Марко"}, {"position", "Сто 3"},
                          {"articlesForKitchen", Json::array({Json{{"name", "Пљескавица"}, {"quantity", 2}, {"gtin", nullptr}, {"plu", nullptr}}})},
                          {"articlesForBar", Json::array({Json{{"name", "Пиво"}, {"quantity", 3}, {"gtin", nullptr}, {"plu", nullptr}}})}};
        const Json answer = http().post("orders", order).json();
        // Kitchen and bar each get their own slip, so an order with articles for both makes two
        // images.
        QCOMPARE(answer["imagesPdfBase64"].size(), size_t(2));
        // Only the requested format is filled in; the other key is present but null.
        QVERIFY(answer["imagesPngBase64"].is_null());
    }

    // Code 1500 in the status and the refusal of invoices must begin and end together: both hold
    // until the right PIN is entered and both are gone right after it.
    void statusListsPinRequiredUntilTheRightPin()
    {
        QVERIFY(m_sim.setModes(Json{{"pinRequired", true}, {"pin", "4321"}, {"pinAttemptsLeft", 3}}));
        Json status = http().get("status").json();
        QVERIFY(lists(status["gsc"], "1500"));
        QCOMPARE(status["isPinRequired"], Json(true));
        QVERIFY(status["currentTaxRates"]["taxCategories"].is_array());

        const SimReply refused = http().post("invoices", submission(invoice()));
        QCOMPARE(refused.status, 400);
        const Json error = refused.json();
        QVERIFY(mwsim::js::str(error, "message").startsWith(QLatin1String("PIN")));
        QVERIFY(!error.contains("statusCode"));
        QVERIFY(!error["modelState"].empty());

        Json wrong = http().post("pin/internal", Json{{"pin", "0000"}}).json();
        QCOMPARE(wrong["statusCode"], Json("2100"));
        // A wrong PIN uses up one of the three attempts set above and the answer reports the 2
        // that are left.
        QCOMPARE(wrong["attemptsLeft"], Json(2));
        const SimReply right = http().post("pin/internal", Json{{"pin", "4321"}});
        QCOMPARE(right.status, 200);
        QCOMPARE(right.json()["statusCode"], Json("0100"));
        QVERIFY(!lists(http().get("status").json()["gsc"], "1500"));
        QCOMPARE(http().post("invoices", submission(invoice())).status, 200);
    }

    // With two attempts allowed, the first wrong PIN is merely refused with 2100, and the second
    // uses up the last attempt and gives 2110.
    void wrongPinsLockTheCard()
    {
        QVERIFY(m_sim.setModes(Json{{"pinRequired", true}, {"pin", "4321"}, {"pinAttemptsLeft", 2}}));
        QCOMPARE(http().post("pin/internal", Json{{"pin", "1"}}).json()["statusCode"], Json("2100"));
        QCOMPARE(http().post("pin/internal", Json{{"pin", "2"}}).json()["statusCode"], Json("2110"));
        // Locked: even the right PIN no longer helps.
        QCOMPARE(http().post("pin/internal", Json{{"pin", "4321"}}).json()["statusCode"], Json("2110"));
        // A body without "pin" is a malformed request and gets 400, even though the card is
        // locked.
        QCOMPARE(http().post("pin/internal", Json{{"nopin", 1}}).status, 400);
    }

    // A missing PAC shows the same 1500 in the status as a missing PIN and is entered through the
    // same call, so a client can tell the two apart only by the refusal of the invoice.
    void vpfrPacMissing()
    {
        QVERIFY(m_sim.setModes(Json{{"pacMissing", true}, {"pac", "PAK12345"}}));
        const Json error = http().post("invoices", submission(invoice())).json();
        QVERIFY(mwsim::js::str(error, "message").contains(QLatin1String("Missing VPFR PAC")));
        QVERIFY(error.contains("statusCode"));
        QVERIFY(lists(http().get("status").json()["gsc"], "1500"));
        QCOMPARE(http().post("pin/internal", Json{{"pin", "PAK12345"}}).json()["statusCode"], Json("0100"));
        QCOMPARE(http().post("invoices", submission(invoice())).status, 200);
    }

    void defaultPacFitsTheCardPinScreen()
    {
        // The demo must be unlockable as it stands: its PAC has the six characters the screen takes.
        QCOMPARE(mwsim::FiscalModes{}.pac.size(), 6);
        QVERIFY(m_sim.setModes(Json{{"pacMissing", true}}));
        // The PAC is read from the default modes and not written out here, so the test follows the
        // default if it changes.
        QCOMPARE(http().post("pin/internal", Json{{"pin", mwsim::FiscalModes{}.pac.toStdString()}}).json()["statusCode"],
                 Json("0100"));
    }

    void printingFailuresStillFiscalise_data()
    {
        QTest::addColumn<QByteArray>("modes");
        QTest::addColumn<QString>("message");
        QTest::newRow("print failure") << QByteArray(R"({"printFailure":"Printer out of paper"})") << "Printer out of paper";
        QTest::newRow("printer not ready") << QByteArray(R"({"printerStatus":2,"printerDescription":"Cover open"})") << "Cover open";
    }
    // The receipt is signed before printing is tried, so a printing error must still hand over the
    // signed invoice. A client that took this 500 for a failed sale and sent it again would
    // fiscalise it twice.
    void printingFailuresStillFiscalise()
    {
        QFETCH(QByteArray, modes);
        QFETCH(QString, message);
        QVERIFY(m_sim.setModes(mwsim::js::parse(modes)));
        // The last argument asks for printing; without it the printer modes have no effect on the
        // sale, as the final check shows.
        const SimReply reply = http().post("invoices", submission(invoice(), nullptr, true));
        QCOMPARE(reply.status, 500);
        const Json error = reply.json();
        QCOMPARE(mwsim::js::str(error, "message"), message);
        QCOMPARE(error["statusCode"], Json(500));
        const QString number = mwsim::js::str(error["invoiceResponse"], "invoiceNumber");
        QVERIFY(!number.isEmpty());
        // The number in the error belongs to a receipt that really was stored.
        QCOMPARE(http().get("invoices/last").json()["invoiceResponse"]["invoiceNumber"], Json(js(number)));
        // Without printing the same modes let the sale through.
        QCOMPARE(http().post("invoices", submission(invoice(), nullptr, false)).status, 200);
    }

    void printerStatusOnTheDevice()
    {
        QVERIFY(m_sim.setModes(Json{{"printerStatus", 4}, {"printerDescription", "Нема папира"}}));
        const Json status = http().get("device/").json();
        QCOMPARE(status["printerStatus"]["status"], Json(4));
        QCOMPARE(status["printerStatus"]["description"], Json("Нема папира"));
    }

    // The default invoice is valid, so the refusal comes from the mode alone, and its field errors
    // must reach the client exactly as they were scripted.
    void validationRefusalMode()
    {
        const Json modelState = Json::array({Json{{"property", "buyerId"}, {"errors", {"2805"}}}});
        QVERIFY(m_sim.setModes(Json{{"validationModelState", modelState}}));
        const SimReply reply = http().post("invoices", submission(invoice()));
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.json()["modelState"], modelState);
        QCOMPARE(reply.json()["message"], Json("Invalid request"));
    }

    void tokenAnswersTheScriptedStatus_data()
    {
        QTest::addColumn<int>("status");
        // 0 means that no failure is scripted, so the answer is a normal 200 with a profile. Any
        // other value is sent back as the HTTP status itself.
        QTest::newRow("ok") << 0;
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
        QTest::newRow("409") << 409;
        QTest::newRow("503") << 503;
    }
    void tokenAnswersTheScriptedStatus()
    {
        QFETCH(int, status);
        QVERIFY(m_sim.setModes(Json{{"tokenStatus", status}}));
        const SimReply reply = http().get("device/token?forceFetch=true");
        QCOMPARE(reply.status, status == 0 ? 200 : status);
        if (status == 0) QVERIFY(!mwsim::js::str(reply.json()["profile"], "baseUrl").isEmpty());
    }

    void internalStatusAndAttention()
    {
        const Json internal = http().get("status/internal").json();
        QCOMPARE(internal["make"], Json("Malvo"));
        QVERIFY(internal["pinAttemptsLeft"].is_number_integer());
        const SimReply attention = http().get("attention");
        QCOMPARE(attention.status, 200);
    }

    // Sets a mode over HTTP at the control address, which is separate from the one clients use,
    // where the other tests go through the harness.
    void modesOverTheControlApi()
    {
        const SimReply set = SimHttp::send("POST", m_sim.controlUrl("mode"), R"({"pinRequired":true})", {}, 5000);
        QCOMPARE(set.status, 200);
        QCOMPARE(set.json()["pinRequired"], Json(true));
        // A mode of the wrong type is refused and not converted; the read that follows shows the
        // earlier value still in force.
        QCOMPARE(SimHttp::send("POST", m_sim.controlUrl("mode"), R"({"pinRequired":"yes"})", {}, 5000).status, 400);
        QCOMPARE(SimHttp::send("GET", m_sim.controlUrl("mode"), {}, {}, 5000).json()["pinRequired"], Json(true));
    }

private:
    // Json takes std::string and not QString, so numbers held as Qt strings pass through here
    // before they are sent or compared.
    static std::string js(const QString& text) { return text.toStdString(); }
    SimHttp http() const { return SimHttp(m_sim.baseUrl()); }
    SimHarness m_sim;
};

// The class is declared in a source file, so the generated moc code has to be included after it;
// without that include the Q_OBJECT parts would not link.
QTEST_MAIN(SimFiscalTest)
#include "test_sim_fiscal.moc"
