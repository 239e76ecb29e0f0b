#pragma once

#include "models/errors/http_response.h"
#include "utils/json.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// The one way to the middleware's HTTP interface. Every call completes with an HttpResponse and
// never throws: a time-out gives status 408 with {"message": "Timeout", "statusCode": 408}, any
// other failure of the call (bad address, refused or broken connection, TLS, no environment, a
// body that is not UTF-8 text) gives status 500 with "Error: " and the failure's text. Only a
// status 200..299 is a success; redirects are not followed (a 3xx is a failure like any other).
//
// Headers come from the environment (Env), read on every call: the serial number "SN" and the
// bearer key "API_KEY" when present, and a fresh "RequestId" on every POST. A failed call writes two
// lines to the log; neither holds the Authorization header nor the request body.
//
// A time-out ends the wait, not the request: the middleware may still carry it out (an invoice may
// be fiscalised after the client stopped waiting); its late answer is dropped.
//
// Repeats are left to the "RequestId". When a connection drops before any answer came, Qt's HTTP
// layer sends the request once more by itself, a POST too; it sends the same headers, so the
// middleware sees the same "RequestId" and answers the repeat with the first one's outcome instead
// of carrying it out twice. This is kept on purpose. For the same reason a caller that repeats a
// POST whose outcome it does not know (the fiscalisation step) passes the first one's id again.
class HttpUtils {
public:
    enum class Method { Get, Post, Delete };

    static constexpr int kDefaultTimeoutSeconds = 60;

    // `address`: the whole address, the middleware base with the path and query appended (values
    // encoded with url_encoding.h). `body` (POST only): sent as its JSON text; null sends "null".
    // `timeoutSeconds`: how long to wait, 60 when absent. `rawBytes`: the body as received rather
    // than decoded as UTF-8.
    // `requestId` (POST only): the id to send, 32 lower-case hexadecimal digits; a fresh one when
    // it is absent or not of that form.
    static QCoro::Task<HttpResponse> callFromApi(Json body, QString address, std::optional<int> timeoutSeconds,
        Method method, bool rawBytes = false, std::optional<QString> requestId = std::nullopt);

    static QCoro::Task<HttpResponse> getFromApi(QString address, bool rawBytes = false);
    static QCoro::Task<HttpResponse> postFromApi(QString address, Json body = nullptr,
        std::optional<int> timeoutSeconds = std::nullopt, std::optional<QString> requestId = std::nullopt);
    static QCoro::Task<HttpResponse> deleteFromApi(QString address);

    // A fresh "RequestId": a version 4 UUID as 32 lower-case hexadecimal digits.
    static QString newRequestId();
    // The "RequestId" of the latest POST, set just before it is sent; empty before the first.
    static QString lastRequestId();
    // The time-out, in seconds, that the latest call waits for (set as it starts); 0 before the first.
    static int lastTimeoutSeconds();

    // How long one second of a time-out lasts. Tests shorten it, so that a 60 s time-out passes
    // in 60 ms; the application never changes it.
    static void setTimeoutSecond(std::chrono::milliseconds length);

    static QString methodWord(Method method); // "get", "post", "delete"
};
