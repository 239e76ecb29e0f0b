// The fiscalisation call against the simulator: the cash sale's exact request, the default
// payments, the printer gate, the image format, the IPS QR data, cloud printing and the mapping
// of every refusal to its result code and alert.
#include "print_fixture.h"

#include "utils/usb_printer_utils.h"

#include <limits>

// Prepares a sale, presses print and then checks what came of it from three sides: the result
// code, the alerts raised and the requests the simulated middleware recorded. Each test builds its
// own StateSimFixture, fills the bill with cashSale, changes the condition under test and calls
// press, so scripted failures, modes and preferences have to be in place before that call. The
// state left in DataService matters as much as the result, because a later press acts on it: a
// kept bill can be retried and a kept fiscal answer is sent again. submittedBody gives the latest
// submission, so tests that press twice read it between presses or mean the second one.
// InvoiceType is made known to the Qt meta-type system because it is a column type in a data
// table.
Q_DECLARE_METATYPE(InvoiceType)

namespace {

// A USB printer that prints everything it is given.
class RecordingUsbPrinter final : public UsbPrinterUtils {
public:
    // Succeeds without suspending; the co_return is what makes the function a coroutine, as the
    // task return type requires.
    QCoro::Task<bool> printData(QByteArray bytes) override
    {
        printed.append(bytes);
        co_return true;
    }
    // One entry per printData call, so its size counts print jobs and not bytes.
    QList<QByteArray> printed;
};

// Compared byte for byte with the dumped request, so field order, explicit nulls and number
// spelling (2.0, not 2) are all part of the expectation. The amounts belong together: 2 x 65.0 =
// 130.0 for the bread, plus 119.99 for the cola, gives the cash payment of 249.99.
const char* const kCashSaleBody = R"({"language":"sr-Cyrl-RS","invoiceRequest":{"dateAndTimeOfIssue":null,)"
    R"("cashier":"Ana","buyerId":null,"email":null,"buyerCostCenterId":null,"invoiceType":"Normal",)"
    R"("transactionType":"Sale","payment":[{"amount":249.99,"paymentType":"Cash"}],"invoiceNumber":null,)"
    R"("referentDocumentNumber":null,"referentDocumentDT":null,"options":{"omitQRCodeGen":1,"omitTextualRepresentation":0},)"
    R"("items":[{"name":"Bread","quantity":2.0,"unitPrice":65.0,"labels":["Ђ"],"totalAmount":130.0,)"
    R"("gtin":null,"plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0},)"
    R"({"name":"Cola","quantity":1.0,"unitPrice":119.99,"labels":["Ђ"],"totalAmount":119.99,)"
    R"("gtin":null,"plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0}],)"
    R"("nbsIpsQrCodeData":null},"invoiceResponse":null,"print":true,"renderReceiptImage":false,)"
    R"("receiptImageFormat":null,"email":null,"receiptLayout":null,"lumoTransactionId":null,"note":"Hvala"})";

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, running it once per row. QFETCH finds a column by its name, so a column and the variable
// that fetches it must be renamed together. A failing QCOMPARE or QVERIFY returns from the slot at
// once, skipping the lines after it.
class TestPrintInvoiceFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCashSaleIsFiscalised()
    {
        StateSimFixture f;
        cashSale(f);
        // The surrounding blanks are deliberate: the expected body holds "Hvala", so the note must
        // be trimmed on its way into the request.
        f.ds().note = QStringLiteral("  Hvala ");
        QCOMPARE(press(f), print_result::done);

        QCOMPARE(json::dump(submittedBody(f)), QByteArray(kCashSaleBody));
        // One press asks for the device status exactly once.
        QCOMPARE(f.requests(QStringLiteral("device/"), QStringLiteral("GET")).size(), qsizetype(1));
        const auto last = f.await(PosMwUtils::getLastTransaction());
        // The number remembered locally must be that of the receipt the middleware holds as its
        // latest, not merely some number.
        QCOMPARE(f.ds().lastInvoiceNumber, *last->invoiceResponse.invoiceNumber);
        // A finished sale leaves no fiscal answer behind. If one stayed, the next press would be
        // at risk of sending it again, as theKeptFiscalAnswerIsSentAgain does on purpose.
        QVERIFY(!f.ds().invoiceResponse);
        // A PDF is kept for the cloud PDF printer, see cloudPdfReceiptIsKept; an ordinary sale
        // leaves none.
        QVERIFY(!f.ds().lastInvoicePdf);
        QVERIFY(f.notifier().alerts.isEmpty());
    }

    // In these rows a default type of 1 is sent as Cash and 2 as Card. "given" is the payment list
    // on the bill before the press, "sent" the list expected in the request. The bill is a single
    // item of 250.
    void defaultPayments_data()
    {
        QTest::addColumn<InvoiceType>("type");
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<int>("defaultType");
        QTest::addColumn<QByteArray>("sent");
        // 250 for the item less the 100 of advancePaid leaves 150.0.
        QTest::newRow("normal: the sum less the advance paid, default type")
            << InvoiceType::Normal << QByteArray("[]") << 2 << QByteArray(R"([{"amount":150.0,"paymentType":"Card"}])");
        QTest::newRow("training: the sum") << InvoiceType::Training << QByteArray("[]") << 1
                                           << QByteArray(R"([{"amount":250.0,"paymentType":"Cash"}])");
        // The amount is the 120 entered in advancePayment, not the item's 250.
        QTest::newRow("advance: the advance split") << InvoiceType::Advance << QByteArray("[]") << 2
                                                    << QByteArray(R"([{"amount":120.0,"paymentType":"Card"}])");
        // The default type is 2 here, yet the payment goes out as Cash with amount 0.0: a proforma
        // does not follow the preference.
        QTest::newRow("proforma without payment") << InvoiceType::Proforma << QByteArray("[]") << 2
                                                  << QByteArray(R"([{"amount":0.0,"paymentType":"Cash"}])");
        // The card payment of 80 is replaced, not kept, unlike a payment given on a normal
        // invoice.
        QTest::newRow("proforma with a card payment")
            << InvoiceType::Proforma << QByteArray(R"([{"amount":80.0,"paymentType":"Card"}])") << 2
            << QByteArray(R"([{"amount":0.0,"paymentType":"Cash"}])");
        // The 300 exceeds the bill of 250 and an advance of 100 is set as well, yet the payment is
        // neither capped nor reduced.
        QTest::newRow("payments given are kept") << InvoiceType::Normal
                                                 << QByteArray(R"([{"amount":300.0,"paymentType":"Cash"}])") << 2
                                                 << QByteArray(R"([{"amount":300.0,"paymentType":"Cash"}])");
    }

    // Starts from the cash sale and overwrites type, items and payments, so the row alone decides
    // what is paid and how.
    void defaultPayments()
    {
        QFETCH(InvoiceType, type);
        QFETCH(QByteArray, given);
        QFETCH(int, defaultType);
        QFETCH(QByteArray, sent);
        StateSimFixture f;
        cashSale(f);
        DataService& ds = f.ds();
        ds.invoice.invoiceType = type;
        ds.invoice.items = { saleLine(QStringLiteral("Board game"), 1, 250) };
        ds.invoice.payment.clear();
        // An empty array gives no iterations and leaves the payment list empty, which is the case
        // where the default has to be filled in.
        for (const Json& p : Json::parse(given.toStdString()))
            ds.invoice.payment.append(Payment::fromJson(p));
        f.prefs().set(pref::defaultPaymentType, defaultType);
        // Set for both normal rows, so the row with a given payment also shows that the advance is
        // not subtracted from it.
        if (type == InvoiceType::Normal)
            ds.advanceAmounts = AdvanceAmounts { { QStringLiteral("advancePaid"), 100.0 } };
        if (type == InvoiceType::Advance)
            ds.advancePayment = QList<AdvancePayment> { AdvancePayment { QStringLiteral("Ђ"), 120.0 } };

        QCOMPARE(press(f), print_result::done);
        QCOMPARE(json::dump(submittedBody(f).at("invoiceRequest").at("payment")), sent);
    }

    // The status becomes part of the alert key and the description its parameter: status 3 with
    // "Paper" reads printErr3(p=Paper). No invoice may be posted, and both items stay on the bill
    // so that the sale can be pressed again.
    void aPrinterThatIsNotReadyStopsThePrint()
    {
        StateSimFixture f;
        cashSale(f);
        QVERIFY(f.sim().setModes(mwsim::Json { { "printerStatus", 3 }, { "printerDescription", "Paper" } }));
        QCOMPARE(press(f), print_result::refused);
        QCOMPARE(f.alertMessages(), QStringList { QStringLiteral("printErr3(p=Paper)") });
        QVERIFY(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).isEmpty());
        QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    }

    // Only the integer 0 is a ready printer; a device answer that says nothing about a printer
    // lets the sale through.
    void printerStatusOtherThanTheIntegerZero_data()
    {
        // An empty "printer" value means that the device answer has no printerStatus at all, which
        // differs from a printerStatus without a status inside.
        QTest::addColumn<QByteArray>("printer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("alert");
        QTest::newRow("integer 0") << QByteArray(R"({"status": 0, "description": "OK"})") << print_result::done << QString();
        QTest::newRow("no printer status") << QByteArray() << print_result::done << QString();
        // The key takes the status as it was written in the JSON, hence printErr3.0 and not
        // printErr3.
        QTest::newRow("3 as a fraction") << QByteArray(R"({"status": 3.0, "description": "Paper"})")
                                         << print_result::refused << QStringLiteral("printErr3.0(p=Paper)");
        QTest::newRow("3 as text") << QByteArray(R"({"status": "3", "description": "Paper"})") << print_result::refused
                                   << QStringLiteral("printErr3(p=Paper)");
        // Equal to zero as a number but still refused: the test is on the integer type as well as
        // the value.
        QTest::newRow("0 as a fraction") << QByteArray(R"({"status": 0.0, "description": "?"})") << print_result::refused
                                         << QStringLiteral("printErr0.0(p=?)");
        // Text is put into the key without its quotes, and the missing description leaves the
        // parameter empty.
        QTest::newRow("0 as text") << QByteArray(R"({"status": "0"})") << print_result::refused
                                   << QStringLiteral("printErr0(p=)");
        // With no status to append, the key is the bare printErr.
        QTest::newRow("no status") << QByteArray(R"({"description": "Cover open"})") << print_result::refused
                                   << QStringLiteral("printErr(p=Cover open)");
    }

    void printerStatusOtherThanTheIntegerZero()
    {
        QFETCH(QByteArray, printer);
        QFETCH(int, result);
        QFETCH(QString, alert);
        StateSimFixture f;
        cashSale(f);
        // Holds a field unrelated to the printer, so the answer is a valid device object even when
        // no printerStatus is added.
        mwsim::Json device { { "hasCamera", false } };
        if (!printer.isEmpty())
            device["printerStatus"] = mwsim::Json::parse(printer.toStdString());
        // failNext with code 200 scripts a successful answer: it replaces the body of the next
        // device request rather than making it fail.
        f.sim().failNext(QStringLiteral("device/"), 200, device, 1, QStringLiteral("GET"));

        QCOMPARE(press(f), result);
        QCOMPARE(f.alertMessages(), alert.isEmpty() ? QStringList {} : QStringList { alert });
        // Checked in both directions: a printer that passes leads to exactly one submission, a
        // refused one to none.
        QCOMPARE(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).size(),
                 qsizetype(result == print_result::done ? 1 : 0));
    }

    // A status that cannot be read ends the press with the printing error, not an exception.
    void aStatusThatCannotBeReadEndsThePress_data()
    {
        // The alert is matched by its start, since the text of a failed connection comes from the
        // network layer and is not fixed. The unreadable answer is fixed, and its raw body becomes
        // the parameter.
        QTest::addColumn<bool>("middlewareDown");
        QTest::addColumn<QString>("alertStart");
        QTest::newRow("answer not JSON") << false << QStringLiteral("printError(p=Bad Gateway)");
        QTest::newRow("middleware down") << true << QStringLiteral("printError(p=Error: ");
    }

    void aStatusThatCannotBeReadEndsThePress()
    {
        QFETCH(bool, middlewareDown);
        QFETCH(QString, alertStart);
        StateSimFixture f;
        cashSale(f);
        // The URL source is replaced after the fixture is built, pointing at a loopback port where
        // no server is expected. The other case leaves the middleware reachable but has it answer
        // with plain text and code 502.
        if (middlewareDown)
            PosMwUtils::setApiUrlSource([] { return QStringLiteral("http://127.0.0.1:1/api/"); });
        else
            f.sim().failNextWithText(QStringLiteral("device/"), 502, QStringLiteral("Bad Gateway"), 1, QStringLiteral("GET"));

        QCOMPARE(press(f), print_result::refused);
        QCOMPARE(f.alertMessages().size(), qsizetype(1));
        QVERIFY2(f.alertMessages().at(0).startsWith(alertStart), qPrintable(f.alertMessages().at(0)));
        QVERIFY(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).isEmpty());
        // The failure came before any submission, so there is no outcome to be unsure of, and the
        // next press must not ask about one.
        QVERIFY(!f.ds().unconfirmedSale);
        QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    }

    // Nothing was sent, so nothing can have been fiscalised: a plain refusal, no search for a
    // receipt and no unconfirmed sale.
    void aSaleThatCannotBeWrittenIsRefusedNotUnknown_data()
    {
        // The two rows fail at different stages. A quantity that is not a number is caught by
        // validation and gives "invalid" with code 2805; an infinite payment gets past validation
        // and fails when the request is written, which gives "refused" and the general printing
        // error.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("alertStart");
        QTest::newRow("quantity not finite (validation)") << print_result::invalid << QStringLiteral("printErr2805");
        QTest::newRow("payment not finite (writing)") << print_result::refused << QStringLiteral("printError(p=");
    }

    void aSaleThatCannotBeWrittenIsRefusedNotUnknown()
    {
        QFETCH(int, result);
        QFETCH(QString, alertStart);
        StateSimFixture f;
        cashSale(f);
        // The expected result also selects which value is spoiled, so a new row needs a result
        // that matches one of these two branches.
        if (result == print_result::invalid)
            f.ds().invoice.items[0].quantity = std::numeric_limits<double>::quiet_NaN();
        else
            f.ds().invoice.payment[0].amount = std::numeric_limits<double>::infinity();

        QCOMPARE(press(f), result);
        QCOMPARE(f.alertMessages().size(), qsizetype(1));
        QVERIFY2(f.alertMessages().at(0).startsWith(alertStart), qPrintable(f.alertMessages().at(0)));
        QVERIFY(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).isEmpty());
        // No method is given, so this covers lookups of the last receipt at any point in the
        // press, before or after the failed attempt.
        QVERIFY(f.requests(QStringLiteral("invoices/last")).isEmpty());
        QVERIFY(!f.ds().unconfirmedSale);
    }

    // Qt sends a POST again by itself when the connection drops before any answer; the repeat
    // carries the same RequestId, so a request that took effect is answered, not done twice.
    void aDroppedConnectionIsRepeatedUnderTheSameId_data()
    {
        // Tells the simulator whether to carry out the request before it drops the connection. The
        // client sees the same thing in both cases, which is why the repeat must be harmless in
        // either.
        QTest::addColumn<bool>("carriedOut");
        QTest::newRow("dropped before taking effect") << false;
        QTest::newRow("dropped after taking effect") << true;
    }

    void aDroppedConnectionIsRepeatedUnderTheSameId()
    {
        QFETCH(bool, carriedOut);
        StateSimFixture f;
        cashSale(f);
        // Read before the press, so that it can serve as the mark for how many receipts were
        // added.
        const auto before = f.await(PosMwUtils::getLastTransaction());
        f.sim().dropNext(QStringLiteral("invoices"), 1, QStringLiteral("POST"), carriedOut);

        QCOMPARE(press(f), print_result::done);
        const auto posts = f.requests(QStringLiteral("invoices"), QStringLiteral("POST"));
        // Two posts from a single press: the second is the automatic repeat, not a new attempt by
        // the print flow.
        QCOMPARE(posts.size(), qsizetype(2));
        QCOMPARE(posts.at(1).header("RequestId"), posts.at(0).header("RequestId"));
        const QStringList lines = f.await(PosMwUtils::searchTransactions(Json::object(), QStringLiteral("desc")));
        QVERIFY(lines.at(0).contains(f.ds().lastInvoiceNumber));
        QVERIFY(lines.at(1).contains(*before->invoiceResponse.invoiceNumber));
    }

    // Three independent reasons to skip the printer check, one per row: the terminal's
    // environment, an e-mail address on the invoice, and the share argument of press.
    void thePrinterIsNotAskedAbout_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<bool>("share");
        QTest::newRow("cloud terminal") << QByteArray("CLOUD=true\n") << std::optional<QString>() << false;
        QTest::newRow("mailed invoice") << QByteArray() << std::optional(QStringLiteral("kupac@example.rs")) << false;
        QTest::newRow("shared copy") << QByteArray() << std::optional<QString>() << true;
    }

    void thePrinterIsNotAskedAbout()
    {
        QFETCH(QByteArray, env);
        QFETCH(std::optional<QString>, email);
        QFETCH(bool, share);
        // The row's text is appended to the serial number line, so rows without one run on the
        // same terminal that is not a cloud one.
        StateSimFixture f("SN=SIM-TEST\n" + env);
        cashSale(f);
        f.ds().invoice.email = email;
        QCOMPARE(press(f, share), print_result::done);
        // Stronger than a printer status being ignored: the device must not be queried at all.
        QVERIFY(f.requests(QStringLiteral("device/")).isEmpty());
    }

    void refusals_data()
    {
        // "modes" switches a lasting state of the simulator, while "failure" scripts the answer to
        // the next submission only. Each row uses one and leaves the other empty.
        QTest::addColumn<QByteArray>("modes");
        QTest::addColumn<QByteArray>("failure"); // the answer of the submission, when scripted
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("alert");
        QTest::newRow("PIN needed") << QByteArray(R"({"pinRequired": true})") << QByteArray() << print_result::needsPin
                                    << QStringLiteral("requiredPinAlert");
        QTest::newRow("PAC missing") << QByteArray(R"({"pacMissing": true})") << QByteArray() << print_result::needsPin
                                     << QStringLiteral("requiredPacAlert");
        // A statusCode in the body names the alert, and the message becomes its parameter.
        QTest::newRow("refused with a status") << QByteArray() << QByteArray(R"({"message": "Bad tax", "statusCode": 400})")
                                               << print_result::refused << QStringLiteral("printErr400(p=Bad tax)");
        // With neither a statusCode nor a modelState the message "No" is dropped and the general
        // errorLpfr is shown.
        QTest::newRow("refused without field errors") << QByteArray() << QByteArray(R"({"message": "No"})")
                                                      << print_result::refused << QStringLiteral("errorLpfr");
        // A modelState is present but lists no codes, so there is nothing to look up and the
        // message is shown under the general printing error.
        QTest::newRow("field errors without a text") << QByteArray()
                                                     << QByteArray(R"({"message": "Odbijeno", "modelState": [{"property": "x", "errors": []}]})")
                                                     << print_result::refused << QStringLiteral("printError(p=Odbijeno)");
        // The one row where the sale was signed; only the paper copy is missing.
        QTest::newRow("fiscalised, printing failed") << QByteArray(R"({"printFailure": "Paper jam"})") << QByteArray()
                                                     << print_result::failedAfterFiscal << QStringLiteral("printErr500(p=Paper jam)");
    }

    void refusals()
    {
        QFETCH(QByteArray, modes);
        QFETCH(QByteArray, failure);
        QFETCH(int, result);
        QFETCH(QString, alert);
        StateSimFixture f;
        cashSale(f);
        if (!modes.isEmpty())
            QVERIFY(f.sim().setModes(mwsim::Json::parse(modes.toStdString())));
        if (!failure.isEmpty())
            f.sim().failNext(QStringLiteral("invoices"), 400, mwsim::Json::parse(failure.toStdString()), 1, QStringLiteral("POST"));

        QCOMPARE(press(f), result);
        QCOMPARE(f.alertMessages(), QStringList { alert });
        QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
        // The fiscal answer is kept exactly when the sale was signed. Keeping it lets the next
        // press send it along instead of asking for a second receipt.
        QCOMPARE(f.ds().invoiceResponse.has_value(), result == print_result::failedAfterFiscal);
    }

    // A status or code the locale has no text for reads as the general printing error, never as
    // a bare key.
    void unnamedCodesFallBackToThePrintingError()
    {
        // The set given to FakeTranslator names the keys it treats as having no text. Code 2800 is
        // left out of it, so one answer with both 7777 and 2800 shows the fallback working per
        // code and not for the whole alert.
        StateSimFixture f;
        Translator::install(std::make_shared<FakeTranslator>(QSet<QString> { "printErr400", "printErr7777" }));
        cashSale(f);
        f.sim().failNext(QStringLiteral("invoices"), 400, mwsim::Json { { "message", "Bad tax" }, { "statusCode", 400 } }, 1,
                         QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);
        QVERIFY(f.sim().setModes(mwsim::Json { { "validationModelState",
                                                 mwsim::Json::array({ mwsim::Json { { "property", "payment" }, { "errors", { "7777", "2800" } } } }) } }));
        QCOMPARE(press(f), print_result::refused);

        QCOMPARE(f.alertMessages().size(), qsizetype(2));
        QCOMPARE(f.alertMessages().at(0), QStringLiteral("printError(p=Bad tax)"));
        // Each error code gets a line of its own, in the order of the answer: 7777 falls back to
        // printError, 2800 keeps its own key. The property name follows the text.
        const QStringList lines = f.alertMessages().at(1).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), qsizetype(2));
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("printError(p=")) && lines.at(0).endsWith(QStringLiteral(") payment")),
                 qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("printErr2800(p=")), qPrintable(lines.at(1)));
    }

    // The plain case of a field error: the code selects the text and the property is appended,
    // giving printErr2800(p=...) payment.
    void fieldErrorsAreListed()
    {
        StateSimFixture f;
        cashSale(f);
        QVERIFY(f.sim().setModes(mwsim::Json { { "validationModelState",
                                                 mwsim::Json::array({ mwsim::Json { { "property", "payment" }, { "errors", { "2800" } } } }) } }));
        QCOMPARE(press(f), print_result::refused);
        QCOMPARE(f.alertMessages().size(), qsizetype(1));
        QVERIFY(f.alertMessages().first().startsWith(QStringLiteral("printErr2800(p=")));
        QVERIFY(f.alertMessages().first().endsWith(QStringLiteral(") payment")));
    }

    void theKeptFiscalAnswerIsSentAgain()
    {
        StateSimFixture f;
        cashSale(f);
        QVERIFY(f.sim().setModes(mwsim::Json { { "printFailure", "Paper jam" } }));
        QCOMPARE(press(f), print_result::failedAfterFiscal);
        // Read before the second press, since a finished sale clears invoiceResponse.
        const QString number = *f.ds().invoiceResponse->invoiceNumber;
        // A null switches the failure mode off again, so the same bill can now be printed.
        QVERIFY(f.sim().setModes(mwsim::Json { { "printFailure", nullptr } }));

        QCOMPARE(press(f), print_result::done);
        // The second request carries the first answer, which tells the middleware that this sale
        // is already signed.
        QCOMPARE(QString::fromStdString(submittedBody(f).at("invoiceResponse").at("invoiceNumber").get<std::string>()), number);
        QCOMPARE(f.ds().lastInvoiceNumber, number);
        // The latest receipt still has the first number, so the second press printed the sale
        // without issuing another.
        QCOMPARE(*f.await(PosMwUtils::getLastTransaction())->invoiceResponse.invoiceNumber, number);
    }

    // A bill without items ends in "invalid", which is distinct from "refused", and the alert
    // names the field at fault.
    void anInvalidInvoiceIsNotSent()
    {
        StateSimFixture f;
        cashSale(f);
        f.ds().invoice.items.clear();
        QCOMPARE(press(f), print_result::invalid);
        QCOMPARE(f.alertMessages().size(), qsizetype(1));
        QVERIFY(f.alertMessages().first().contains(QStringLiteral("items")));
        QVERIFY(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).isEmpty());
    }

    void receiptImageFormats()
    {
        StateSimFixture f;
        cashSale(f);
        f.ds().invoice.email = QStringLiteral("");
        QCOMPARE(press(f), print_result::done);
        QCOMPARE(submittedBody(f).at("receiptImageFormat").get<std::string>(), std::string("Png"));

        // The first press finished its sale, so the bill is filled anew before the second.
        cashSale(f);
        f.prefs().set(pref::imageFormatEmail, QStringLiteral("Pdf"));
        f.ds().invoice.email = QStringLiteral("kupac@example.rs");
        QCOMPARE(press(f), print_result::done);
        QCOMPARE(submittedBody(f).at("receiptImageFormat").get<std::string>(), std::string("Pdf"));
        // A mailed invoice is not printed, whereas the plain cash sale sends print as true.
        QCOMPARE(submittedBody(f).at("print").get<bool>(), false);
    }

    void ipsQrData()
    {
        StateSimFixture f;
        cashSale(f);
        // Every value differs from the settings below or is missing there, so the request shows
        // where each one came from.
        NbsIpsQrCodeData entered;
        entered.accountNumber = 111;
        entered.businessName = QStringLiteral("Old");
        entered.paymentCode = QStringLiteral("289");
        f.ds().invoice.nbsIpsQrCodeData = entered;
        QCOMPARE(press(f), print_result::done);
        // On a normal invoice, with the preference not switched on by the test, the entered data
        // is dropped instead of being sent on.
        QVERIFY(submittedBody(f).at("invoiceRequest").at("nbsIpsQrCodeData").is_null());

        cashSale(f);
        f.ds().invoice.invoiceType = InvoiceType::Proforma;
        f.ds().invoice.nbsIpsQrCodeData = entered;
        f.prefs().set(pref::ipsQrEnabled, true);
        // The settings give the account number as text and have no payment code.
        f.prefs().set(pref::ipsQrSettings, QStringLiteral(R"({"accountNumber": "160000000012345678", "businessName": "Shop"})"));
        QCOMPARE(press(f), print_result::done);
        // Found at the top level of the body, not inside invoiceRequest as in the check above. The
        // settings win where they have a value, so 111 and "Old" are replaced, while the entered
        // code "289" survives because the settings have none. The account number must travel as a
        // 64-bit integer: it is above 2^53 and a double could not hold it exactly.
        const Json data = submittedBody(f).at("nbsIpsQrCodeData");
        QCOMPARE(data.at("accountNumber").get<qint64>(), qint64(160000000012345678));
        QCOMPARE(data.at("businessName").get<std::string>(), std::string("Shop"));
        QCOMPARE(data.at("paymentCode").get<std::string>(), std::string("289"));
    }

    void cloudPdfReceiptIsKept()
    {
        StateSimFixture f("SN=SIM-TEST\nCLOUD=true\n");
        cashSale(f);
        // The printer name alone selects the PDF format here, and the receipt is kept locally
        // since no device prints it.
        f.ds().deviceSettings = Json { { "printerName", "PDF" } };
        QCOMPARE(press(f), print_result::done);
        QCOMPARE(submittedBody(f).at("receiptImageFormat").get<std::string>(), std::string("Pdf"));
        QVERIFY(f.ds().lastInvoicePdf && !f.ds().lastInvoicePdf->isEmpty());
    }

    void cloudUsbPrinting()
    {
        StateSimFixture f("SN=SIM-TEST\nCLOUD=true\n");
        cashSale(f);
        f.ds().deviceSettings = Json { { "printerName", "USB" }, { "printerType", "EscPos" } };

        // This platform has no USB back end: the sale is fiscalised, printing failed, no alert.
        QCOMPARE(press(f), print_result::failedAfterFiscal);
        QVERIFY(f.notifier().alerts.isEmpty());
        // The number is recorded although printing failed, because the sale was signed.
        QCOMPARE(f.ds().lastInvoiceNumber, *f.await(PosMwUtils::getLastTransaction())->invoiceResponse.invoiceNumber);

        // The test keeps its own reference, so the recorded jobs can still be read after the
        // printer is uninstalled.
        auto printer = std::make_shared<RecordingUsbPrinter>();
        UsbPrinterUtils::install(printer);
        cashSale(f);
        QCOMPARE(press(f), print_result::done);
        // The installed printer is shared state outside the fixture; it is removed before the
        // remaining checks so that a failure in them does not leave it behind for later code.
        UsbPrinterUtils::install(nullptr);
        // The format follows printerType from the device settings, not the printer name.
        QCOMPARE(submittedBody(f).at("receiptImageFormat").get<std::string>(), std::string("EscPos"));
        QCOMPARE(printer->printed.size(), qsizetype(1));
        QVERIFY(!printer->printed.first().isEmpty());
    }
};

// Runs with a core application and no GUI, which still gives the event loop that the requests and
// coroutines need. The moc output is included below because a class with Q_OBJECT is defined in
// this .cpp.
QTEST_GUILESS_MAIN(TestPrintInvoiceFlow)
#include "test_print_invoice_flow.moc"
