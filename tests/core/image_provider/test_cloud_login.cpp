// The cloud login answers true only when the middleware hands this terminal a token, after up to
// three attempts; a refusal is logged and carries a message for the start-up screen.
#include "../endpoints/endpoint_fixture.h"
#include "support/await_task.h"

#include "services/html_utils.h"
#include "support/fake_translator.h"
#include "support/scripted_http_server.h"

using namespace endpoint_test;
using namespace std::chrono_literals;

// One simulated middleware serves the whole class and is reset before each test, because the tests
// compare exact request counts from its journal.
class TestCloudLogin : public QObject {
    Q_OBJECT

private:
    SimClientFixture m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
        // Keeps the retries quick. The 40 ms lower bound in acceptedOnTheLastAttempt is derived
        // from this pause, so the two must change together.
        HtmlUtils::instance().setRetryPause(20ms);
    }
    void init()
    {
        m_sim.reset();
    }

    void acceptedWhenTheTokenComes()
    {
        // The capture has to exist before the login starts, and it is given the one log category
        // whose messages are compared.
        LogCapture log({ QStringLiteral("esir.cloud") });
        const HtmlUtils::LoginResult result = awaitTask(HtmlUtils::instance().login());
        QVERIFY(result);
        QCOMPARE(result.message(), QString());
        QCOMPARE(m_sim.journal(QStringLiteral("device/token")).size(), qsizetype(1));
        QCOMPARE(log.messages(), QStringList { QStringLiteral("Cloud login accepted") });
    }

    void acceptedOnTheLastAttempt()
    {
        // Two requests fail with 503 and the third gets its token, so the journal holds three
        // entries with two pauses of 20 ms between them.
        m_sim.failNext(QStringLiteral("device/token"), 503, Json { { "message", "Starting" } }, 2);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(awaitTask(HtmlUtils::instance().login()));
        QCOMPARE(m_sim.journal(QStringLiteral("device/token")).size(), qsizetype(3));
        QVERIFY(clock.elapsed() >= 40); // two pauses
    }

    void refused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // 401 and 403 share one message key, 409 has its own, and 503 gets the general one. The
        // parameter p carries the reason with the HTTP status.
        QTest::newRow("key refused") << 401 << QStringLiteral("deviceRegisteredErrorAuthFailed(p=Device registration failed (HTTP 401))");
        QTest::newRow("forbidden") << 403 << QStringLiteral("deviceRegisteredErrorAuthFailed(p=Device registration failed (HTTP 403))");
        QTest::newRow("serial taken") << 409 << QStringLiteral("deviceRegisteredErrorConflict(p=Device registration failed (HTTP 409))");
        QTest::newRow("unavailable") << 503 << QStringLiteral("deviceRegisteredErrorOther(p=Device registration failed (HTTP 503))");
    }
    void refused()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        // With this scope in place a message reads as its key and parameters, which is the form
        // the table expects.
        FakeTranslator::Scope translations;
        QVERIFY(m_sim.setModes(Json { { "tokenStatus", status } }));
        LogCapture log({ QStringLiteral("esir.cloud") });

        const HtmlUtils::LoginResult result = awaitTask(HtmlUtils::instance().login());
        QVERIFY(!result);
        QCOMPARE(result.message(), message);
        // Every status in the table is retried until the attempts run out, even 401 and 409.
        QCOMPARE(m_sim.journal(QStringLiteral("device/token")).size(), qsizetype(HtmlUtils::kAttempts));
        // Only the final outcome is logged, once, with the untranslated reason.
        QCOMPARE(log.messages(), QStringList { QStringLiteral("Cloud login failed: ") + result.reason });
    }

    void refusedWhenTheMiddlewareIsDown()
    {
        pointClientAt(ScriptedHttpServer::refusingBaseUrl());
        const HtmlUtils::LoginResult result = awaitTask(HtmlUtils::instance().login());
        QVERIFY(!result);
        // With no server to answer, the failure is still reported with a status, 500, and falls
        // under the general key.
        QCOMPARE(result.messageKey, QStringLiteral("deviceRegisteredErrorOther"));
        QVERIFY2(result.reason.startsWith(QStringLiteral("Error: ")), qPrintable(result.reason));
        QVERIFY(result.reason.endsWith(QStringLiteral("(HTTP 500)")));
    }
};

QTEST_GUILESS_MAIN(TestCloudLogin)
#include "test_cloud_login.moc"
