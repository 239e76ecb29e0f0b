// Kitchen and bar orders, reports, the period summary, deposits and withdrawals against the
// simulator, with the failure style of each.
#include "endpoint_fixture.h"

#include "models/errors/error_exception.h"
#include "utils/rounding.h"

using namespace endpoint_test;

// Checks the calls that move or report money, and the order printing beside them. A simulator
// started once serves all tests and is reset before each, so cash moved by one test does not count
// in the next.
class TestEndpointsFinancial : public QObject {
    Q_OBJECT

private:
    SimClientFixture m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
    }
    void init() { m_sim.reset(); }

    void orderIsRenderedOrNull()
    {
        OrderRequest order;
        order.print = false;
        order.receiptImageFormat = QStringLiteral("Pdf");
        order.cashier = QStringLiteral("Ана");
        order.position = QStringLiteral("Сто 4");
        // An empty list differs from an unset one: the answer is then expected to have an empty
        // list of images, not a missing one.
        order.articlesForKitchen = QList<ArticlesForOrder> {};
        const std::optional<OrderResponse> rendered = await(PosMwUtils::printOrder(order));
        QVERIFY(rendered.has_value());
        QCOMPARE(rendered->imagesPdfBase64, std::optional<QStringList>(QStringList {}));
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("orders"), request);
        // Both sides are compared as parsed JSON, so this checks the content and not the exact
        // bytes.
        QCOMPARE(bodyOf(request), order.toJson());

        m_sim.failNext(QStringLiteral("orders"), 500, Json { { "message", "Printer offline" } });
        // A failed print gives an empty optional, so the caller does not learn the printer's
        // message.
        QCOMPARE(await(PosMwUtils::printOrder(order)).has_value(), false);
    }

    void reportPassesNameAndOptionsThrough()
    {
        // The null e-mail must reach the simulator as null; dropping the key would make the
        // comparison below fail.
        const Json options { { "fromDate", "2024-05-01" }, { "format", "pdf" }, { "email", nullptr } };
        const Json report = await(PosMwUtils::getReport(QStringLiteral("summaryByTax"), options));
        QVERIFY(report.contains("reportPdfBase64"));
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("financial/report/summaryByTax"), request);
        QCOMPARE(bodyOf(request), options);

        try {
            // The name has a space and a slash, and must still end as an unknown report with its
            // own message, not as another kind of failure.
            await(PosMwUtils::getReport(QStringLiteral("no such/report"), Json::object()));
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("Report not found"));
        }
    }

    void summaryDecodesWhateverArrives()
    {
        const Json summary = await(PosMwUtils::getSummary());
        QVERIFY(summary.contains("totalCash"));
        // The status code plays no part: JSON from a 500 is returned like a summary, and text that
        // is not JSON throws.
        m_sim.failNext(QStringLiteral("financial/summary"), 500, Json { { "message", "Closed" } });
        QCOMPARE(await(PosMwUtils::getSummary()), Json::parse(R"({"message":"Closed"})"));
        m_sim.failNextWithText(QStringLiteral("financial/summary"), 500, QStringLiteral("Closed"));
        QVERIFY_THROWS_EXCEPTION(FormatException, await(PosMwUtils::getSummary()));
    }

    void summaryReset_data()
    {
        QTest::addColumn<bool>("resetCash");
        QTest::addColumn<QString>("query");
        // Without the flag the query is absent altogether, not sent as resetCash=false.
        QTest::newRow("period only") << false << QString();
        QTest::newRow("with the cash") << true << QStringLiteral("resetCash=true");
    }
    void summaryReset()
    {
        QFETCH(bool, resetCash);
        QFETCH(QString, query);
        LogCapture log({ QStringLiteral("esir.mw") });
        QCOMPARE(await(PosMwUtils::deleteSummary(resetCash)), true);
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("financial/summary"), request);
        QCOMPARE(request.method, QStringLiteral("DELETE"));
        QCOMPARE(request.query, query);
        const QString address = m_sim.baseUrl() + QStringLiteral("financial/summary") + (query.isEmpty() ? QString() : QLatin1Char('?') + query);
        // Comparing the whole list proves that the reset logs its address exactly once, with the
        // question mark only when there is a query.
        QCOMPARE(log.messages(), QStringList { address });

        m_sim.failNext(QStringLiteral("financial/summary"), 500, Json { { "message", "No" } });
        QCOMPARE(await(PosMwUtils::deleteSummary(resetCash)), false);
    }

    void cashMovements()
    {
        // The total is read before and after, so the test does not depend on the cash the
        // simulator starts with.
        const double before = json::asNumber(await(PosMwUtils::getSummary())["totalCash"], QStringLiteral("totalCash"));
        const Json deposit { { "cashier", "Ана" }, { "amount", 5000.0 } };
        QCOMPARE(await(PosMwUtils::postDeposit(deposit)), true);
        QCOMPARE(await(PosMwUtils::postWithdraw(Json { { "amount", 1500.5 } })), true);
        const double after = json::asNumber(await(PosMwUtils::getSummary())["totalCash"], QStringLiteral("totalCash"));
        // The total must grow by 5000 - 1500.5 = 3499.5. Rounding the expected sum removes any
        // binary remainder that would spoil an exact comparison.
        QCOMPARE(after, rounding::money(before + 5000.0 - 1500.5));
        // A double keeps its decimal part in the body, so the amount is written as 5000.0, and the
        // Cyrillic name goes out as plain UTF-8.
        QCOMPARE(m_sim.journal(QStringLiteral("financial/deposit")).constFirst().body,
            QByteArray(R"({"cashier":"Ана","amount":5000.0})"));
        // More than the drawer holds: refused, answered false.
        QCOMPARE(await(PosMwUtils::postWithdraw(Json { { "amount", 1e9 } })), false);
    }
};

// No widget is used, so the suite runs without a GUI application.
QTEST_GUILESS_MAIN(TestEndpointsFinancial)
#include "test_endpoints_financial.moc"
