// The e-invoice endpoints against the simulator: addresses, bodies, results, the failure style
// of each and the submission's longer time-out.
#include "../endpoints/endpoint_fixture.h"
#include "support/await_task.h"

#include "models/errors/error_exception.h"

using namespace endpoint_test;

namespace {

// Builds a complete invoice that varies only in its number, so a test can recognise its own
// submission when reading it back. The figures agree with each other: 2 pieces at 150 give the
// total of 300. Attachments stay empty here; the attachment test adds its own.
EInvoice composedEInvoice(const QString& number)
{
    EInvoice invoice;
    invoice.supplier.name = QStringLiteral("Маркет Липа д.о.о.");
    invoice.customer.name = QStringLiteral("Грађевинар д.о.о.");
    invoice.customer.taxId = QStringLiteral("101234561");
    invoice.invoiceNumber = number;
    invoice.type = QStringLiteral("Invoice");
    // A fixed moment in UTC, so the invoice does not depend on the clock or time zone of the
    // machine running the tests.
    invoice.issueDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC);
    EItem item;
    item.name = QStringLiteral("Кафа");
    item.taxCategory = QStringLiteral("S");
    item.taxPercent = 20;
    item.totalAmount = 300;
    item.unitCode = QStringLiteral("H87");
    item.unitPrice = 150;
    item.quantity = 2;
    invoice.items = { item };
    return invoice;
}

// Reads the id out of a successful answer. When the answer holds the error record, get_if gives a
// null pointer and the result is -1, so a check for an id above 0 also fails on a refused
// submission.
qint64 submittedId(const OrError<Json>& answer)
{
    const Json* sent = std::get_if<Json>(&answer);
    return sent ? json::requireInt(*sent, "invoiceId") : -1;
}

} // namespace

class TestEndpointsEinvEInvoices : public QObject {
    Q_OBJECT

private:
    // One simulator serves all the tests of the class: it is started once and put back between
    // them, so no test may rely on what an earlier one submitted.
    SimClientFixture m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so a simulator that does not start
        // is reported once with its own error text.
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
    }
    // Runs before each test. The checks on single requests and on the first journal entry count on
    // a journal without requests from earlier tests.
    void init() { m_sim.reset(); }
    // Runs after each test, even a failed one. The length of a "second" is a static setting, so
    // the 5 ms of the time-out test would otherwise shorten the limits of the tests after it.
    void cleanup() { HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000)); }

    // ---- Code lists -----------------------------------------------------------------------------

    void exemptionReasonsOfACategoryOrTheError()
    {
        const auto reasons = awaitTask(PosMwUtils::getVatExemptionReason(QStringLiteral("E")));
        QVERIFY(!isError(reasons));
        // The size comes first because a failed QCOMPARE leaves the test, and constFirst() must
        // not be called on an empty list.
        QCOMPARE(std::get<QList<VatExemptionReason>>(reasons).size(), qsizetype(1));
        QCOMPARE(std::get<QList<VatExemptionReason>>(reasons).constFirst().key, QStringLiteral("PDV-RS-25-2-3"));
        // The journal keeps growing within a test, so the latest request is the one to look at.
        QCOMPARE(m_sim.journal(QStringLiteral("efaktura/vat-exemption-reasons")).constLast().query, QStringLiteral("category=E"));

        // A category is one query value, whatever it holds.
        awaitTask(PosMwUtils::getVatExemptionReason(QStringLiteral("E&x=1")));
        // Unencoded, the "&" would end the category at "E" and add a second parameter x with the
        // value 1.
        QCOMPARE(m_sim.journal(QStringLiteral("efaktura/vat-exemption-reasons")).constLast().query,
            QStringLiteral("category=E%26x%3D1"));

        // The next answer of this address becomes a 502. The call does not throw: the record comes
        // back as the other alternative of the result, with the middleware's message in it.
        m_sim.failNext(QStringLiteral("efaktura/vat-exemption-reasons"), 502, Json { { "message", "eFaktura down" } });
        const auto failed = awaitTask(PosMwUtils::getVatExemptionReason(QStringLiteral("E")));
        QVERIFY(isError(failed));
        QCOMPARE(std::get<ErrorResponse>(failed).message, QStringLiteral("eFaktura down"));
    }

    void unitMeasuresOrNull()
    {
        const auto units = awaitTask(PosMwUtils::getUnitMeasures());
        QVERIFY(units.has_value());
        QCOMPARE(units->constFirst().code, QStringLiteral("H87"));
        // This call has no place for an error: the 500 becomes an empty optional and the message
        // "Down" does not reach the caller.
        m_sim.failNext(QStringLiteral("efaktura/unit-measures"), 500, Json { { "message", "Down" } });
        QCOMPARE(awaitTask(PosMwUtils::getUnitMeasures()).has_value(), false);
    }

    // ---- Submission -------------------------------------------------------------------------------

    void submissionSendsTheRecordAndAnswersAsItCame()
    {
        const EInvoice invoice = composedEInvoice(QStringLiteral("ЕФ-T-1"));
        const OrError<Json> answer = awaitTask(PosMwUtils::printEInvoice(invoice));
        // The simulator hands out the id, so the test only asks for a positive one.
        QVERIFY(submittedId(answer) > 0);
        QCOMPARE(std::get<Json>(answer)["status"], Json("Sent"));
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("efaktura/sales-invoice"), request);
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(bodyOf(request), invoice.toJson());

        // Asked after the submission on purpose: the number shows that the last e-invoice is the
        // one just sent.
        const std::optional<EInvoice> last = awaitTask(PosMwUtils::getLastEInvoice());
        QVERIFY(last.has_value());
        QCOMPARE(last->invoiceNumber, QStringLiteral("ЕФ-T-1"));
    }

    void submissionRefusedGivesTheErrorRecord()
    {
        // Without an e-invoice an empty map goes out; the middleware refuses it.
        const OrError<Json> refused = awaitTask(PosMwUtils::printEInvoice(std::nullopt));
        QVERIFY(isError(refused));
        QCOMPARE(std::get<ErrorResponse>(refused).message, QStringLiteral("The e-invoice was refused"));
        QCOMPARE(m_sim.journal(QStringLiteral("efaktura/sales-invoice")).constFirst().body, QByteArray("{}"));

        // This body is plain text, not JSON, so no error record can be read from it and the call
        // throws. The JSON refusal above is returned as a value instead, so callers have to be
        // ready for both.
        m_sim.failNextWithText(QStringLiteral("efaktura/sales-invoice"), 500, QStringLiteral("Error: broken"));
        QVERIFY_THROWS_EXCEPTION(FormatException, awaitTask(PosMwUtils::printEInvoice(composedEInvoice(QStringLiteral("X")))));
    }

    void submissionWaitsLongerThanOtherCalls()
    {
        // Seconds last 5 ms: other calls give up after 300 ms, the submission after 900 ms.
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(5));
        // 600 ms lies between the two limits. With 5 ms to the second, 300 ms are 60 seconds and
        // 900 ms are 180, so the same delay lets the submission through and stops the other call.
        m_sim.delay(QStringLiteral("efaktura/sales-invoice"), 600);
        m_sim.delay(QStringLiteral("efaktura/sales-invoice/last"), 600);

        QVERIFY(submittedId(awaitTask(PosMwUtils::printEInvoice(composedEInvoice(QStringLiteral("ЕФ-T-2"))))) > 0);
        // A time-out looks like any other failure here: an empty optional.
        QCOMPARE(awaitTask(PosMwUtils::getLastEInvoice()).has_value(), false);

        // 1500 ms is beyond the submission's 900 ms as well, which shows that its limit is longer
        // but still there.
        m_sim.delay(QStringLiteral("efaktura/sales-invoice"), 1500);
        const OrError<Json> late = awaitTask(PosMwUtils::printEInvoice(composedEInvoice(QStringLiteral("ЕФ-T-3"))));
        // The time-out comes as an error record with the message "Timeout", not as an exception.
        QVERIFY(isError(late));
        QCOMPARE(std::get<ErrorResponse>(late).message, QStringLiteral("Timeout"));
    }

    // ---- Lists, details, documents --------------------------------------------------------------

    void searchSendsTheFilterAsGiven()
    {
        const Json filter { { "statuses", Json::array({ "New" }) }, { "order", "desc" } };
        // The first argument chooses the address: "purchase" asks
        // efaktura/purchase-invoice/search, "sales" the sales one. The answer stays plain JSON, so
        // its shape and size are checked before an element is read.
        const Json found = awaitTask(PosMwUtils::getETransactions(QStringLiteral("purchase"), filter));
        QVERIFY(found.is_array());
        QCOMPARE(found.size(), size_t(2)); // today's and an older one
        QCOMPARE(found[1]["invoiceNumber"], Json("МБ-7781"));
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("efaktura/purchase-invoice/search"), request);
        // Compared byte for byte: the keys go out in the order in which the filter was written,
        // "statuses" before "order", not sorted.
        QCOMPARE(request.body, QByteArray(R"({"statuses":["New"],"order":"desc"})"));

        // A failed search throws, unlike a refused submission, which returns its error record.
        m_sim.failNext(QStringLiteral("efaktura/sales-invoice/search"), 500, Json { { "message", "Down" } });
        QVERIFY_THROWS_EXCEPTION(ErrorException, awaitTask(PosMwUtils::getETransactions(QStringLiteral("sales"), filter)));
    }

    void detailsWithTheRefreshFlag()
    {
        const EInvoice invoice = awaitTask(PosMwUtils::getETransaction(2, QStringLiteral("sales"), true));
        QCOMPARE(invoice.invoiceNumber, QStringLiteral("ЕФ-2024-002"));
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("efaktura/sales-invoice/2"), request);
        QCOMPARE(request.query, QStringLiteral("refresh=true"));

        // A try block instead of QVERIFY_THROWS_EXCEPTION, because the status code inside the
        // exception is checked too. QFAIL covers the case that nothing is thrown.
        try {
            awaitTask(PosMwUtils::getETransaction(99, QStringLiteral("sales"), false));
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.errorResponse().statusCode, std::optional<qint64>(404));
        }
    }

    void typeStaysOneSegment()
    {
        // Unencoded, this type would climb to the sales e-invoice 1.
        try {
            // The address would read efaktura/purchase-invoice/3/../../sales-invoice/1. The two
            // ".." take away "3" and "purchase-invoice", which leaves efaktura/sales-invoice/1, an
            // existing e-invoice. Encoded, the whole text is one unknown kind and is refused.
            awaitTask(PosMwUtils::getETransaction(1, QStringLiteral("purchase-invoice/3/../../sales"), false));
            QFAIL("an e-invoice was found");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("E-invoice kind not found"));
        }
    }

    void pdfIsNullOnFailure()
    {
        const std::optional<QByteArray> pdf = awaitTask(PosMwUtils::getETransactionPdf(1, QStringLiteral("sales")));
        QVERIFY(pdf.has_value());
        // The leading "%PDF" tells a document from an error body that was passed on as bytes.
        QVERIFY(pdf->startsWith("%PDF"));
        QCOMPARE(awaitTask(PosMwUtils::getETransactionPdf(99, QStringLiteral("sales"))).has_value(), false);
    }

    void attachmentBytesOrTheErrorAsText()
    {
        const QByteArray document("%PDF-1.4 attachment");
        EInvoice invoice = composedEInvoice(QStringLiteral("ЕФ-T-4"));
        // The content travels as Base64 text inside the invoice, while the download below has to
        // give back the decoded bytes.
        invoice.attachments = { Attachments { QStringLiteral("Документ 1"), QString::fromLatin1(document.toBase64()) } };
        const qint64 id = submittedId(awaitTask(PosMwUtils::printEInvoice(invoice)));
        QVERIFY(id > 0);

        // Attachments are counted from 0, so 0 is the only one this invoice has and 5 below is out
        // of range.
        QCOMPARE(awaitTask(PosMwUtils::getETransactionAttachmentPdf(id, QStringLiteral("sales"), 0)), document);
        QCOMPARE(m_sim.journal(QStringLiteral("efaktura/sales-invoice/%1/attachment/0/pdf").arg(id)).size(), qsizetype(1));

        QVERIFY_THROWS_EXCEPTION(ErrorException, awaitTask(PosMwUtils::getETransactionAttachmentPdf(id, QStringLiteral("sales"), 5)));
        // A plain-text failure is handled differently here than at submission: the text itself
        // becomes the message of an ErrorException, and the status 500 is kept beside it.
        m_sim.failNextWithText(QStringLiteral("efaktura/sales-invoice/%1/attachment/0/pdf").arg(id), 500, QStringLiteral("Disk error"));
        try {
            awaitTask(PosMwUtils::getETransactionAttachmentPdf(id, QStringLiteral("sales"), 0));
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("Disk error"));
            QCOMPARE(e.errorResponse().statusCode, std::optional<qint64>(500));
        }
    }

    // ---- Actions -----------------------------------------------------------------------------------

    void statusChanges()
    {
        QCOMPARE(awaitTask(PosMwUtils::changeSalesInvoiceStatus(2, QStringLiteral("storno"), QStringLiteral("Погрешан износ"))), true);
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("efaktura/sales-invoice/2/storno"), request);
        QCOMPARE(request.body, QByteArray(R"({"comment":"Погрешан износ"})"));
        // The invoice is read again, so the test sees the change stored and not just the answer to
        // the request.
        const EInvoice reversed = awaitTask(PosMwUtils::getETransaction(2, QStringLiteral("sales"), false));
        QCOMPARE(reversed.status, std::optional<QString>(QStringLiteral("Storno")));
        QCOMPARE(reversed.getComment(), QStringLiteral("Погрешан износ"));

        // The action and the resulting status have different names: "accept" leaves the invoice
        // "Approved".
        awaitTask(PosMwUtils::changePurchaseInvoiceStatus(1, QStringLiteral("accept"), QStringLiteral("OK")));
        QCOMPARE(awaitTask(PosMwUtils::getETransaction(1, QStringLiteral("purchase"), false)).status,
            std::optional<QString>(QStringLiteral("Approved")));

        // Invoice 2 was reversed above, and accepting it as a sales invoice throws. So does an
        // action on an id that does not exist, such as 99.
        QVERIFY_THROWS_EXCEPTION(ErrorException,
            awaitTask(PosMwUtils::changeSalesInvoiceStatus(2, QStringLiteral("accept"), QString())));
        QVERIFY_THROWS_EXCEPTION(ErrorException,
            awaitTask(PosMwUtils::changePurchaseInvoiceStatus(99, QStringLiteral("reject"), QString())));
    }

    void emailGoesToTheAddressGiven()
    {
        awaitTask(PosMwUtils::emailEInvoice(1, QStringLiteral("sales"), QStringLiteral("nabavka@gradjevinar.example")));
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("efaktura/sales-invoice/1/email"), request);
        QCOMPARE(request.body, QByteArray(R"({"email":"nabavka@gradjevinar.example"})"));
        try {
            // The refusal reaches the caller as an exception whose text is the reason itself.
            awaitTask(PosMwUtils::emailEInvoice(1, QStringLiteral("sales"), QStringLiteral("no address")));
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("A valid e-mail address is required"));
        }
    }

    void markAllAsReadAnswersTrueOrFalse()
    {
        QCOMPARE(awaitTask(PosMwUtils::markAllETransactionsAsRead()), true);
        // The call has nothing to send, and its body is the JSON value null, not an empty body.
        QCOMPARE(m_sim.journal(QStringLiteral("efaktura/purchase-invoice/markAsRead")).constFirst().body, QByteArray("null"));
        m_sim.failNext(QStringLiteral("efaktura/purchase-invoice/markAsRead"), 500, Json { { "message", "Down" } });
        QCOMPARE(awaitTask(PosMwUtils::markAllETransactionsAsRead()), false);
    }

    void importDryRunThenImportThenRefused()
    {
        // The order of the three calls matters. The dry run returns its rows without importing, so
        // the real import after it still succeeds; only the third call finds the invoice imported
        // and gets the error record.
        const auto dryRun = awaitTask(PosMwUtils::getImportFromEInvoice(1, true));
        QVERIFY(!isError(dryRun));
        const QList<ImportResult> rows = std::get<QList<ImportResult>>(dryRun);
        QCOMPARE(rows.size(), qsizetype(2));
        QCOMPARE(m_sim.journal(QStringLiteral("efaktura/purchase-invoice/1/import")).constLast().query, QStringLiteral("dryRun=true"));

        QVERIFY(!isError(awaitTask(PosMwUtils::getImportFromEInvoice(1, false))));
        QCOMPARE(m_sim.journal(QStringLiteral("efaktura/purchase-invoice/1/import")).constLast().query, QStringLiteral("dryRun=false"));

        const auto again = awaitTask(PosMwUtils::getImportFromEInvoice(1, false));
        QVERIFY(isError(again));
        QCOMPARE(std::get<ErrorResponse>(again).message, QStringLiteral("The e-invoice is already imported"));
    }

    void importLeavesNullRowsOut()
    {
        // With status 200 failNext serves a prepared answer rather than a failure, which allows
        // rows the simulator would not have to produce itself.
        m_sim.failNext(QStringLiteral("efaktura/purchase-invoice/3/import"), 200,
            Json::parse(R"([null, {"status": "ok", "articleName": "Смоки 150 г", "oldQuantity": "3", "newQuantity": 23}])"));
        const auto answer = awaitTask(PosMwUtils::getImportFromEInvoice(3, true));
        QVERIFY(!isError(answer));
        const QList<ImportResult> rows = std::get<QList<ImportResult>>(answer);
        QCOMPARE(rows.size(), qsizetype(1));
        // The old quantity came as the text "3" and the new one as a number; the text is read as
        // 3.0.
        QCOMPARE(rows.constFirst().oldQuantity, std::optional<double>(3.0));
    }
};

// Runs the class with an event loop but without a GUI, which the awaited network calls need. The
// moc file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEndpointsEinvEInvoices)
#include "test_endpoints_einv_e_invoices.moc"
