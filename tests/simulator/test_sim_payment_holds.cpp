// The simulator's card terminal and gateway buyer: a fiscalisation paid outside is held until the
// payment is settled through the control API (or cancelled through the middleware's own calls),
// and then answered as the payment ended.
#include "support/sim_harness.h"
#include "sim_http.h"
#include "sim_test_data.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using mwsim::Json;
using namespace sim_test_data;

// Runs a simulator and checks that a fiscalisation waits for its outside payment and then gets the
// status the payment ended with. The held invoice has to be sent without blocking, so the test
// posts it itself, polls the control API until it is counted as held, settles it with a second
// request and only then waits for the answer. Both payment tests follow this path, one for the
// card terminal and one for the gateway. A single simulator serves all the tests and is reset
// before each of them and each data row.
class SimPaymentHoldsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A failure here makes Qt Test skip every test function, so a simulator that did not start
        // is reported once with its own error text.
        QVERIFY2(m_sim.isRunning(), qPrintable(m_sim.error()));
    }
    void init() { m_sim.reset(); }

    void cardSaleWaitsForTheTerminal_data()
    {
        // The settle word picks the one branch below that ends the hold. Paying or releasing gives
        // 200, cancelling gives 402.
        QTest::addColumn<QString>("settle");
        QTest::addColumn<int>("status");   // -1: any (the client may send it again on its own)
        QTest::newRow("card paid") << "pay" << 200;
        QTest::newRow("cancelled on the terminal") << "cancel" << 402;
        QTest::newRow("terminal stops holding") << "release" << 200;
        QTest::newRow("simulator reset: nothing stays held") << "reset" << -1;
    }
    void cardSaleWaitsForTheTerminal()
    {
        QFETCH(QString, settle);
        QFETCH(int, status);
        // Holding is switched on before both sales, so the cash sale shows that the switch touches
        // card payments only.
        QCOMPARE(control("eftpos", Json{{"hold", true}}).status, 200);
        // A cash sale goes through at once.
        QCOMPARE(http().post("invoices", submission(invoice())).status, 200);

        QNetworkReply* held = post(submission(invoice("Normal", "Sale", invoice()["items"], "Card")));
        // The spy is attached before the event loop runs again, so the finished signal cannot be
        // missed.
        QSignalSpy finished(held, &QNetworkReply::finished);
        // The request travels asynchronously. Polling until the simulator counts it as held keeps
        // the settle call from arriving before the sale.
        QTRY_COMPARE(heldCount("card"), 1);
        // wait() returns false when the time runs out, so this asserts that no answer came within
        // 300 ms.
        QVERIFY(!finished.wait(300));
        if (settle == QLatin1String("pay")) QCOMPARE(control("eftpos/pay").json()["released"], Json(1));
        // The cancel goes through the middleware's own call, as a cash register would send it,
        // while the other rows use the control API or the harness.
        if (settle == QLatin1String("cancel")) QCOMPARE(http().get("eftpos/cancel").status, 200);
        if (settle == QLatin1String("release")) QCOMPARE(control("eftpos", Json{{"hold", false}}).status, 200);
        if (settle == QLatin1String("reset")) m_sim.reset();
        // The answer may already have arrived during the settling call, and wait() only sees
        // signals emitted after it starts, so the count is checked first.
        QVERIFY(finished.count() == 1 || finished.wait(15000));
        if (status >= 0) QCOMPARE(held->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QCOMPARE(heldCount("card"), 0);
    }

    void gatewayBuyer_data()
    {
        // An empty settle word means the buyer decides alone and the fiscalisation is never held.
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("settle");
        QTest::addColumn<int>("status");
        QTest::newRow("pays at once") << "pays" << "" << 200;
        QTest::newRow("declines at once") << "declines" << "" << 402;
        QTest::newRow("waits, then pays") << "waits" << "pay" << 200;
        QTest::newRow("waits, then declines") << "waits" << "decline" << 402;
        QTest::newRow("waits, cancelled by the cashier") << "waits" << "cancel" << 402;
    }
    void gatewayBuyer()
    {
        QFETCH(QString, buyer);
        QFETCH(QString, settle);
        QFETCH(int, status);
        QCOMPARE(control("lumo", Json{{"buyer", buyer.toStdString()}}).status, 200);
        // Starting the payment succeeds for every kind of buyer, even one who declines. The
        // refusal shows only later, as the 402 answer to the invoice.
        const Json paid = http().post("lumo/payment", Json{{"amount", 249.99}, {"ipsPokaziData", nullptr}}).json();
        QCOMPARE(paid["success"], Json(true));
        const QString id = mwsim::js::str(paid["transactionPublic"], "id");
        Json body = submission(invoice("Normal", "Sale", invoice()["items"], "MobileMoney"));
        // This id ties the invoice to the payment started above, and the same id is used to settle
        // or cancel it.
        body["lumoTransactionId"] = id.toStdString();

        QNetworkReply* reply = post(body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!settle.isEmpty()) {
            QTRY_COMPARE(heldCount("lumo"), 1);
            QVERIFY(!finished.wait(300));
            // The cashier's cancel is a middleware call with the id in the path. The buyer's pay
            // or decline is a control call with the id in the body.
            if (settle == QLatin1String("cancel")) QCOMPARE(http().get("lumo/cancel/" + id).json()["success"], Json(true));
            else QCOMPARE(control("lumo/" + settle, Json{{"id", id.toStdString()}}).status, 200);
        }
        QVERIFY(finished.count() == 1 || finished.wait(15000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QCOMPARE(heldCount("lumo"), 0);
        // Settled once: a second word from the buyer is refused.
        QCOMPARE(control("lumo/pay", Json{{"id", id.toStdString()}}).status, 409);
    }

    void gatewayDownAndItsModes()
    {
        // While the gateway is down, its status, cancel and payment calls all answer 503. The two
        // GET calls are also checked for a JSON body with success false, so a client can still
        // parse the refusal.
        QCOMPARE(control("lumo", Json{{"down", true}}).status, 200);
        for (const char* path : {"lumo/status/ips", "lumo/cancel/x"}) {
            const SimReply reply = http().get(path);
            QCOMPARE(reply.status, 503);
            QCOMPARE(reply.json()["success"], Json(false));
        }
        QCOMPARE(http().post("lumo/payment", Json{{"amount", 1}, {"ipsPokaziData", nullptr}}).status, 503);

        // A null ipsStatus removes the field from the status answer altogether, while an object is
        // handed back unchanged, as the next checks show.
        QCOMPARE(control("lumo", Json{{"down", false}, {"ipsStatus", nullptr}}).status, 200);
        QVERIFY(!http().get("lumo/status/ips").json().contains("ipsStatus"));
        const Json modes = Json{{"allowIpsSkeniraj", false}, {"allowIpsPokazi", true}};
        QCOMPARE(control("lumo", Json{{"ipsStatus", modes}}).status, 200);
        QCOMPARE(http().get("lumo/status/ips").json()["ipsStatus"], modes);
        // An unknown buyer word is a bad request (400). An unknown payment id is 404, which
        // differs from the 409 for a payment that is already settled.
        QCOMPARE(control("lumo", Json{{"buyer", "maybe"}}).status, 400);
        QCOMPARE(control("lumo/pay", Json{{"id", "no-such"}}).status, 404);
    }

private:
    SimHttp http() const { return SimHttp(m_sim.baseUrl()); }
    SimReply control(const QString& path, const Json& body = Json::object())
    {
        return SimHttp::send("POST", m_sim.controlUrl(path), mwsim::js::dump(body), {}, 5000);
    }
    int heldCount(const char* kind)
    {
        // The fallback of -1 keeps a missing count from passing as zero held payments.
        return int(mwsim::js::num(SimHttp::send("GET", m_sim.controlUrl("held"), {}, {}, 5000).json(), kind, -1));
    }
    // A fiscalisation sent without waiting for its answer.
    QNetworkReply* post(const Json& body)
    {
        QNetworkRequest request(m_sim.url(QStringLiteral("invoices")));
        request.setRawHeader("content-type", "application/json");
        // A fresh RequestId makes each call a new fiscalisation. A repeated one would be answered
        // with the earlier receipt.
        request.setRawHeader("RequestId", SimHttp::newRequestId());
        QNetworkReply* reply = m_manager.post(request, mwsim::js::dump(body));
        // The reply is moved from the manager to the test object, so it stays valid after the test
        // function returns and is freed with the object.
        reply->setParent(this);
        return reply;
    }

    SimHarness m_sim;
    QNetworkAccessManager m_manager;
};

// Requests and signal spies need an event loop but no GUI, so a core application is enough. The
// moc include below is required because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(SimPaymentHoldsTest)
#include "test_sim_payment_holds.moc"
