// The simulator's server core: options, routing, authentication, the control API's fault
// switches, the journal, RequestId idempotency and reset.
#include "support/sim_harness.h"
#include "sim_http.h"
#include "sim_server.h"
#include "sim_test_data.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using mwsim::Json;
using namespace sim_test_data;

// Checks the parts of the simulator that every call passes through: option parsing, routing,
// authentication, scripted faults, the journal and the RequestId memory. Most tests set up a fault
// or mode through the harness or the control API, send ordinary requests, and then count receipts
// or read the journal to see what really happened on the server. One simulator is shared and reset
// before each test and data row, so the counts start from the seed of five receipts. The
// authentication test starts its own instance, because serial and key are start-up options.
class SimServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_sim.isRunning(), qPrintable(m_sim.error()));
    }
    void init() { m_sim.reset(); }

    void options_data()
    {
        // Port, seed and auth are compared only for rows that parse. In the failing rows they are
        // placeholders.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("seed");
        QTest::addColumn<bool>("auth");
        QTest::newRow("defaults") << QStringList{} << true << 3566 << QString() << false;
        QTest::newRow("all") << QStringList{"--port", "4000", "--db", "/tmp/x.sqlite", "--seed", "demo", "--seed-articles", "100",
                                            "--serial", "SN1", "--api-key", "K"}
                             << true << 4000 << "demo" << true;
        // 70000 is above 65535, the highest port number, so parsing must refuse it rather than let
        // it wrap.
        QTest::newRow("bad port") << QStringList{"--port", "70000"} << false << 0 << QString() << false;
        QTest::newRow("unknown seed") << QStringList{"--seed", "big"} << false << 0 << QString() << false;
        // Authentication needs both values, so a key alone is an error and not a half-configured
        // start.
        QTest::newRow("key without serial") << QStringList{"--api-key", "K"} << false << 0 << QString() << false;
        QTest::newRow("unknown option") << QStringList{"--colour"} << false << 0 << QString() << false;
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ok);
        mwsim::SimOptions options;
        QString message;
        bool help = false;
        // The parser expects a full argument list, whose first entry is the program name and not
        // an option.
        arguments.prepend(QStringLiteral("esir-mw-sim"));
        QCOMPARE(mwsim::SimOptions::parse(arguments, &options, &message, &help), ok);
        QVERIFY(!help);
        if (!ok) {
            QVERIFY(!message.isEmpty());
            return;
        }
        // QTEST compares with the data column of that name, so these columns need no QFETCH.
        QTEST(int(options.port), "port");
        QTEST(options.seed, "seed");
        QTEST(options.requiresAuth(), "auth");
    }

    void helpListsEveryOption()
    {
        mwsim::SimOptions options;
        QString message;
        bool help = false;
        // Asking for help also makes parse() return false, so a caller has to look at the help
        // flag to tell it from an error. The help text comes back in the message.
        QVERIFY(!mwsim::SimOptions::parse({"esir-mw-sim", "--help"}, &options, &message, &help));
        QVERIFY(help);
        for (const char* option : {"--port", "--db", "--seed", "--seed-articles", "--serial", "--api-key"}) {
            QVERIFY2(message.contains(QLatin1String(option)), option);
        }
    }

    void unknownPathsAndMethodsAre404_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("url");
        QTest::newRow("unknown api path") << QByteArray("GET") << "api/nothing/here";
        // The device path exists for GET, yet another method on it is answered 404 and not 405.
        QTest::newRow("wrong method") << QByteArray("DELETE") << "api/device";
        QTest::newRow("outside api") << QByteArray("GET") << "index.html";
        QTest::newRow("unknown control path") << QByteArray("POST") << "_sim/nothing";
    }
    void unknownPathsAndMethodsAre404()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, url);
        // The address is built from the port alone because the rows reach the API, the control
        // paths and a page outside both.
        const SimReply reply = SimHttp::send(method, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_sim.port()) + url), {}, {}, 5000);
        QCOMPARE(reply.status, 404);
    }

    void routesLiteralPathsBeforePatterns()
    {
        // "device/" (the status) and "device" (the record) are different calls.
        QVERIFY(http().get("device/").json().contains("printerStatus"));
        QVERIFY(http().get("device").json().contains("posId"));
        // "last" and "nextId" stand where other calls carry an identifier, so a pattern tried
        // first would take them for one.
        QCOMPARE(http().get("invoices/last").status, 200);
        // The seed has 60 articles, so the next free id is 61.
        QCOMPARE(http().get("articles/nextId").body, QByteArray("61"));
    }

    void authenticationRequiresSerialAndBearer_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<int>("status");
        // Only the exact pair passes. Each further row leaves out or spoils at least one part,
        // including a right key sent without the Bearer scheme.
        QTest::newRow("both right") << QByteArray("SN-42") << QByteArray("Bearer s3cret") << 200;
        QTest::newRow("none") << QByteArray() << QByteArray() << 401;
        QTest::newRow("no serial") << QByteArray() << QByteArray("Bearer s3cret") << 401;
        QTest::newRow("wrong key") << QByteArray("SN-42") << QByteArray("Bearer nope") << 401;
        QTest::newRow("key without scheme") << QByteArray("SN-42") << QByteArray("s3cret") << 401;
        QTest::newRow("wrong serial") << QByteArray("SN-43") << QByteArray("Bearer s3cret") << 401;
    }
    void authenticationRequiresSerialAndBearer()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QByteArray, authorization);
        QFETCH(int, status);
        mwsim::SimOptions options = SimHarness::defaultOptions();
        options.serialNumber = QStringLiteral("SN-42");
        options.apiKey = QStringLiteral("s3cret");
        SimHarness secured(options);
        QVERIFY(secured.isRunning());
        SimHttp::Headers headers;
        // An empty value leaves the header out completely, so those rows test a missing header and
        // not an empty one.
        if (!serial.isEmpty()) headers.append({"X-Malvo-SerialNumber", serial});
        if (!authorization.isEmpty()) headers.append({"Authorization", authorization});
        const SimReply reply = SimHttp(secured.baseUrl()).get("settings", headers);
        QCOMPARE(reply.status, status);
        if (status == 401) QCOMPARE(mwsim::js::str(reply.json(), "message"), QStringLiteral("Unauthorized"));
        // The journal never keeps the key itself.
        for (const auto& entry : secured.journal()) QVERIFY(!entry.header("Authorization").contains("s3cret"));
    }

    void journalKeepsRequestsExactly()
    {
        // The Cyrillic text makes any re-encoding or reformatting of the stored body visible in
        // the byte comparison below.
        const QByteArray body = R"({"posName":"Каса 2","receiptsDelay":3})";
        const SimReply reply = http().postRaw("settings?x=1", body, {{"RequestId", "0123456789abcdef0123456789abcdef"},
                                                                     {"Authorization", "Bearer topsecret"}});
        QCOMPARE(reply.status, 200);
        const auto entries = m_sim.journal("settings");
        // The reset before the test emptied the journal, so this request is the only entry for the
        // path.
        QCOMPARE(entries.size(), 1);
        const auto& entry = entries.first();
        QCOMPARE(entry.method, QStringLiteral("POST"));
        // The path is stored with its /api prefix and without the query, which has its own field.
        // The filter above still takes the short form.
        QCOMPARE(entry.path, QStringLiteral("/api/settings"));
        QCOMPARE(entry.query, QStringLiteral("x=1"));
        QCOMPARE(entry.body, body);
        QCOMPARE(entry.header("content-type"), QByteArray("application/json;charset=UTF-8"));
        QCOMPARE(entry.header("RequestId"), QByteArray("0123456789abcdef0123456789abcdef"));
        // The scheme is kept and the key masked, so a test can see that a Bearer header was sent
        // without the journal exposing its value.
        QCOMPARE(entry.header("Authorization"), QByteArray("Bearer ***"));

        // The same journal over the control API.
        const Json journal = SimHttp::send("GET", m_sim.controlUrl("journal?path=settings"), {}, {}, 5000).json();
        QCOMPARE(journal.size(), size_t(1));
        // Even after a trip through JSON, the body has to match the sent bytes exactly.
        QCOMPARE(QByteArray::fromStdString(journal[0]["body"].get<std::string>()), body);
    }

    void failNextAnswersScriptedFailures_data()
    {
        // The text flag selects the harness call and also the content type expected in the answer.
        QTest::addColumn<bool>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The answer is compared as bytes, so this JSON is written in the same compact form the
        // simulator sends.
        QTest::newRow("json body") << false << 503 << QByteArray(R"({"message":"Busy","statusCode":503})");
        QTest::newRow("text body") << true << 500 << QByteArray("Internal error");
    }
    void failNextAnswersScriptedFailures()
    {
        QFETCH(bool, text);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        if (text) m_sim.failNextWithText("device", status, QString::fromUtf8(body), 2);
        else m_sim.failNext("device", status, mwsim::js::parse(body), 2);
        // The failure is scripted for two requests, so exactly two fail and the third, after the
        // loop, is answered normally.
        for (int i = 0; i < 2; ++i) {
            const SimReply failed = http().get("device");
            QCOMPARE(failed.status, status);
            QCOMPARE(failed.body, body);
            QCOMPARE(failed.contentType.startsWith("text/plain"), text);
        }
        QCOMPARE(http().get("device").status, 200);
        // Other paths are untouched.
        QCOMPARE(http().get("device/").status, 200);
    }

    void failNextOverTheControlApiAndByMethod()
    {
        // The script is bound to POST, so the GET that follows succeeds and does not use up the
        // single failure.
        const Json control = {{"path", "settings"}, {"method", "POST"}, {"count", 1}, {"status", 400},
                              {"json", {{"message", "Nope"}, {"modelState", Json::array()}}}};
        QCOMPARE(SimHttp::send("POST", m_sim.controlUrl("fail"), mwsim::js::dump(control), {}, 5000).status, 200);
        QCOMPARE(http().get("settings").status, 200);
        const SimReply failed = http().post("settings", Json{{"posName", "x"}});
        QCOMPARE(failed.status, 400);
        QCOMPARE(mwsim::js::str(failed.json(), "message"), QStringLiteral("Nope"));
        QCOMPARE(http().post("settings", Json{{"posName", "x"}}).status, 200);
    }

    void scriptedFailuresCanTakeEffectOrDropTheConnection()
    {
        const auto script = [this](const Json& control) {
            return SimHttp::send("POST", m_sim.controlUrl("fail"), mwsim::js::dump(control), {}, 5000).status;
        };
        // The search returns one line per receipt, so counting newlines counts the receipts: five
        // from the seed before anything is signed.
        const auto receipts = [this] { return http().post("invoices/search?order=desc", Json::object()).body.count('\n'); };
        // Signed, then answered with a gateway's text: the RequestId still gets the receipt.
        QCOMPARE(script({{"path", "invoices"}, {"method", "POST"}, {"status", 502}, {"text", "Bad Gateway"}, {"carryOut", true}}), 200);
        const QByteArray id = SimHttp::newRequestId();
        const SimReply garbled = http().post("invoices", submission(invoice()), {{"RequestId", id}});
        QCOMPARE(garbled.status, 502);
        QCOMPARE(garbled.body, QByteArray("Bad Gateway"));
        // The sixth receipt exists although the client saw a 502. With carryOut the request is
        // executed and only its answer is replaced.
        QCOMPARE(receipts(), 6);
        // Repeating the same RequestId returns the receipt that was already signed. The count
        // stays at 6, so a client can safely retry after a garbled answer.
        const SimReply again = http().post("invoices", submission(invoice()), {{"RequestId", id}});
        QCOMPARE(again.status, 200);
        QCOMPARE(receipts(), 6);
        // The connection closed twice (the client's own repeat included): no answer, nothing signed.
        QCOMPARE(script({{"path", "invoices"}, {"method", "POST"}, {"count", 2}, {"drop", true}}), 200);
        // Status 0 means that no HTTP answer arrived at all.
        QCOMPARE(http().post("invoices", submission(invoice())).status, 0);
        QCOMPARE(receipts(), 6);
    }

    void delayedRequestIsCarriedOutAfterTheClientGaveUp()
    {
        // The server holds the request for 800 ms while the client gives up after 200 ms, so the
        // signing happens with nobody waiting for it.
        m_sim.delay("invoices", 800, 1);
        const SimReply gaveUp = http().post("invoices", submission(invoice()), {}, 200);
        QCOMPARE(gaveUp.status, 0);
        // The receipt appears some time after the client's timeout, so the count is polled until
        // it grows from five to six.
        QTRY_VERIFY_WITH_TIMEOUT(http().post("invoices/search?order=desc", Json::object()).body.count('\n') == 6, 15000);
        const Json last = http().get("invoices/last").json();
        QCOMPARE(last["invoiceResponse"]["totalCounter"].get<int>(), 6);
    }

    void delayHoldsTheAnswerBack()
    {
        m_sim.delay("device", 300);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(http().get("device").status, 200);
        // The limit is 20 ms below the delay to leave room for timer inaccuracy.
        QVERIFY(timer.elapsed() >= 280);
        m_sim.delay("device", 0);
    }

    void repeatedRequestIdReturnsTheFirstAnswer()
    {
        const QByteArray id = SimHttp::newRequestId();
        const SimReply first = http().post("invoices", submission(invoice()), {{"RequestId", id}});
        const SimReply again = http().post("invoices", submission(invoice()), {{"RequestId", id}});
        QCOMPARE(first.status, 200);
        QCOMPARE(again.status, 200);
        // The whole body is compared, so the repeat has to return the stored answer. A newly
        // signed receipt would carry another number and counter.
        QCOMPARE(again.body, first.body);
        const SimReply other = http().post("invoices", submission(invoice()));
        QVERIFY(other.json()["invoiceNumber"] != first.json()["invoiceNumber"]);
        // Five seeded receipts, then two signatures.
        QCOMPARE(http().post("invoices/search?order=desc", Json::object()).body.count('\n'), 7);
    }

    void requestIdStillRunningSharesItsAnswer()
    {
        // The delay keeps the first request running for 400 ms, so the second one with the same id
        // arrives before there is an answer to repeat.
        m_sim.delay("invoices", 400, 1);
        const QByteArray id = SimHttp::newRequestId();
        // Both requests must be in flight together, so they are sent directly and not through the
        // helper that waits for each answer.
        QNetworkAccessManager manager;
        QList<QNetworkReply*> replies;
        for (int i = 0; i < 2; ++i) {
            QNetworkRequest request(m_sim.url("invoices"));
            request.setRawHeader("content-type", "application/json;charset=UTF-8");
            request.setRawHeader("RequestId", id);
            replies.append(manager.post(request, mwsim::js::dump(submission(invoice()))));
        }
        for (QNetworkReply* reply : std::as_const(replies)) {
            QSignalSpy spy(reply, &QNetworkReply::finished);
            // The second reply can finish while the loop waits for the first. Its spy would then
            // see no signal, so isFinished() is asked before waiting.
            QVERIFY(reply->isFinished() || spy.wait(15000));
        }
        const QByteArray a = replies[0]->readAll();
        const QByteArray b = replies[1]->readAll();
        QCOMPARE(a, b);
        // The counter moved from 5 to 6 only, so the two requests led to one signature.
        QCOMPARE(mwsim::js::parse(a)["totalCounter"].get<int>(), 6);
        qDeleteAll(replies);
    }

    void failedSignatureIsNotRemembered()
    {
        // With a PIN required, signing is refused with 400, which gives the RequestId a failed
        // first attempt.
        QVERIFY(m_sim.setModes(Json{{"pinRequired", true}}));
        const QByteArray id = SimHttp::newRequestId();
        QCOMPARE(http().post("invoices", submission(invoice()), {{"RequestId", id}}).status, 400);
        QVERIFY(m_sim.setModes(Json{{"pinRequired", false}}));
        // The same id now succeeds. If failures were remembered too, the client would get the old
        // 400 back even after the cause was gone.
        QCOMPARE(http().post("invoices", submission(invoice()), {{"RequestId", id}}).status, 200);
    }

    void resetRestoresTheSeededState()
    {
        // Three kinds of state are changed before the reset: a stored setting, a pending scripted
        // failure and a device mode. Each is checked separately afterwards.
        QCOMPARE(http().post("settings", Json{{"posName", "Друга каса"}}).status, 200);
        m_sim.failNext("device", 503, Json::object());
        QVERIFY(m_sim.setModes(Json{{"printerStatus", 3}}));
        QCOMPARE(SimHttp::send("POST", m_sim.controlUrl("reset"), {}, {}, 5000).status, 200);
        QCOMPARE(mwsim::js::str(http().get("settings").json(), "posName"), QStringLiteral("Каса 1"));
        QCOMPARE(http().get("device").status, 200);
        QCOMPARE(http().get("device/").json()["printerStatus"]["status"].get<int>(), 0);
        // Only the three GET requests since the reset are listed. The earlier POST was cleared
        // with the journal, and the control API's own call is not recorded.
        QCOMPARE(m_sim.journal().size(), 3);
    }

private:
    SimHttp http() const { return SimHttp(m_sim.baseUrl()); }
    // Constructed once with the test object and shared by all tests, so anything a test changes
    // lasts until the reset in init().
    SimHarness m_sim;
};

QTEST_MAIN(SimServerTest)
#include "test_sim_server.moc"
