// The fiscal-processor calls relayed by the middleware: status, internal status, the PIN flow and
// the attention call, with their failure answers.
#include "endpoint_fixture.h"

#include "models/errors/error_exception.h"

#include <memory>

using namespace endpoint_test;
using namespace std::chrono_literals;

// Drives the fiscal-processor calls of LpfrUtils against a simulated middleware: a test scripts
// the simulator's next answer or points the client elsewhere, waits for the call with await, then
// checks what came back. One simulator is started for the whole class, and since Qt runs init
// before each test and each data row, modes and scripted answers start afresh every time. The
// calls report failure in different ways: verifyPin returns a response with its own code,
// getStatus throws ErrorException, getInternalStatus gives an empty optional and getAttention
// gives false.
class TestEndpointsLpfr : public QObject {
    Q_OBJECT

private:
    SimClientFixture m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt skip the test methods, so none of them runs without a simulator.
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
    }
    void init()
    {
        m_sim.reset();
    }

    void pinFlow()
    {
        QVERIFY(m_sim.setModes(Json { { "pinRequired", true }, { "pin", "1234" }, { "pinAttemptsLeft", 3 } }));
        const Status locked = await(LpfrUtils::getStatus());
        // An absent list is read as an empty one, so a missing gsc fails the check instead of
        // throwing from the optional.
        QVERIFY(locked.gsc.value_or(QStringList {}).contains(QStringLiteral("1500")));

        const VerifyPinResponse wrong = await(LpfrUtils::verifyPin(QStringLiteral("0000")));
        QCOMPARE(wrong.statusCode, std::optional<QString>(QStringLiteral("2100")));
        // One wrong try takes the three attempts set above down to two.
        QCOMPARE(wrong.attemptsLeft, std::optional<qint64>(2));
        const VerifyPinResponse right = await(LpfrUtils::verifyPin(QStringLiteral("1234")));
        QCOMPARE(right.statusCode, std::optional<QString>(QStringLiteral("0100")));

        QVERIFY(!await(LpfrUtils::getStatus()).gsc.value_or(QStringList {}).contains(QStringLiteral("1500")));
        // Both tries are in the journal, so the last entry is the accepted one. The PIN must
        // travel as a JSON string.
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("pin/internal")).constLast()), Json::parse(R"({"pin":"1234"})"));
    }

    // The second column is the HTTP status as text; where no answer came, 500 stands for a failed
    // connection and 408 for a time-out.
    void pinCheckWithoutAnAnswer_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("secureElementStatusCode");
        QTest::newRow("middleware down") << "down" << "500";
        QTest::newRow("time-out") << "slow" << "408";
        QTest::newRow("failure answer") << "refused" << "400";
        QTest::newRow("success other than 200") << "accepted" << "202";
    }
    void pinCheckWithoutAnAnswer()
    {
        QFETCH(QString, failure);
        QFETCH(QString, secureElementStatusCode);
        // The client leaves a request that timed out running. Held by a simulator of this row's
        // own, it ends with the row: on the shared one it could arrive late, in the next row, and
        // take the failure scripted there.
        std::unique_ptr<SimHarness> holding;
        if (failure == QLatin1String("down")) {
            pointClientAt(QStringLiteral("http://127.0.0.1:1/api/"));
        } else if (failure == QLatin1String("slow")) {
            holding = std::make_unique<SimHarness>();
            QVERIFY2(holding->isRunning(), qPrintable(holding->error()));
            pointClientAt(*holding);
            // A limit of 1 ms runs out well before the delayed answer, so this row ends in a
            // time-out every time.
            HttpUtils::setTimeoutSecond(1ms);
            holding->delay(QStringLiteral("pin/internal"), 300, 1);
        } else {
            const int status = failure == QLatin1String("refused") ? 400 : 202;
            // The body carries the code of an accepted PIN on purpose: getting 9999 anyway shows
            // that the body does not count unless the status is exactly 200.
            m_sim.failNext(QStringLiteral("pin/internal"), status, Json { { "statusCode", "0100" } });
        }
        const VerifyPinResponse answer = await(LpfrUtils::verifyPin(QStringLiteral("1234")));
        // Restored before the checks, because a failing QCOMPARE leaves the method at once and
        // would skip this line.
        HttpUtils::setTimeoutSecond(1000ms);
        QCOMPARE(answer.statusCode, std::optional<QString>(QStringLiteral("9999")));
        QCOMPARE(answer.secureElementStatusCode, std::optional<QString>(secureElementStatusCode));
        QCOMPARE(answer.attemptsLeft, std::nullopt);
    }

    void statusFailureThrowsItsMessage()
    {
        m_sim.failNext(QStringLiteral("status"), 503, Json { { "message", "LPFR unreachable" }, { "statusCode", 503 } });
        try {
            await(LpfrUtils::getStatus());
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("LPFR unreachable"));
        }
        // A body that is not JSON becomes the message as it stands, and the status code is then
        // taken from the HTTP answer, here 502.
        m_sim.failNextWithText(QStringLiteral("status"), 502, QStringLiteral("Bad gateway"));
        try {
            await(LpfrUtils::getStatus());
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("Bad gateway"));
            QCOMPARE(e.errorResponse().statusCode, std::optional<qint64>(502));
        }
    }

    void internalStatusOrNull_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("read");
        QTest::newRow("failure") << 500 << R"({"message":"down"})" << false;
        QTest::newRow("not JSON") << 200 << "<html>" << false;
        QTest::newRow("not an object") << 200 << "[1,2]" << false;
        // One field of the wrong kind rejects the whole record, rather than leaving that field
        // empty.
        QTest::newRow("a field of the wrong kind") << 200 << R"({"tin":12})" << false;
        QTest::newRow("a small record") << 200 << R"({"tin":"100000001","lpfrState":"Running"})" << true;
    }
    void internalStatusOrNull()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, read);
        // Despite its name the call scripts any status, so the rows with 200 use it to send a
        // chosen body.
        m_sim.failNextWithText(QStringLiteral("status/internal"), status, body);
        const std::optional<InternalStatus> internal = await(LpfrUtils::getInternalStatus());
        QCOMPARE(internal.has_value(), read);
        if (read)
            QCOMPARE(internal->lpfrState, std::optional<QString>(QStringLiteral("Running")));
        QVERIFY(await(LpfrUtils::getInternalStatus()).has_value()); // the simulator's own answer
    }

    void attentionNeedsExactly200_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("answers");
        QTest::newRow("200") << 200 << true;
        // A success status other than 200 still counts as no attention.
        QTest::newRow("204") << 204 << false;
        QTest::newRow("500") << 500 << false;
    }
    void attentionNeedsExactly200()
    {
        QFETCH(int, status);
        QFETCH(bool, answers);
        // The body is empty in every row, so the result can rest on the status alone.
        m_sim.failNextWithText(QStringLiteral("attention"), status, QString());
        QCOMPARE(await(LpfrUtils::getAttention()), answers);
    }

    void addressIsKeptOnceKnown()
    {
        pointClientAt(QString());
        QCOMPARE(LpfrUtils::apiUrl(), QString()); // not known yet: not kept
        pointClientAt(m_sim);
        QCOMPARE(LpfrUtils::apiUrl(), m_sim.baseUrl());
        // Only the source is replaced here, without pointClientAt. The address has already been
        // handed out once, so the new source must not change it.
        PosMwUtils::setApiUrlSource([] { return QStringLiteral("http://elsewhere/api/"); });
        QCOMPARE(LpfrUtils::apiUrl(), m_sim.baseUrl());
    }
};

// The class is declared in a .cpp file, so the moc output included below has to be compiled with
// it.
QTEST_GUILESS_MAIN(TestEndpointsLpfr)
#include "test_endpoints_lpfr.moc"
