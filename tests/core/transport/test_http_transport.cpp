/*
 * Tests HttpUtils over real sockets against a scripted server: which headers and body go out, how
 * an answer or a failure becomes an HttpResponse, and what is logged. init() loads the settings,
 * sets the length of a "second" back to 1000 ms, clears the captured log and starts a new server.
 * A test then queues a reply if it needs other than the default 200, runs the call to its end with
 * run(), and looks at the response, the recorded requests or the captured lines. A message handler
 * installed for the whole run collects those lines.
 */
#include "support/scripted_http_server.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/url_encoding.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using Reply = ScriptedHttpServer::Reply;

namespace {

// Messages of the transport's log category, captured while a test runs.
QStringList& capturedLog()
{
    // The message handler is a plain function and cannot carry state, so the lines live in this
    // static, created on first use.
    static QStringList lines;
    return lines;
}

QtMessageHandler previousHandler = nullptr;

// Takes the "esir.http" lines out of the stream and hands the rest to the handler that was there
// before, so that the test library still sees them. The category may be null, hence the check
// before its text is compared.
void captureHttpLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "esir.http")
        capturedLog().append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
}

// Blocks until the task ends while an event loop keeps running, so the sockets and timers of this
// thread go on working.
HttpResponse run(QCoro::Task<HttpResponse>&& task)
{
    return QCoro::waitFor(std::move(task));
}

Reply replyWith(int status, QByteArray reason, QByteArray body)
{
    Reply r;
    r.status = status;
    r.reason = std::move(reason);
    r.body = std::move(body);
    return r;
}

const QString kApiKey = QStringLiteral("sk-live-5ecret-key");
// anchoredPattern() makes the expression cover the whole string, so 32 hex digits followed by
// anything more, even a line end, do not match.
const QRegularExpression kRequestId(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{32}")));

} // namespace

class TestTransportHttp : public QObject {
    Q_OBJECT

private:
    ScriptedHttpServer* m_server = nullptr;

    // baseUrl() ends in a slash, so paths are given without one: "device" arrives as the target
    // /device.
    QString url(const QString& path) const { return m_server->baseUrl() + path; }
    // At least one request must have been recorded, since constLast() must not be called on an
    // empty list.
    const ScriptedHttpServer::Request& lastRequest() const { return m_server->requests().constLast(); }

private Q_SLOTS:
    void initTestCase() { previousHandler = qInstallMessageHandler(captureHttpLog); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    // Runs before each test function and each data row, so a test may change the settings or the
    // time unit without putting them back.
    void init()
    {
        Env::loadText("SN=SN-0042\nAPI_KEY=" + kApiKey.toUtf8() + "\n");
        HttpUtils::setTimeoutSecond(1000ms);
        capturedLog().clear();
        m_server = new ScriptedHttpServer(this);
        QVERIFY(m_server->listen());
    }
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
        Env::clear();
    }

    // Only the POST row expects a RequestId. The method travels as an int column and is cast back
    // to the enum for the call.
    void requestsCarryTheHeadersOfTheirMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QByteArray>("wireMethod");
        QTest::addColumn<bool>("hasRequestId");
        QTest::newRow("get") << int(HttpUtils::Method::Get) << QByteArray("GET") << false;
        QTest::newRow("post") << int(HttpUtils::Method::Post) << QByteArray("POST") << true;
        QTest::newRow("delete") << int(HttpUtils::Method::Delete) << QByteArray("DELETE") << false;
    }
    void requestsCarryTheHeadersOfTheirMethod()
    {
        QFETCH(int, method);
        QFETCH(QByteArray, wireMethod);
        QFETCH(bool, hasRequestId);

        const HttpResponse r = run(HttpUtils::callFromApi(
            nullptr, url(QStringLiteral("device")), std::nullopt, HttpUtils::Method(method)));
        QCOMPARE(r.status, 200);
        const auto& req = lastRequest();
        QCOMPARE(req.method, wireMethod);
        QCOMPARE(req.target, QByteArray("/device"));
        QCOMPARE(req.header("accept"), QByteArray("application/json, text/plain, */*"));
        QCOMPARE(req.header("content-type"), QByteArray("application/json;charset=UTF-8"));
        QCOMPARE(req.header("X-Malvo-SerialNumber"), QByteArray("SN-0042"));
        QCOMPARE(req.header("Authorization"), "Bearer " + kApiKey.toUtf8());
        QCOMPARE(req.hasHeader("RequestId"), hasRequestId);
        if (hasRequestId) {
            QCOMPARE(req.body, QByteArray("null")); // a POST without a value sends the JSON null
            QCOMPARE(QString::fromLatin1(req.header("RequestId")), HttpUtils::lastRequestId());
        } else {
            QVERIFY(req.body.isEmpty());
        }
    }

    // loadText() replaces what init() loaded, so the key is gone, and the empty SN counts as not
    // held. The content-type header is still sent.
    void withoutKeyOrSerialNeitherHeaderIsSent()
    {
        Env::loadText("MW_API_URL=http://unused/\nSN=\n");
        const HttpResponse r = run(HttpUtils::getFromApi(url(QStringLiteral("status"))));
        QCOMPARE(r.status, 200);
        QVERIFY(!lastRequest().hasHeader("Authorization"));
        QVERIFY(!lastRequest().hasHeader("X-Malvo-SerialNumber"));
        QVERIFY(lastRequest().hasHeader("content-type"));
    }

    void postSendsTheJsonTextAndAFreshRequestIdEachTime()
    {
        const Json body = { { "amount", 12.5 }, { "name", "Кафа" } };
        run(HttpUtils::postFromApi(url(QStringLiteral("invoices")), body));
        run(HttpUtils::postFromApi(url(QStringLiteral("invoices")), body));
        QCOMPARE(m_server->requests().size(), 2);
        const QByteArray first = m_server->requests().at(0).header("RequestId");
        const QByteArray second = m_server->requests().at(1).header("RequestId");
        QVERIFY2(kRequestId.match(QString::fromLatin1(first)).hasMatch(), first.constData());
        QVERIFY2(kRequestId.match(QString::fromLatin1(second)).hasMatch(), second.constData());
        QVERIFY(first != second);
        QCOMPARE(HttpUtils::lastRequestId(), QString::fromLatin1(second));
        // Compared as parsed JSON, so key order and escaping do not matter, while the amount and
        // the Cyrillic name must survive.
        QCOMPARE(Json::parse(m_server->requests().at(0).body.toStdString()), body);
    }

    void aRepeatCarriesTheIdItIsGiven()
    {
        // The fiscalisation step repeats a POST of unknown outcome under its first id; an id not
        // of the form is never put into the header.
        const QString id = HttpUtils::newRequestId();
        QVERIFY(kRequestId.match(id).hasMatch());
        run(HttpUtils::postFromApi(url(QStringLiteral("invoices")), nullptr, std::nullopt, id));
        QCOMPARE(QString::fromLatin1(lastRequest().header("RequestId")), id);
        // 31 hex digits and a newline: the length of 32 is right but the form is not. The call
        // still goes out, under a fresh id of its own.
        run(HttpUtils::postFromApi(url(QStringLiteral("invoices")), nullptr, std::nullopt,
                                   QStringLiteral("0123456789abcdef0123456789abcde\n")));
        const QString sent = QString::fromLatin1(lastRequest().header("RequestId"));
        QVERIFY2(kRequestId.match(sent).hasMatch(), qPrintable(sent));
        QVERIFY(sent != id);
    }

    // The success range is tested on both sides of its edges: 199 and 300 fail, 200 and 299 pass.
    // A failure logs exactly two lines, a success none.
    void statusEdgesAndTheirLogging_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::newRow("199") << 199 << false;
        QTest::newRow("200") << 200 << true;
        QTest::newRow("299") << 299 << true;
        QTest::newRow("300") << 300 << false;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("503") << 503 << false;
    }
    void statusEdgesAndTheirLogging()
    {
        QFETCH(int, status);
        QFETCH(bool, success);
        m_server->enqueue(replyWith(status, "Whatever", "answer-body"));
        const HttpResponse r = run(HttpUtils::getFromApi(url(QStringLiteral("x"))));
        QCOMPARE(r.status, status);
        if (status >= 200) // an informational answer has no body
            QCOMPARE(r.text(), QStringLiteral("answer-body"));
        QCOMPARE(r.isSuccess(), success);
        QCOMPARE(capturedLog().size(), success ? 0 : 2);
    }

    // The response body does appear in the first line; what must stay out is the request body,
    // here the PIN, and the API key with its header.
    void failedCallLogsTwoLinesWithoutKeyOrBody()
    {
        m_server->enqueue(replyWith(400, "Bad Request", R"({"message":"wrong pin"})"));
        const HttpResponse r
            = run(HttpUtils::postFromApi(url(QStringLiteral("pin/internal")), Json { { "pin", "4321" } }));
        QCOMPARE(r.status, 400);
        QCOMPARE(capturedLog().size(), 2);

        const QString stamp = QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6})");
        // The fixed text here and in the second pattern is escaped because braces, stars and dots
        // have a meaning in a pattern; ^ and $ leave no room for anything extra in the line.
        const QRegularExpression codeLine(stamp
            + QRegularExpression::escape(
                QStringLiteral(R"( - HTTP CODE: 400 Bad Request {"message":"wrong pin"})"))
            + QLatin1Char('$'));
        QVERIFY2(codeLine.match(capturedLog().at(0)).hasMatch(), qPrintable(capturedLog().at(0)));

        // The id is new for each POST, so the expected line is built from lastRequestId(). The
        // header order is fixed, and the Authorization header is not listed.
        const QString headers
            = QStringLiteral("{accept: application/json, text/plain, */*, content-type: "
                             "application/json;charset=UTF-8, X-Malvo-SerialNumber: SN-0042, "
                             "RequestId: %1}")
                  .arg(HttpUtils::lastRequestId());
        const QRegularExpression requestLine(stamp
            + QRegularExpression::escape(QStringLiteral(" -  post ") + headers + QStringLiteral(" ERROR: ")
                + url(QStringLiteral("pin/internal")))
            + QLatin1Char('$'));
        QVERIFY2(requestLine.match(capturedLog().at(1)).hasMatch(), qPrintable(capturedLog().at(1)));

        for (const QString& line : capturedLog()) {
            QVERIFY(!line.contains(kApiKey));
            QVERIFY(!line.contains(QStringLiteral("Authorization")));
            QVERIFY(!line.contains(QStringLiteral("4321")));
        }
    }

    void missingReasonPhraseIsLoggedAsNull()
    {
        m_server->enqueue(replyWith(418, "", "x"));
        run(HttpUtils::getFromApi(url(QStringLiteral("x"))));
        QCOMPARE(capturedLog().size(), 2);
        QVERIFY2(capturedLog().at(0).endsWith(QStringLiteral(" - HTTP CODE: 418 null x")),
            qPrintable(capturedLog().at(0)));
    }

    void timeOutGives408AtTheSetTimeAndDropsTheLateAnswer()
    {
        HttpUtils::setTimeoutSecond(20ms); // 5 "seconds" = 100 ms
        Reply late = replyWith(200, "OK", "late");
        late.delay = 1000ms;
        m_server->enqueue(late);

        QElapsedTimer clock;
        clock.start();
        const HttpResponse r = run(HttpUtils::postFromApi(url(QStringLiteral("invoices")), nullptr, 5));
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(r.status, 408);
        QCOMPARE(r.text(), QStringLiteral(R"({"message": "Timeout", "statusCode": 408})"));
        // Not before the time-out; the 408 shows it came before the answer, held for 1000 ms.
        QVERIFY2(elapsed >= 100, qPrintable(QString::number(elapsed)));
        QCOMPARE(capturedLog().size(), 2);
        QVERIFY(capturedLog().at(0).contains(QStringLiteral(" - HTTP CODE: 408 null ")));

        // The request went on: the server received it, and its late answer comes and goes unnoticed.
        QCOMPARE(m_server->requests().size(), 1);
        // 1100 ms outlasts the 1000 ms delay, and qWait() keeps events running, so the late answer
        // arrives while the log is still watched.
        QTest::qWait(1100);
        QCOMPARE(capturedLog().size(), 2);
    }

    // No time-out is passed, so the default applies; the shortened unit keeps the wait small.
    void defaultTimeOutIsSixtySeconds()
    {
        HttpUtils::setTimeoutSecond(5ms); // 60 "seconds" = 300 ms
        Reply slow = replyWith(200, "OK", "{}");
        slow.delay = 2000ms;
        m_server->enqueue(slow);
        QElapsedTimer clock;
        clock.start();
        // The 408 shows the time-out came before the answer, held for 2000 ms; not before 300 ms.
        QCOMPARE(run(HttpUtils::getFromApi(url(QStringLiteral("x")))).status, 408);
        QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    }

    // A call that never gets an answer does not throw but returns a 500 whose text starts with
    // "Error: ". "<refused>" stands for an address that is only looked up when the row runs.
    void failuresOfTheCallBecome500_data()
    {
        QTest::addColumn<QString>("address"); // "<refused>" for an address nothing listens on
        QTest::addColumn<bool>("envLoaded");
        QTest::newRow("connection refused") << "<refused>" << true;
        QTest::newRow("not an address") << "::not a url::" << true;
        QTest::newRow("no host") << "device" << true;
        QTest::newRow("environment not loaded") << "<refused>" << false;
    }
    void failuresOfTheCallBecome500()
    {
        QFETCH(QString, address);
        QFETCH(bool, envLoaded);
        if (address == QLatin1String("<refused>"))
            address = ScriptedHttpServer::refusingBaseUrl() + QStringLiteral("device");
        if (!envLoaded)
            Env::clear();
        const HttpResponse r = run(HttpUtils::getFromApi(address));
        QCOMPARE(r.status, 500);
        QVERIFY2(r.text().startsWith(QStringLiteral("Error: ")), qPrintable(r.text()));
        QVERIFY(r.text().size() > 7);
    }

    void byteModeKeepsTheExactBytes()
    {
        // The length is given because of the zero byte: without it the array would end after 8 of
        // the 11 bytes. The last two, ff and fe, are not valid UTF-8, so any decoding would show.
        const QByteArray bytes("\x89PNG\r\n\x1a\n\x00\xff\xfe", 11);
        m_server->enqueue(replyWith(200, "OK", bytes));
        const HttpResponse r = run(HttpUtils::getFromApi(url(QStringLiteral("receipt.png")), true));
        QCOMPARE(r.status, 200);
        QVERIFY(r.raw);
        QCOMPARE(r.data, bytes);
    }

    void textModeDecodesUtf8AndRefusesOtherBytes()
    {
        m_server->enqueue(replyWith(200, "OK", ""));
        HttpResponse r = run(HttpUtils::getFromApi(url(QStringLiteral("x"))));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.text(), QString());

        m_server->enqueue(replyWith(200, "OK", "Račun №1"));
        r = run(HttpUtils::getFromApi(url(QStringLiteral("x"))));
        QCOMPARE(r.text(), QStringLiteral("Račun №1"));

        // Bytes that byte mode returns unchanged turn a 200 into a 500 here, since text mode
        // refuses what is not valid UTF-8.
        m_server->enqueue(replyWith(200, "OK", QByteArray("\xff\xfe", 2)));
        r = run(HttpUtils::getFromApi(url(QStringLiteral("x"))));
        QCOMPARE(r.status, 500);
        QVERIFY(r.text().startsWith(QStringLiteral("Error: ")));
    }

    // The Location is not requested; the caller gets the 302 itself, which does not count as a
    // success.
    void redirectsAreNotFollowed()
    {
        Reply moved = replyWith(302, "Found", "");
        moved.headers = { { "Location", "http://127.0.0.1:1/elsewhere" } };
        m_server->enqueue(moved);
        const HttpResponse r = run(HttpUtils::getFromApi(url(QStringLiteral("x"))));
        QCOMPARE(r.status, 302);
        QCOMPARE(m_server->requests().size(), 1);
    }

    // A value is encoded before it is joined to the path, so its own separators cannot split it:
    // the / in "12/../settings" becomes %2F and leaves one segment. The target is compared as the
    // server received it, which also shows that the address is not decoded or encoded again on the
    // way.
    void hostileValuesStayOneSegmentOrOneQueryValue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("path traversal")
            << QStringLiteral("invoices/") + encodePathSegment(QStringLiteral("12/../settings"))
            << QByteArray("/invoices/12%2F..%2Fsettings");
        QTest::newRow("query injection")
            << QStringLiteral("invoices/email?to=") + encodeQueryValue(QStringLiteral("a@b.rs&print=true"))
            << QByteArray("/invoices/email?to=a%40b.rs%26print%3Dtrue");
        QTest::newRow("question mark and hash in a segment") << QStringLiteral("articles/")
                + encodePathSegment(QStringLiteral("a?b#c")) << QByteArray("/articles/a%3Fb%23c");
        QTest::newRow("ordinary values unchanged")
            << QStringLiteral("invoices/") + encodePathSegment(QStringLiteral("AB12CD34-AB12CD34-17"))
                + QStringLiteral("?id=")
                + encodeQueryValue(QStringLiteral("3f2b1c9e-0a4d-4e1b-9c3a-1d2e3f4a5b6c"))
            << QByteArray("/invoices/AB12CD34-AB12CD34-17?id=3f2b1c9e-0a4d-4e1b-9c3a-1d2e3f4a5b6c");
        // Each of these letters becomes its two UTF-8 bytes, so Ђ is sent as %D0%82, and the blank
        // becomes %20, not a plus sign.
        QTest::newRow("non-ascii as utf-8")
            << QStringLiteral("clients/") + encodePathSegment(QStringLiteral("Ђура 1"))
            << QByteArray("/clients/%D0%82%D1%83%D1%80%D0%B0%201");
    }
    void hostileValuesStayOneSegmentOrOneQueryValue()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, target);
        QCOMPARE(run(HttpUtils::getFromApi(url(path))).status, 200);
        QCOMPARE(lastRequest().target, target);
    }

    // Encoding alone does not help with "." and "..": in a URL %2E counts as a dot, so "%2E%2E"
    // still means the parent segment. The call is therefore refused with a 500 before a request
    // leaves; a DELETE for "clients/.." would otherwise aim at the parent path.
    void dotSegmentsAreRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("dot-dot") << "..";
        QTest::newRow("dot") << ".";
    }
    void dotSegmentsAreRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, value);
        QCOMPARE(
            encodePathSegment(value), QString(value).replace(QStringLiteral("."), QStringLiteral("%2E")));
        const HttpResponse r
            = run(HttpUtils::deleteFromApi(url(QStringLiteral("clients/") + encodePathSegment(value))));
        QCOMPARE(r.status, 500);
        QVERIFY(r.text().startsWith(QStringLiteral("Error: invalid address")));
        QVERIFY(m_server->requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTransportHttp)
#include "test_http_transport.moc"
