/*
 * Turns an HTTP answer outside the success range into the outcome its caller works with: a thrown
 * exception or a returned error record. Each check tests isSuccess() first and leaves a successful
 * answer alone. The two that log share one line format and differ in the exception they throw.
 */
#include "utils/http_failure_styles.h"

#include "models/errors/error_exception.h"
#include "models/errors/http_exception.h"

#include <QLoggingCategory>

#include <stdexcept>

namespace {
Q_LOGGING_CATEGORY(lcHttpFailure, "esir.http")
}

namespace http_failure {

void throwIfFailed(const HttpResponse& response)
{
    if (!response.isSuccess())
        throw ErrorException(ErrorResponse::fromHttpResponse(response));
}

std::optional<ErrorResponse> errorRecordIfFailed(const HttpResponse& response)
{
    if (response.isSuccess())
        return std::nullopt;
    return errorResponseFromJson(response.data);
}

QString statusLogLine(const QString& subject, const HttpResponse& response)
{
    return QStringLiteral("Status:") + subject + QLatin1Char(' ') + QString::number(response.status)
        + QLatin1Char(' ') + response.text();
}

void throwHttpExceptionIfFailed(const HttpResponse& response, const QString& address)
{
    if (response.isSuccess())
        return;
    // Logged before the throw, as nothing after it runs; noquote() keeps Qt from quoting and
    // escaping the text.
    qCWarning(lcHttpFailure).noquote() << statusLogLine(address, response);
    throw HttpException(response);
}

void throwRetryIfFailed(const HttpResponse& response, const QString& subject)
{
    if (response.isSuccess())
        return;
    qCWarning(lcHttpFailure).noquote() << statusLogLine(subject, response);
    throw std::runtime_error(kRetryMessage);
}

} // namespace http_failure
