// What the invoice screens rely on: advance series, instant and card payments and their cancels,
// the receipt search by a whole reference number, and receipt documents laid out alike.
#include "support/sim_harness.h"
#include "sim_documents.h"
#include "sim_http.h"
#include "sim_test_data.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using mwsim::Json;
using namespace sim_test_data;

namespace {
QString text(const Json& value, const char* key)
{
    return mwsim::js::str(value, key);
}

// Base64 uses only ASCII characters, so the Latin-1 conversion loses nothing before the bytes are
// decoded.
QByteArray decoded(const Json& value, const char* key)
{
    return QByteArray::fromBase64(mwsim::js::str(value, key).toLatin1());
}

// Returns the amount of the first entry with this label, or -1 when no entry has it. The -1 keeps
// a label that is absent from passing for one with 0 left. The label is read as UTF-8 because the
// tax labels are Cyrillic letters.
double amountOf(const Json& entries, const char* label)
{
    for (const Json& entry : entries) {
        if (mwsim::js::str(entry, "label") == QString::fromUtf8(label)) return mwsim::js::num(entry, "amount");
    }
    return -1;
}
} // namespace

// The tests talk to one simulator over HTTP, the way a client would, and look at its answers, its
// stored receipts and its request journal. Qt calls init() before each test function and again
// before each data row, so a row starts from the reset simulator and may count on fixed receipt
// numbers. Within a row the order of posts matters, since each signed invoice takes the next
// number and becomes the one that "invoices/last" returns.
class SimContractSalesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A failed check here makes Qt skip the test functions, so a simulator that did not start
    // gives one clear error instead of many failed requests.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_sim.isRunning(), qPrintable(m_sim.error()));
    }
    void init() { m_sim.reset(); }

    // A bill of 300,00 (200,00 under Ђ, 100,00 under Е) paid ahead in two advances.
    void advanceSeriesAddsUp_data()
    {
        QTest::addColumn<QByteArray>("firstSplit");    // "advancePayment" of the first advance, or null
        QTest::addColumn<double>("firstPaid");
        QTest::addColumn<double>("firstUnderDj");      // what the first advance puts under Ђ
        // The caller's own split counts: all 100 go under Ђ, although a third of the bill is under
        // Е.
        QTest::newRow("split given") << QByteArray(R"([{"label":"Ђ","amount":100}])") << 100.0 << 100.0;
        // With no split, the payment is shared out in the bill's proportions: 100 × 200 / 300 =
        // 66.67 under Ђ, which leaves 33.33 for Е.
        QTest::newRow("split from the payment") << QByteArray("null") << 100.0 << 66.67;
    }
    // Follows one series from the first advance to the final invoice. After each step it reads the
    // stored advances back, because the totals of the series must be the same whichever of its
    // receipts is asked for.
    void advanceSeriesAddsUp()
    {
        QFETCH(QByteArray, firstSplit);
        QFETCH(double, firstPaid);
        QFETCH(double, firstUnderDj);
        const Json bill = Json::array({item("Торта по поруџбини", 1, 200, "Ђ"), item("Колачи", 4, 25, "Е")});

        Json first = submission(invoice("Advance", "Sale", bill, "Cash"));
        // The payment is lowered after the invoice is built, so the items still describe the whole
        // bill of 300 while only 100 is paid.
        first["invoiceRequest"]["payment"][0]["amount"] = firstPaid;
        first["advancePayment"] = mwsim::js::parse(firstSplit);
        const Json firstResult = http().post("invoices", first).json();
        QCOMPARE(firstResult["totalAmount"].get<double>(), 100.0);   // the advance, not the bill
        const QString firstNumber = text(firstResult, "invoiceNumber");
        Json stored = http().get("invoices/advance/" + firstNumber).json();
        QCOMPARE(stored["advancePaid"].get<double>(), 100.0);
        QCOMPARE(stored["advanceRemainingAmount"].get<double>(), 200.0);
        QCOMPARE(stored["originalItems"], bill);   // the bill's lines come back with the receipt
        // The remainder is kept per label too: 200 - 100 = 100 in the first row and 200 - 66.67 =
        // 133.33 in the second.
        QCOMPARE(amountOf(stored["advanceRemainingByTax"], "Ђ"), 200.0 - firstUnderDj);

        // The next advance names the first as its reference document.
        Json next = submission(invoice("Advance", "Sale", bill, "Card", Json(mwsim::js::s(firstNumber))));
        next["invoiceRequest"]["payment"][0]["amount"] = 50.0;
        next["advancePayment"] = Json::array({Json{{"label", "Е"}, {"amount", 50}}});
        const QString nextNumber = text(http().post("invoices", next).json(), "invoiceNumber");
        // Both receipts must report the series as it stands now, so the first one, stored before
        // the second advance, has to show 150 paid as well.
        for (const QString& number : {nextNumber, firstNumber}) {
            stored = http().get("invoices/advance/" + number).json();
            QCOMPARE(stored["advancePaidTotalAmount"].get<double>(), 150.0);
            QCOMPARE(stored["advanceRemainingAmount"].get<double>(), 150.0);
            QCOMPARE(amountOf(stored["advanceRemainingByTax"], "Ђ"), 200.0 - firstUnderDj);
            // The inner bracket is what the first advance put under Е. With the split given this
            // is 100 - 0 - 50 = 50, otherwise 100 - 33.33 - 50 = 16.67, which together with 133.33
            // under Ђ makes up the 150 remaining.
            QCOMPARE(amountOf(stored["advanceRemainingByTax"], "Е"), 100.0 - (100.0 - firstUnderDj) - 50.0);
            QVERIFY(stored["advanceTaxTotalAmount"].get<double>() > 0);
        }
        // Unlike the series totals above, "advancePaid" belongs to the single receipt, so it is 50
        // here and not 150.
        QCOMPARE(http().get("invoices/advance/" + nextNumber).json()["advancePaid"].get<double>(), 50.0);

        // The final invoice refunds what the series paid and credits it.
        Json final = Json::object();
        // The series is closed through its latest advance; the first one is reached through the
        // chain of references, as the check on its remaining amount shows.
        final["advanceLastInvoiceNumber"] = mwsim::js::s(nextNumber);
        // Only the rest is paid now: 300 - 100 - 50 = 150.
        final["payment"] = Json::array({Json{{"amount", 150}, {"paymentType", "Cash"}}});
        final["items"] = bill;
        final["cashier"] = "Марко Петровић";
        const Json closed = http().post("invoices/final", final).json();
        // The final invoice carries the full bill, while the refund that goes with it, in
        // "refInvoiceResponse", covers only the 150 paid ahead.
        QCOMPARE(closed["totalAmount"].get<double>(), 300.0);
        QCOMPARE(closed["refInvoiceResponse"]["totalAmount"].get<double>(), 150.0);
        const Json finalStored = http().get("invoices/" + text(closed, "invoiceNumber")).json();
        QCOMPARE(finalStored["advancePaid"].get<double>(), 150.0);
        QCOMPARE(http().get("invoices/advance/" + firstNumber).json()["advanceRemainingAmount"].get<double>(), 0.0);
        // The series is closed by now, so the same request sent again is a conflict and must not
        // produce a second final invoice.
        QCOMPARE(http().post("invoices/final", final).status, 409);
    }

    void instantPaymentShowsARealQrCode_data()
    {
        QTest::addColumn<QByteArray>("scanned");   // "ipsPokaziData"
        QTest::addColumn<bool>("showsCode");
        QTest::newRow("IPS Skeniraj: our code") << QByteArray() << true;
        QTest::newRow("IPS Pokaži: the buyer's code was read") << QByteArray("K:PR|V:01|C:1|R:845000000040484987") << false;
    }
    // When the buyer's code was scanned there is nothing to show, so the answer has no picture.
    // Otherwise the picture is read back with a QR reader, which proves that it holds a usable
    // code and not just an image.
    void instantPaymentShowsARealQrCode()
    {
        QFETCH(QByteArray, scanned);
        QFETCH(bool, showsCode);
        // An empty column stands for "nothing scanned" and has to be sent as JSON null, not as an
        // empty string.
        const Json body = Json{{"amount", 1250.5}, {"ipsPokaziData", scanned.isEmpty() ? Json(nullptr) : Json(scanned.toStdString())}};
        const Json paid = http().post("lumo/payment", body).json();
        QCOMPARE(paid["success"], Json(true));
        QCOMPARE(paid["ipsQrCodeBase64"].is_string(), showsCode);
        if (!showsCode) return;
        const QImage image = QImage::fromData(decoded(paid, "ipsQrCodeBase64"), "PNG");
        QVERIFY(!image.isNull());
        const QString code = sim_documents::qrText(image);
        QVERIFY2(code.startsWith(QLatin1String("K:PT|V:01|C:1|")), qPrintable(code));
        // The amount inside the code has a decimal comma and two places, so 1250.5 becomes
        // 1250,50.
        QVERIFY2(code.contains(QLatin1String("|I:RSD1250,50|")), qPrintable(code));
    }

    // A payment cancelled or refused outside is reported in the fiscalisation's answer, and
    // nothing is signed.
    void cancelledGatewayPaymentsAreRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::newRow("authorised") << "none" << 200;
        QTest::newRow("cancelled") << "cancel" << 402;
        QTest::newRow("unknown") << "unknown" << 402;
        QTest::newRow("already used") << "use" << 402;
    }
    // Authorises a payment, spoils it in the way the row asks for, then tries to fiscalise with
    // it. The row "none" matches no branch and is the control case that must succeed.
    void cancelledGatewayPaymentsAreRefused()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QString id = text(http().post("lumo/payment", Json{{"amount", 249.99}, {"ipsPokaziData", nullptr}}).json()["transactionPublic"], "id");
        Json body = submission(invoice("Normal", "Sale", invoice()["items"], "MobileMoney"));
        if (action == QLatin1String("cancel")) QCOMPARE(http().get("lumo/cancel/" + id).status, 200);
        if (action == QLatin1String("unknown")) id = QStringLiteral("no-such-transaction");
        // The id goes in after the "unknown" branch has replaced it and before the "use" branch
        // sends the body.
        body["lumoTransactionId"] = mwsim::js::s(id);
        // The first use is accepted and spends the transaction, so the identical post below is the
        // one that must be refused.
        if (action == QLatin1String("use")) QCOMPARE(http().post("invoices", body).status, 200);
        // Read after the "use" post, so the invoice signed there already counts as the last one
        // and only the post under test can change the number.
        const QString before = text(http().get("invoices/last").json()["invoiceResponse"], "invoiceNumber");

        const SimReply reply = http().post("invoices", body);
        QCOMPARE(reply.status, status);
        const QString after = text(http().get("invoices/last").json()["invoiceResponse"], "invoiceNumber");
        if (status != 200) {
            QVERIFY(reply.json()["message"].is_string());
            QCOMPARE(reply.json()["statusCode"], Json(status));
            // An unchanged last number shows that the refusal came before anything was signed.
            QCOMPARE(after, before);
            return;
        }
        QVERIFY(after != before);
        // A transaction that paid an invoice can no longer be cancelled.
        QCOMPARE(http().get("lumo/cancel/" + id).json()["success"], Json(false));
    }

    // "eftpos/cancel" while the card payment (here: the fiscalisation) is still held back.
    void cardTerminalCancelStopsAHeldPayment_data()
    {
        QTest::addColumn<QString>("paymentType");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("status");
        QTest::newRow("card, cancelled") << "Card" << true << 402;
        QTest::newRow("card, not cancelled") << "Card" << false << 200;
        QTest::newRow("cash is not a card payment") << "Cash" << true << 200;
    }
    // Needs two requests in flight at once: the held sale and the cancel. The sale therefore goes
    // through Qt's asynchronous network manager, while the cancel uses the helper that returns a
    // finished reply.
    void cardTerminalCancelStopsAHeldPayment()
    {
        QFETCH(QString, paymentType);
        QFETCH(bool, cancel);
        QFETCH(int, status);
        // The delay has to be in place before the sale is sent, otherwise the sale could be
        // answered before the cancel gets there.
        m_sim.delay(QStringLiteral("invoices"), 800, 1, QStringLiteral("POST"));
        QNetworkAccessManager manager;
        QNetworkRequest request(m_sim.url(QStringLiteral("invoices")));
        request.setRawHeader("content-type", "application/json");
        request.setRawHeader("RequestId", SimHttp::newRequestId());
        const Json body = submission(invoice("Normal", "Sale", invoice()["items"], paymentType.toUtf8().constData()));
        QNetworkReply* held = manager.post(request, mwsim::js::dump(body));
        // The spy is attached before the event loop runs again, so the finished signal cannot slip
        // by unseen.
        QSignalSpy finished(held, &QNetworkReply::finished);
        // The journal is polled because a cancel sent before the sale arrives would find no
        // payment to stop. Polling also runs the event loop that sends the sale.
        QTRY_COMPARE(m_sim.journal(QStringLiteral("invoices")).size(), qsizetype(1));   // it has arrived
        if (cancel) QCOMPARE(http().get("eftpos/cancel").status, 200);
        QVERIFY(finished.wait(10000));
        QCOMPARE(held->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        held->deleteLater();
        // A card payment after the cancel goes through again.
        if (cancel) QCOMPARE(http().post("invoices", body).status, 200);
    }

    // Five receipts are seeded (the fourth refunds the first); ten more make "...-10".
    void referenceSearchTakesWholeNumbers_data()
    {
        QTest::addColumn<QString>("referent");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("receipt 1 and its refund") << "AB12CD34-EF56GH78-1" << QStringList{"AB12CD34-EF56GH78-1", "AB12CD34-EF56GH78-4"};
        // The ten posts take numbers 6 to 15 and the refund takes 16, so this row finds the fifth
        // posted receipt and its refund.
        QTest::newRow("receipt 10 and its refund") << "AB12CD34-EF56GH78-10" << QStringList{"AB12CD34-EF56GH78-10", "AB12CD34-EF56GH78-16"};
        // Every receipt number here begins with this text, so a search by prefix would return the
        // whole list.
        QTest::newRow("a first part is no number") << "AB12CD34-EF56GH78-" << QStringList{};
        QTest::newRow("no such receipt") << "AB12CD34-EF56GH78-99" << QStringList{};
    }
    // Searching for "...-1" must not bring in "...-10" to "...-16", which is why enough receipts
    // are posted to reach two digits.
    void referenceSearchTakesWholeNumbers()
    {
        QFETCH(QString, referent);
        QFETCH(QStringList, found);
        for (int i = 0; i < 10; ++i) QCOMPARE(http().post("invoices", submission(invoice())).status, 200);
        const Json refund = submission(invoice("Normal", "Refund", invoice()["items"], "Cash", Json("AB12CD34-EF56GH78-10")));
        // Pins the numbering that the expected lists in the data rows are built on.
        QCOMPARE(text(http().post("invoices", refund).json(), "invoiceNumber"), QStringLiteral("AB12CD34-EF56GH78-16"));

        const SimReply reply = http().post("invoices/search?order=asc", Json{{"referentDocumentNumber", mwsim::js::s(referent)}});
        QCOMPARE(reply.status, 200);
        QStringList numbers;
        for (const QString& line : QString::fromUtf8(reply.body).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The first comma-separated field of a result line is the receipt's number.
            numbers << line.section(QLatin1Char(','), 0, 0);
        }
        QCOMPARE(numbers, found);
    }

    // The PDF is the PNG's picture on a page: nothing runs off the right edge.
    void pdfDocumentsKeepThePngColumns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("receipt") << "receipt";
        QTest::newRow("report") << "report";
    }
    // Fetches the same document in both formats and compares the rightmost column that has ink.
    // Text laid out wider in the PDF would move that column or run into the page edge.
    void pdfDocumentsKeepThePngColumns()
    {
        QFETCH(QString, kind);
        QByteArray png;
        QByteArray pdf;
        if (kind == QLatin1String("receipt")) {
            const Json sale = submission(invoice("Normal", "Sale", Json::array({item("Сир бели крављи", 1, 418.74, "Е")})));
            const QString number = text(http().post("invoices", sale).json(), "invoiceNumber");
            png = decoded(http().get("invoices/" + number + "?imageFormat=Png").json(), "receiptImageBase64");
            pdf = decoded(http().get("invoices/" + number + "?imageFormat=Pdf").json(), "receiptImageBase64");
        } else {
            const Json options = Json{{"cashier", nullptr}, {"posName", "Каса 1"}};
            // Both requests start from the same options and differ only in the format, so a
            // difference in layout can only come from the rendering.
            Json asked = options;
            asked["format"] = "png";
            png = decoded(http().post("financial/report/summary", asked).json(), "reportImagePngBase64");
            asked["format"] = "pdf";
            pdf = decoded(http().post("financial/report/summary", asked).json(), "reportPdfBase64");
        }
        const QImage image = QImage::fromData(png, "PNG");
        QVERIFY(!image.isNull());
        // The page is asked for at the picture's width, so the two ink columns can be compared
        // directly in pixels.
        const QImage page = sim_documents::pdfPage(pdf, image.width());
        QVERIFY(!page.isNull());
        const int pngInk = sim_documents::rightmostInk(image);
        const int pdfInk = sim_documents::rightmostInk(page);
        // Guards against a nearly blank picture, for which the comparison below would prove
        // little.
        QVERIFY(pngInk > image.width() / 2);
        QVERIFY2(qAbs(pdfInk - pngInk) <= 6, qPrintable(QStringLiteral("png %1, pdf %2").arg(pngInk).arg(pdfInk)));
        // Text cut off at the edge would leave ink in the last columns, so these must stay empty.
        QVERIFY(pdfInk < page.width() - 4);
    }

private:
    SimHttp http() const { return SimHttp(m_sim.baseUrl()); }
    SimHarness m_sim;
};

QTEST_MAIN(SimContractSalesTest)
#include "test_sim_contract_sales.moc"
