/*
 * Sends single HTTP requests as coroutines and turns each outcome into an HttpResponse. The get,
 * post and delete helpers funnel into callFromApi(), which stores the time-out, awaits send() and
 * converts its Answer. send() builds the request, waits on FinishedBefore and then returns an
 * Answer or throws; callFromApi() catches the exception and makes it a 500. The last time-out, the
 * last request id and the length of a second are shared by all calls, so when calls overlap the
 * getters report the latest value stored.
 */
#include "utils/http_utils.h"

#include "utils/env.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <coroutine>
#include <memory>
#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(lcHttp, "esir.http")

using Headers = QList<QPair<QByteArray, QByteArray>>;

const QByteArray kAuthorization = QByteArrayLiteral("Authorization");
const QString kTimeoutBody = QStringLiteral(R"({"message": "Timeout", "statusCode": 408})");

// Returned by reference so that setTimeoutSecond() can write through it. callFromApi() multiplies
// it by the time-out: 1000 ms times 60 waits one minute, 1 ms times 60 only 60 ms.
std::chrono::milliseconds& timeoutSecond()
{
    static std::chrono::milliseconds length { 1000 };
    return length;
}

int& lastTimeoutStore()
{
    static int seconds = 0;
    return seconds;
}

QString& lastRequestIdStore()
{
    static QString id;
    return id;
}

// A failure of the call itself, turned into a 500 answer.
class CallFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Local date and time with microseconds: "2024-05-01 13:45:00.123456".
QString logTime()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // One clock reading supplies both parts of the fraction, so they cannot disagree. A count
    // ending in 123007 gives ".123" from the milliseconds and "007" from the remainder, padded to
    // three digits.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
        + QStringLiteral("%1").arg(micros % 1000, 3, 10, QLatin1Char('0'));
}

Headers requestHeaders()
{
    Headers headers {
        { "accept", "application/json, text/plain, */*" },
        { "content-type", "application/json;charset=UTF-8" },
    };
    if (Env::has(QStringLiteral("SN")))
        headers.append({ "X-Malvo-SerialNumber", Env::value(QStringLiteral("SN"))->toUtf8() });
    if (Env::has(QStringLiteral("API_KEY")))
        headers.append({ kAuthorization, "Bearer " + Env::value(QStringLiteral("API_KEY"))->toUtf8() });
    return headers;
}

// "{name: value, ...}" without the Authorization header.
QString headersForLog(const Headers& headers)
{
    QStringList parts;
    for (const auto& [name, value] : headers) {
        // HTTP header names are case-insensitive, so the match ignores case too.
        if (name.compare(kAuthorization, Qt::CaseInsensitive) == 0)
            continue;
        parts.append(QString::fromUtf8(name) + QStringLiteral(": ") + QString::fromUtf8(value));
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void logFailedCall(int status, const QString& reason, const QByteArray& body, HttpUtils::Method method,
    const Headers& headers, const QString& address)
{
    qCWarning(lcHttp).noquote() << logTime() + QStringLiteral(" - HTTP CODE: ") + QString::number(status)
            + QLatin1Char(' ') + (reason.isEmpty() ? QStringLiteral("null") : reason) + QLatin1Char(' ')
            + QString::fromUtf8(body);
    qCWarning(lcHttp).noquote() << logTime() + QStringLiteral(" -  ") + HttpUtils::methodWord(method)
            + QLatin1Char(' ') + headersForLog(headers) + QStringLiteral(" ERROR: ") + address;
}

QUrl checkedUrl(const QString& address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // QUrl takes a relative text such as "invoices/final" as valid, hence the extra tests.
    // "localhost:8080/x" fails as well, because "localhost" is parsed as its scheme and the host
    // stays empty.
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw CallFailure("invalid address \"" + address.toStdString() + '"');
    // A "." or ".." segment would climb the path before it is sent (Qt decodes "%2E" and resolves
    // dot segments); no middleware path has one, so it can only come from a typed value.
    for (const QString& segment : url.path(QUrl::FullyEncoded).split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            throw CallFailure("invalid address \"" + address.toStdString() + "\": dot segment in the path");
    }
    return url;
}

QString decodedUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder works lazily: the conversion to QString does the decoding. The result must
    // therefore be stored as a QString before hasError() is asked; with auto the test would run
    // too early.
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw CallFailure("the answer is not valid UTF-8 text");
    return text;
}

// Awaits the end of a reply, or the deadline, whichever comes first; answers whether the reply
// ended. A precise timer: a coarse one may fire up to 5 % early (3 s on a 60 s time-out). Both
// paths resume the coroutine through the event loop, never inside the reply's or timer's signal.
class FinishedBefore {
public:
    FinishedBefore(QNetworkReply* reply, std::chrono::milliseconds deadline)
        : m_reply(reply)
        , m_deadline(deadline)
        , m_state(std::make_unique<State>())
    {
        m_state->timer.setSingleShot(true);
        m_state->timer.setTimerType(Qt::PreciseTimer);
    }

    // A reply that has already ended skips the suspension, and with it the timer.
    bool await_ready() const { return m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        State* state = m_state.get();
        const auto resume = [state, waiting] {
            // Both signals are queued, so the second may already be waiting when the first is
            // handled; a coroutine must not be resumed twice for one suspension.
            if (state->resumed)
                return;
            state->resumed = true;
            state->timer.stop();
            // Must stay the last step: the coroutine runs on from here and may destroy this waiter
            // with its State, so state must not be touched afterwards.
            waiting.resume();
        };
        // The timer is the context of both: once this waiter is gone, neither can fire.
        QObject::connect(m_reply, &QNetworkReply::finished, &state->timer, resume, Qt::QueuedConnection);
        QObject::connect(&state->timer, &QTimer::timeout, &state->timer, resume, Qt::QueuedConnection);
        state->timer.start(m_deadline);
    }

    // Judged by the reply and not by which signal came first, so a reply that ends just as the
    // deadline passes still counts as answered.
    bool await_resume() const { return m_reply->isFinished(); }

private:
    struct State {
        QTimer timer;
        bool resumed = false;
    };

    QNetworkReply* m_reply;
    std::chrono::milliseconds m_deadline;
    std::unique_ptr<State> m_state;
};

// What send() hands back, for a real answer as well as for a time-out, which it reports as status
// 408 with a body of its own.
struct Answer {
    int status = 0;
    QString reason; // empty when there is none
    QByteArray body;
    Headers headers; // as sent
};

// A dashed UUID (36 characters) and upper-case digits both fail here, and send() then makes a
// fresh id.
bool isRequestId(const QString& id)
{
    if (id.size() != 32)
        return false;
    for (const QChar c : id) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// The parameters are taken by value so that they live in the coroutine's frame across the wait;
// references could outlive the caller's objects. Failures leave as exceptions, to be caught in
// callFromApi().
QCoro::Task<Answer> send(Json body, QString address, std::chrono::milliseconds timeout, HttpUtils::Method method,
    std::optional<QString> givenRequestId)
{
    if (!Env::isLoaded())
        throw CallFailure("the environment is not loaded");
    QNetworkRequest request(checkedUrl(address));
    // A redirect would carry the bearer key elsewhere and hide a 3xx from the status test.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // Kept as a list beside the request, because the answer carries it back for the log of a
    // failed call.
    Headers headers = requestHeaders();
    if (method == HttpUtils::Method::Post) {
        const QString requestId = givenRequestId && isRequestId(*givenRequestId) ? *givenRequestId
                                                                                  : HttpUtils::newRequestId();
        lastRequestIdStore() = requestId;
        headers.append({ "RequestId", requestId.toLatin1() });
    }
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    // One client per request, as the requests are independent. It outlives a time-out: the
    // request runs on and the client goes with its reply when that finally ends.
    auto* manager = new QNetworkAccessManager;
    QNetworkReply* reply = nullptr;
    switch (method) {
    case HttpUtils::Method::Post:
        reply = manager->post(request, json::dump(body));
        break;
    case HttpUtils::Method::Delete:
        reply = manager->deleteResource(request);
        break;
    case HttpUtils::Method::Get:
        reply = manager->get(request);
        break;
    }

    if (!co_await FinishedBefore(reply, timeout)) {
        // The finished signal cannot be missed: the reply was still running when the wait
        // returned, and the event loop does not run between that test and this connection.
        QObject::connect(reply, &QNetworkReply::finished, manager, &QObject::deleteLater);
        co_return Answer { 408, {}, kTimeoutBody.toUtf8(), headers };
    }

    // Deletion is deferred until control is back in the event loop, so the reply can still be read
    // below, and it happens on the throwing path too.
    manager->deleteLater(); // takes the reply with it
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status decides, not reply->error(): Qt reports an error for a 404 as well, yet that
    // answer has a status and a body to return. Without a status no HTTP answer arrived, as with a
    // refused connection.
    if (!status.isValid() || status.toInt() <= 0)
        throw CallFailure(reply->errorString().toStdString());
    co_return Answer { status.toInt(),
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), reply->readAll(), headers };
}

} // namespace

QCoro::Task<HttpResponse> HttpUtils::callFromApi(Json body, QString address, std::optional<int> timeoutSeconds,
    Method method, bool rawBytes, std::optional<QString> requestId)
{
    // Filled by either handler, so that both end in the one log line and 500 answer at the bottom.
    QString failure;
    try {
        lastTimeoutStore() = timeoutSeconds.value_or(kDefaultTimeoutSeconds);
        const auto timeout = timeoutSecond() * lastTimeoutStore();
        // The address is copied because logFailedCall() needs it afterwards; the body and the id
        // are not used again and can be moved.
        const Answer answer = co_await send(std::move(body), address, timeout, method, std::move(requestId));
        if (answer.status < 200 || answer.status > 299)
            logFailedCall(answer.status, answer.reason, answer.body, method, answer.headers, address);
        // Raw bytes skip the UTF-8 check, so a binary body such as an image does not become a 500.
        if (rawBytes)
            co_return HttpResponse::fromBytes(answer.status, answer.body);
        co_return HttpResponse::fromText(answer.status, decodedUtf8(answer.body));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    qCWarning(lcHttp).noquote() << "HTTP call failed:" << failure;
    co_return HttpResponse::fromText(500, QStringLiteral("Error: ") + failure);
}

QCoro::Task<HttpResponse> HttpUtils::getFromApi(QString address, bool rawBytes)
{
    return callFromApi(nullptr, std::move(address), std::nullopt, Method::Get, rawBytes);
}

QCoro::Task<HttpResponse> HttpUtils::postFromApi(
    QString address, Json body, std::optional<int> timeoutSeconds, std::optional<QString> requestId)
{
    return callFromApi(std::move(body), std::move(address), timeoutSeconds, Method::Post, false, std::move(requestId));
}

QString HttpUtils::newRequestId()
{
    // Id128 writes the UUID without braces or dashes, the form that isRequestId() accepts.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QCoro::Task<HttpResponse> HttpUtils::deleteFromApi(QString address)
{
    return callFromApi(nullptr, std::move(address), std::nullopt, Method::Delete);
}

QString HttpUtils::lastRequestId()
{
    return lastRequestIdStore();
}

int HttpUtils::lastTimeoutSeconds()
{
    return lastTimeoutStore();
}

void HttpUtils::setTimeoutSecond(std::chrono::milliseconds length)
{
    timeoutSecond() = length;
}

QString HttpUtils::methodWord(Method method)
{
    // Without a default case the compiler can warn when a new enumerator is not handled; the empty
    // text after the switch serves only values outside the enumeration.
    switch (method) {
    case Method::Get:
        return QStringLiteral("get");
    case Method::Post:
        return QStringLiteral("post");
    case Method::Delete:
        return QStringLiteral("delete");
    }
    return {};
}
