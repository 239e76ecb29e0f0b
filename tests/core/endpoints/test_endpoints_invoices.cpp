// The invoice submission (body, key order, advance keys, print flag, time-outs, failure answers)
// and the stored-receipt endpoints, against the simulator.
#include "endpoint_fixture.h"

#include "models/errors/error_exception.h"
#include "utils/rounding.h"

using namespace endpoint_test;
using namespace std::chrono_literals;

namespace {

// Makes one item with a single tax label. The total is quantity times price, rounded to money, and
// leaves the discount out.
Item line(const QString& name, double quantity, double unitPrice, const QString& label, double discount = 0)
{
    Item item;
    item.name = name;
    item.quantity = quantity;
    item.unitPrice = unitPrice;
    item.labels = { label };
    item.totalAmount = rounding::money(quantity * unitPrice);
    item.discount = discount;
    return item;
}

// The sale most tests start from: 2 x 65.00 + 1 x 119.99 = 249.99, paid exactly in cash. Its
// amounts and names also appear in kCashSaleBody, so the two must be changed together.
Invoice cashSale()
{
    Invoice invoice;
    invoice.cashier = QStringLiteral("Марко Петровић");
    invoice.options = Options { 1, 0 };
    invoice.items = { line(QStringLiteral("Хлеб бели 500 г"), 2, 65.0, QStringLiteral("Е")),
        line(QStringLiteral("Кока кола 0,5 л"), 1, 119.99, QStringLiteral("Ђ")) };
    invoice.payment = { Payment { 249.99, PaymentType::Cash } };
    return invoice;
}

// Wraps an invoice with printing switched on and everything else at its defaults. Tests then set
// only the fields they are about.
InvoiceSubmission submissionOf(Invoice invoice)
{
    InvoiceSubmission submission;
    submission.invoice = std::move(invoice);
    submission.printEnabled = true;
    return submission;
}

// A submission that settles an advance, with every piece of advance context set.
InvoiceSubmission settlingAdvance(InvoiceType type)
{
    Invoice invoice = cashSale();
    invoice.invoiceType = type;
    InvoiceSubmission submission = submissionOf(invoice);
    // Only advancePaid is given; the tax amount is left out so that a test can see what is sent
    // for a missing one.
    submission.advanceAmounts = QMap<QString, std::optional<double>> { { QStringLiteral("advancePaid"), 100.0 } };
    submission.advanceLastInvoiceNumber = QStringLiteral("AAAAAAAA-BBBBBBBB-7");
    // Given in UTC, so the expected text does not depend on the time zone of the machine that runs
    // the test.
    submission.advanceLastInvoiceDateTime = QDateTime(QDate(2024, 5, 1), QTime(13, 45), Qt::UTC);
    submission.advancePayment = QList<AdvancePayment> { { QStringLiteral("Ђ"), 100.0 } };
    return submission;
}

// Lists the keys in the order in which the object holds them, so comparing the lists checks order
// as well as presence.
QStringList keysOf(const Json& object)
{
    QStringList keys;
    for (const auto& [key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

// The exact body expected for cashSale() with a note. Values that are not set are written as null
// instead of being left out, and whole amounts keep a decimal part, as in 2.0. The adjacent raw
// strings join into one line without added characters.
const char* const kCashSaleBody = R"({"language":"sr-Cyrl-RS","invoiceRequest":{"dateAndTimeOfIssue":null,)"
    R"("cashier":"Марко Петровић","buyerId":null,"email":null,"buyerCostCenterId":null,"invoiceType":"Normal",)"
    R"("transactionType":"Sale","payment":[{"amount":249.99,"paymentType":"Cash"}],"invoiceNumber":null,)"
    R"("referentDocumentNumber":null,"referentDocumentDT":null,"options":{"omitQRCodeGen":1,"omitTextualRepresentation":0},)"
    R"("items":[{"name":"Хлеб бели 500 г","quantity":2.0,"unitPrice":65.0,"labels":["Е"],"totalAmount":130.0,)"
    R"("gtin":null,"plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0},)"
    R"({"name":"Кока кола 0,5 л","quantity":1.0,"unitPrice":119.99,"labels":["Ђ"],"totalAmount":119.99,)"
    R"("gtin":null,"plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0}],)"
    R"("nbsIpsQrCodeData":null},"invoiceResponse":null,"print":true,"renderReceiptImage":false,)"
    R"("receiptImageFormat":null,"email":null,"receiptLayout":null,"lumoTransactionId":null,"note":"Хвала"})";

} // namespace

// Lets the two types be used as data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(InvoiceType)
Q_DECLARE_METATYPE(InvoiceSubmission)

class TestEndpointsInvoices : public QObject {
    Q_OBJECT

private:
    // One simulator serves the whole suite; init() resets it, so journals, modes and planned
    // failures start fresh for each test.
    SimClientFixture m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
    }
    void init()
    {
        m_sim.reset();
        // Sets how long one second of a time-out lasts. One test below shortens it to 50 ms, and
        // without this line the tests after it would keep the short limits.
        HttpUtils::setTimeoutSecond(1000ms);
    }

    // ---- The submission's body ---------------------------------------------------------------

    void cashSaleIsSentAsTheMiddlewareExpects()
    {
        InvoiceSubmission submission = submissionOf(cashSale());
        // The blanks and the line break around the note must be gone from the body, which ends
        // with the bare word.
        submission.note = QStringLiteral("  Хвала \n");
        const OrError<InvoiceResult> answer = await(PosMwUtils::printInvoice(submission));

        const auto* result = std::get_if<InvoiceResult>(&answer);
        QVERIFY(result);
        QVERIFY(result->invoiceNumber.has_value());
        QCOMPARE(result->totalAmount, 249.99);
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("invoices"), request);
        QCOMPARE(request.method, QStringLiteral("POST"));
        // Compares the whole text, not parsed JSON, so a change of key order, a dropped null or
        // another number format fails here.
        QCOMPARE(QString::fromUtf8(request.body), QString::fromUtf8(kCashSaleBody));
    }

    void finalInvoiceBodyHasItsOwnKeys()
    {
        InvoiceSubmission submission = submissionOf(cashSale());
        submission.isFinalInvoice = true;
        // The number is sent with the final invoice as a key of its own, without any of the other
        // advance values being set.
        submission.advanceLastInvoiceNumber = QStringLiteral("AAAAAAAA-BBBBBBBB-7");
        submission.receiptImageFormat = QStringLiteral("Png");
        // The body is built without sending anything, so this test makes no request.
        const Json body = submission.body();

        QCOMPARE(submission.path(), QStringLiteral("invoices/final"));
        // Payment, items and cashier stand at the top level here, whereas an ordinary submission
        // nests them in invoiceRequest.
        QCOMPARE(keysOf(body),
            QStringList({ "print", "renderReceiptImage", "receiptImageFormat", "email", "advanceLastInvoiceNumber",
                "payment", "items", "cashier", "receiptLayout", "lumoTransactionId", "note" }));
        // Choosing an image format is what switches rendering on; the cash sale above sets none
        // and sends false.
        QCOMPARE(body["renderReceiptImage"], Json(true));
        QCOMPARE(body["receiptImageFormat"], Json("Png"));
        QCOMPARE(body["advanceLastInvoiceNumber"], Json("AAAAAAAA-BBBBBBBB-7"));
        QCOMPARE(body["cashier"], Json("Марко Петровић"));
        QCOMPARE(body["items"].size(), size_t(2));
        // A note that was never set is still written, as null.
        QCOMPARE(body["note"], Json());
    }

    void advanceKeysFollowTheInvoiceType_data()
    {
        QTest::addColumn<InvoiceType>("type");
        QTest::addColumn<QStringList>("extraKeys");
        // The five keys of an invoice that settles an advance, in the order in which they must be
        // appended.
        const QStringList settling { "advancePaid", "advanceTax", "advanceLastInvoiceNumber",
            "advanceLastInvoiceDateTime", "advancePayment" };
        QTest::newRow("normal") << InvoiceType::Normal << settling;
        QTest::newRow("copy") << InvoiceType::Copy << settling;
        QTest::newRow("training") << InvoiceType::Training << settling;
        // A proforma or advance invoice sends the payment split alone, although settlingAdvance()
        // fills in the other values too. The type decides, not the presence of data.
        QTest::newRow("proforma") << InvoiceType::Proforma << QStringList { "advancePayment" };
        QTest::newRow("advance") << InvoiceType::Advance << QStringList { "advancePayment" };
    }
    void advanceKeysFollowTheInvoiceType()
    {
        QFETCH(InvoiceType, type);
        QFETCH(QStringList, extraKeys);
        const Json body = settlingAdvance(type).body();
        // The first ten keys, from language to note, are the same for every ordinary submission,
        // so mid(10) leaves just the ones added after them.
        QCOMPARE(keysOf(body).mid(10), extraKeys);
        // Only the settling types expect more than one extra key, so only they are checked for
        // these values.
        if (extraKeys.size() > 1) {
            QCOMPARE(body["advancePaid"], Json(100.0));
            QCOMPARE(body["advanceTax"], Json()); // missing from the amounts: null
            // The time is sent with milliseconds and a Z for UTC: 13:45 becomes 13:45:00.000Z.
            QCOMPARE(body["advanceLastInvoiceDateTime"], Json("2024-05-01T13:45:00.000Z"));
        }
        QCOMPARE(body["advancePayment"], Json::parse(R"([{"label":"Ђ","amount":100.0}])"));
    }

    void advanceKeysNeedTheirValues()
    {
        // Starts from a type that would send all five advance keys and then empties each source:
        // reset optionals, an empty number and an empty list all have to suppress their key.
        InvoiceSubmission submission = settlingAdvance(InvoiceType::Normal);
        submission.advanceAmounts.reset();
        submission.advanceLastInvoiceNumber = QString();
        submission.advanceLastInvoiceDateTime.reset();
        submission.advancePayment = QList<AdvancePayment> {};
        // Set so that one extra key remains; this proves the list is short because of the missing
        // advance values, not because nothing is appended.
        submission.invoice.nbsIpsQrCodeData = NbsIpsQrCodeData { 160000000012345678, {}, {}, {}, {} };
        QCOMPARE(keysOf(submission.body()).mid(10), QStringList { "nbsIpsQrCodeData" });
    }

    void printFlagAndLayout_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("share");
        QTest::addColumn<bool>("printEnabled");
        QTest::addColumn<bool>("print");
        QTest::addColumn<Json>("receiptLayout");
        // A null text in the first column means that no e-mail is set, while the last row sets one
        // that is empty.
        QTest::newRow("printing on") << QString() << false << true << true << Json();
        QTest::newRow("printing off") << QString() << false << false << false << Json();
        // An e-mail address beats the print preference, and it is the only case here that sends a
        // receipt layout.
        QTest::newRow("e-mail never printed") << "kupac@example.rs" << false << true << false << Json("A4");
        // Sharing also turns printing off but leaves the layout null, so the two reasons are told
        // apart.
        QTest::newRow("shared copy never printed") << QString() << true << true << false << Json();
        QTest::newRow("empty e-mail leaves it to the preference") << "" << false << true << true << Json();
    }
    void printFlagAndLayout()
    {
        QFETCH(QString, email);
        QFETCH(bool, share);
        QFETCH(bool, printEnabled);
        QFETCH(bool, print);
        QFETCH(Json, receiptLayout);
        InvoiceSubmission submission = submissionOf(cashSale());
        // isNull() rather than isEmpty(), so that the last row really stores an empty address
        // instead of leaving the field unset.
        if (!email.isNull())
            submission.invoice.email = email;
        submission.share = share;
        submission.printEnabled = printEnabled;
        // The layout is set for every row; a null in the body therefore shows that it was held
        // back, not that it was missing.
        submission.receiptLayoutEmail = QStringLiteral("A4");
        const Json body = submission.body();
        QCOMPARE(body["print"], Json(print));
        QCOMPARE(body["receiptLayout"], receiptLayout);
    }

    void discountIsSentOnceAndTheInvoiceNeverChanges()
    {
        Invoice invoice = cashSale();
        // One item at 99.99 with a discount of 10, paid with the discounted 89.99.
        invoice.items = { line(QStringLiteral("Сок"), 1, 99.99, QStringLiteral("Ђ"), 10) };
        invoice.payment = { Payment { 89.99, PaymentType::Cash } };
        const InvoiceSubmission submission = submissionOf(invoice);
        // Only the first attempt is refused, so the same submission can be sent again and
        // accepted.
        m_sim.failNext(QStringLiteral("invoices"), 400, Json { { "message", "Refused" }, { "statusCode", 400 } });

        const OrError<InvoiceResult> refused = await(PosMwUtils::printInvoice(submission));
        QVERIFY(isError(refused));
        QCOMPARE(std::get<ErrorResponse>(refused).message, QStringLiteral("Refused"));
        // The stored price is still the full 99.99. Were the discounted price written back, the
        // second attempt would start from it.
        QCOMPARE(submission.invoice.items.constFirst().unitPrice, 99.99);
        // The next press sends the same price again, never discounted twice.
        QVERIFY(!isError(await(PosMwUtils::printInvoice(submission))));
        const auto requests = m_sim.journal(QStringLiteral("invoices"));
        QCOMPARE(requests.size(), qsizetype(2));
        for (const auto& request : requests) {
            // Both requests must show 89.99, the price reduced once, and still name the discount
            // of 10.
            const Json item = bodyOf(request)["invoiceRequest"]["items"][0];
            QCOMPARE(item["unitPrice"], Json(89.99));
            QCOMPARE(item["discount"], Json(10.0));
        }
    }

    // ---- Its answers -----------------------------------------------------------------------

    void fiscalisedButNotPrintedComesBackAsErrorWithTheFiscalAnswer()
    {
        // The simulator accepts the invoice but reports that printing failed, which gives an error
        // record instead of a result.
        QVERIFY(m_sim.setModes(Json { { "printFailure", "Nema papira" } }));
        const OrError<InvoiceResult> answer = await(PosMwUtils::printInvoice(submissionOf(cashSale())));
        const auto* error = std::get_if<ErrorResponse>(&answer);
        QVERIFY(error);
        QCOMPARE(error->message, QStringLiteral("Nema papira"));
        // The fiscal answer travels inside the error, so the caller still has the number of an
        // invoice that already exists.
        QVERIFY(error->invoiceResponse.has_value());
        QVERIFY(error->invoiceResponse->invoiceNumber.has_value());
    }

    void failureThatIsNotJsonThrowsTheDecoderError()
    {
        m_sim.failNextWithText(QStringLiteral("invoices"), 502, QStringLiteral("Bad gateway"));
        // Text that is not JSON cannot become an error record, so this failure is thrown while the
        // refusals above are returned.
        QVERIFY_THROWS_EXCEPTION(FormatException, await(PosMwUtils::printInvoice(submissionOf(cashSale()))));
    }

    // ---- Time-outs ---------------------------------------------------------------------------

    void timeoutPerKind_data()
    {
        QTest::addColumn<InvoiceSubmission>("submission");
        QTest::addColumn<int>("seconds");

        const InvoiceSubmission cash = submissionOf(cashSale());
        Invoice cardInvoice = cashSale();
        cardInvoice.payment = { Payment { 249.99, PaymentType::Card } };
        const InvoiceSubmission card = submissionOf(cardInvoice);
        // Copied from the card sale with only the terminal name added, so the rise from 70 to 190
        // seconds can come from nothing else.
        InvoiceSubmission cardOnTerminal = card;
        cardOnTerminal.deviceSettings = Json { { "eftPosDeviceName", "Ingenico" } };
        InvoiceSubmission cardEmptyTerminalName = card;
        // An empty name counts as no terminal and keeps the 70 seconds.
        cardEmptyTerminalName.deviceSettings = Json { { "eftPosDeviceName", "" } };
        InvoiceSubmission gateway = cash;
        // The payment is still cash here; the transaction id alone raises the limit to 190.
        gateway.lumoTransactionId = QStringLiteral("8f14e45f");
        // Built from the card sale on a terminal on purpose: its 60 seconds show that the final
        // flag goes before the terminal.
        InvoiceSubmission finalInvoice = cardOnTerminal;
        finalInvoice.isFinalInvoice = true;

        QTest::newRow("cash") << cash << 70;
        QTest::newRow("card without a terminal") << card << 70;
        QTest::newRow("card, terminal name empty") << cardEmptyTerminalName << 70;
        QTest::newRow("card on a terminal") << cardOnTerminal << 190;
        QTest::newRow("instant payment through the gateway") << gateway << 190;
        QTest::newRow("final invoice") << finalInvoice << 60;
    }
    void timeoutPerKind()
    {
        QFETCH(InvoiceSubmission, submission);
        QFETCH(int, seconds);
        // Only the computed number is checked here, so no request is made.
        QCOMPARE(submission.timeoutSeconds(), seconds);
    }

    // The limit each kind of sale hands to the transport, read back from it: no race against the
    // wall clock. The transport's own waiting is tested with it (test_http_transport).
    void submissionWaitsItsTimeout_data() { timeoutPerKind_data(); }
    void submissionWaitsItsTimeout()
    {
        QFETCH(InvoiceSubmission, submission);
        QFETCH(int, seconds);
        // An immediate refusal ends the call at once, so a limit of 190 seconds can be tested
        // without waiting. path() is used because final invoices go to another address.
        m_sim.failNext(submission.path(), 422, Json { { "message", "Late" }, { "statusCode", 422 } });
        const OrError<InvoiceResult> answer = await(PosMwUtils::printInvoice(submission));
        const auto* error = std::get_if<ErrorResponse>(&answer);
        QVERIFY(error);
        // The 422 shows that the call ended with the planned answer and not with a time-out.
        QCOMPARE(error->statusCode, std::optional<qint64>(422));
        // Counted in seconds as given to the transport, whatever real length a second has been set
        // to.
        QCOMPARE(HttpUtils::lastTimeoutSeconds(), seconds);
    }

    // A sale whose answer does not come within its limit ends as "Timeout", with seconds of margin
    // either way: the limit is 3 s (60 s of 50 ms), the answer held back for 20 s.
    void submissionGivesUpAtItsLimit()
    {
        InvoiceSubmission finalInvoice = submissionOf(cashSale());
        // Final invoices have the shortest limit, 60 seconds, which keeps this test short.
        finalInvoice.isFinalInvoice = true;
        HttpUtils::setTimeoutSecond(50ms);
        // If the client did wait for the held-back answer, the result would be this 422, which the
        // checks below tell apart from the time-out.
        m_sim.failNext(finalInvoice.path(), 422, Json { { "message", "Late" }, { "statusCode", 422 } });
        m_sim.delay(finalInvoice.path(), 20000, 1);
        const OrError<InvoiceResult> answer = await(PosMwUtils::printInvoice(finalInvoice));
        const auto* error = std::get_if<ErrorResponse>(&answer);
        QVERIFY(error);
        // The 408 does not come from the planned answer: the client reports its own expired limit
        // in the same record as any other refusal.
        QCOMPARE(error->statusCode, std::optional<qint64>(408));
        QCOMPARE(error->message, QStringLiteral("Timeout"));
    }

    // ---- Stored receipts ---------------------------------------------------------------------

    void transactionAddressCarriesItsDefaults()
    {
        // No such receipt exists, so the call throws, but its request is in the journal and shows
        // the address that was built.
        QVERIFY_THROWS_EXCEPTION(ErrorException, await(PosMwUtils::getTransaction(QStringLiteral("123"))));
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("invoices/123"), request);
        // With no options given, all three values are still written out, so the answer does not
        // rest on defaults of the server.
        QCOMPARE(request.query, QStringLiteral("includeHeaderAndFooter=false&receiptLayout=Slip&imageFormat=Png"));
    }

    void storedReceiptsAreRead()
    {
        const std::optional<TransactionResponse> last = await(PosMwUtils::getLastTransaction());
        QVERIFY(last.has_value());
        // The number is taken from the simulator's own last receipt, so no number is fixed in the
        // test.
        const QString number = last->invoiceResponse.invoiceNumber.value_or(QString());
        QVERIFY(!number.isEmpty());

        PosMwUtils::TransactionOptions options;
        options.imageFormat = QStringLiteral("Pdf");
        options.includeHeaderAndFooter = true;
        options.receiptLayout = QStringLiteral("A4");
        const TransactionResponse stored = await(PosMwUtils::getTransaction(number, options));
        QCOMPARE(stored.invoiceResponse.invoiceNumber, std::optional<QString>(number));
        QCOMPARE(stored.receiptImageFormat, QStringLiteral("Pdf"));
        // Decodes the image and looks at its first bytes, since the format name alone would not
        // prove that a PDF was delivered.
        QVERIFY(QByteArray::fromBase64(stored.receiptImageBase64.toLatin1()).startsWith("%PDF"));
        const auto requests = m_sim.journal(QStringLiteral("invoices/") + number);
        // The parameters keep their fixed order, whatever order the options were set in.
        QCOMPARE(requests.constLast().query, QStringLiteral("includeHeaderAndFooter=true&receiptLayout=A4&imageFormat=Pdf"));
    }

    void advanceReceiptIsReadFromItsOwnPath()
    {
        // The first option selects the advance path; the unknown receipt makes the call throw
        // after the request has been sent.
        QVERIFY_THROWS_EXCEPTION(ErrorException,
            await(PosMwUtils::getTransaction(QStringLiteral("X-1"), PosMwUtils::TransactionOptions { true })));
        QCOMPARE(m_sim.journal(QStringLiteral("invoices/advance/X-1")).size(), qsizetype(1));
    }

    void typedReceiptNumberStaysOneSegment()
    {
        // Encoded, the number cannot climb to another path: it is looked up as a receipt number.
        try {
            // Put into the address as it is, these dots would lead from the receipts to the
            // settings.
            await(PosMwUtils::getTransaction(QStringLiteral("12/../../settings")));
            QFAIL("a receipt was found");
        } catch (const ErrorException& e) {
            // A 404 with the receipt message shows that the whole text was looked up as one
            // number; the empty settings journal below confirms it.
            QCOMPARE(e.errorResponse().statusCode, std::optional<qint64>(404));
            QCOMPARE(e.toString(), QStringLiteral("Receipt not found"));
        }
        QCOMPARE(m_sim.journal(QStringLiteral("settings")).size(), qsizetype(0));
    }

    void lastTransactionIsNullOnFailure()
    {
        m_sim.failNext(QStringLiteral("invoices/last"), 500, Json { { "message", "Down" } });
        // A failure looks the same to the caller as having no last receipt: an empty optional and
        // no exception.
        QCOMPARE(await(PosMwUtils::getLastTransaction()).has_value(), false);
    }

    void deliveryNoteComesAsBytes()
    {
        const QString number = await(PosMwUtils::getLastTransaction())->invoiceResponse.invoiceNumber.value();
        // The address contains an ampersand and an equals sign. Left unencoded, it would add a
        // second print parameter that contradicts the true passed here.
        const QByteArray pdf = await(PosMwUtils::getDeliveryNote(
            number, QStringLiteral("Pdf"), QStringLiteral("A4"), QStringLiteral("a@b.rs&print=false"), true));
        QVERIFY(pdf.startsWith("%PDF"));
        const auto requests = m_sim.journal(QStringLiteral("invoices/") + number + QStringLiteral("/delivery-note"));
        QCOMPARE(requests.size(), qsizetype(1));
        // The @, & and = of the address arrive as %40, %26 and %3D, so it stays a single value.
        QCOMPARE(requests.constFirst().query,
            QStringLiteral("receiptLayout=A4&imageFormat=Pdf&print=true&email=a%40b.rs%26print%3Dfalse"));

        // An unknown receipt gives an exception rather than the error body as if it were a
        // document.
        QVERIFY_THROWS_EXCEPTION(ErrorException,
            await(PosMwUtils::getDeliveryNote(QStringLiteral("none"), QStringLiteral("Pdf"), QStringLiteral("A4"))));
    }

    void searchGivesOneTextPerReceipt()
    {
        const QStringList lines = await(PosMwUtils::searchTransactions(Json::object(), QStringLiteral("asc")));
        QCOMPARE(lines.size(), qsizetype(5)); // the demo shop's receipts
        // Each entry is one comma-separated line of text, not a parsed receipt.
        for (const QString& line : lines)
            QVERIFY(line.contains(QLatin1Char(',')));
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("invoices/search"), request);
        QCOMPARE(request.query, QStringLiteral("order=asc"));
        // An empty filter is still sent as an object, not as an empty body.
        QCOMPARE(request.body, QByteArray("{}"));
    }

    void searchAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // An empty answer means no receipts, not one receipt with an empty line.
        QTest::newRow("empty") << "" << QStringList {};
        // The final line break ends the last line and must not add an empty third one.
        QTest::newRow("last line break dropped") << "a,1\nb,2\n" << QStringList { "a,1", "b,2" };
        QTest::newRow("no last line break") << "a,1\nb,2" << QStringList { "a,1", "b,2" };
    }
    void searchAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        // Used with a 200 here, so it plans a successful answer with exactly this text.
        m_sim.failNextWithText(QStringLiteral("invoices/search"), 200, answer);
        QCOMPARE(await(PosMwUtils::searchTransactions(Json::object(), QStringLiteral("desc"))), lines);
    }

    void searchFailureThrows()
    {
        // The text format applies to successful answers only; a refusal comes as JSON, and its
        // message becomes the exception's text.
        m_sim.failNext(QStringLiteral("invoices/search"), 400, Json { { "message", "Bad filter" } });
        try {
            await(PosMwUtils::searchTransactions(Json::object(), QStringLiteral("desc")));
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("Bad filter"));
        }
    }
};

// Starts the suite without a GUI; the event loop it provides is what the awaited calls run on.
QTEST_GUILESS_MAIN(TestEndpointsInvoices)
#include "test_endpoints_invoices.moc"
