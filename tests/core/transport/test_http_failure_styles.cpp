/*
 * Checks the styles in which a failed HttpResponse is passed on: as an ErrorException with the
 * decoded record, as an HttpException with the whole response, as a plain retry error, or as a
 * returned record. The helpers let a success through, and most tests feed them ready-made
 * responses. Only the last test goes through HttpUtils and a scripted server, to show that a
 * time-out ends as an ErrorException too.
 */
#include "models/errors/error_exception.h"
#include "models/errors/http_exception.h"
#include "support/scripted_http_server.h"
#include "utils/env.h"
#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"

#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

class TestTransportFailureStyles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void throwsCarriesTheAnswersErrorRecord_data()
    {
        QTest::addColumn<HttpResponse>("response");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("statusCode"); // -1: absent
        QTest::newRow("time-out") << HttpResponse::fromText(
            408, R"({"message": "Timeout", "statusCode": 408})")
                                  << "Timeout" << qint64(408);
        // The body is an error record without a statusCode, and the HTTP status 400 is not put in
        // its place, so the field stays absent.
        QTest::newRow("error object without status") << HttpResponse::fromText(
            400, R"({"message":"Invalid buyer","modelState":[{"property":"buyerId","errors":["2805"]}]})")
                                                     << "Invalid buyer" << qint64(-1);
        // A body that is not JSON becomes the message as it stands, with the HTTP status as its
        // code.
        QTest::newRow("plain text body")
            << HttpResponse::fromText(503, "Service Unavailable") << "Service Unavailable" << qint64(503);
        QTest::newRow("call failure") << HttpResponse::fromText(500, "Error: Connection refused")
                                      << "Error: Connection refused" << qint64(500);
        QTest::newRow("byte mode read as text")
            << HttpResponse::fromBytes(404, "Nema računa") << "Nema računa" << qint64(404);
    }
    void throwsCarriesTheAnswersErrorRecord()
    {
        QFETCH(HttpResponse, response);
        QFETCH(QString, message);
        QFETCH(qint64, statusCode);
        try {
            http_failure::throwIfFailed(response);
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), message);
            QCOMPARE(e.errorResponse().statusCode.value_or(-1), statusCode);
        }
    }

    // 299 is the last success status. The body is not JSON, which shows that the helpers do not
    // try to decode it on success.
    void successPassesEveryStyle()
    {
        const HttpResponse ok = HttpResponse::fromText(299, "not json at all");
        http_failure::throwIfFailed(ok);
        http_failure::throwHttpExceptionIfFailed(ok, QStringLiteral("http://mw/device/token"));
        http_failure::throwRetryIfFailed(ok, QStringLiteral("http://mw/device "));
        QCOMPARE(http_failure::errorRecordIfFailed(ok).has_value(), false);
    }

    // The record's own statusCode 1500 is kept, not the HTTP status 422. Unlike throwIfFailed(),
    // this style does not turn a plain text body into a message but throws FormatException.
    void errorRecordIsDecodedOrFailsToDecode()
    {
        const auto record = http_failure::errorRecordIfFailed(
            HttpResponse::fromText(422, R"({"message":"PIN required","statusCode":1500})"));
        QVERIFY(record.has_value());
        QCOMPARE(record->message, QStringLiteral("PIN required"));
        QCOMPARE(record->statusCode, qint64(1500));

        QVERIFY_THROWS_EXCEPTION(
            FormatException, http_failure::errorRecordIfFailed(HttpResponse::fromText(502, "Bad Gateway")));
    }

    void httpExceptionAndRetryLogAStatusLine()
    {
        const HttpResponse failed = HttpResponse::fromText(409, "conflict");
        // ignoreMessage() must come before the call, and the test fails if the message never
        // appears, so this line also checks the log.
        QTest::ignoreMessage(QtWarningMsg, "Status:http://mw/device/token 409 conflict");
        try {
            http_failure::throwHttpExceptionIfFailed(failed, QStringLiteral("http://mw/device/token"));
            QFAIL("no exception");
        } catch (const HttpException& e) {
            QCOMPARE(e.response().status, 409);
            QCOMPARE(e.response().text(), QStringLiteral("conflict"));
        }

        // The address ends in a blank and the log line adds its own, hence the two blanks before
        // 409.
        QTest::ignoreMessage(QtWarningMsg, "Status:http://mw/device  409 conflict");
        try {
            http_failure::throwRetryIfFailed(failed, QStringLiteral("http://mw/device "));
            QFAIL("no exception");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Error, retry!"));
        }
    }

    // The whole way: a middleware that is too slow reaches the screen as "Timeout".
    void timeOutThroughTheThrowsStyle()
    {
        // Without loaded settings the call would end as a 500 and not reach the time-out.
        Env::loadText("SN=1\n");
        HttpUtils::setTimeoutSecond(5ms); // 60 "seconds" = 300 ms
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        ScriptedHttpServer::Reply slow;
        slow.delay = 1500ms;
        server.enqueue(slow);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(" - HTTP CODE: 408 ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(" ERROR: ")));
        const HttpResponse r
            = QCoro::waitFor(HttpUtils::getFromApi(server.baseUrl() + QStringLiteral("invoices")));
        try {
            http_failure::throwIfFailed(r);
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("Timeout"));
        }
        // The unit and the settings are process-wide, so both are put back for whatever runs
        // later.
        HttpUtils::setTimeoutSecond(1000ms);
        Env::clear();
    }
};

QTEST_GUILESS_MAIN(TestTransportFailureStyles)
#include "test_http_failure_styles.moc"
