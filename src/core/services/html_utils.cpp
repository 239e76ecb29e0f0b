/*
 * Checks that the middleware will hand out a device token, and turns the outcome into a
 * LoginResult. The login retries the request with a pause between attempts; when they fail, the
 * exception is converted to a reason and a message key, with a warning logged on the way. The
 * caller can then ask the result for its translated message.
 */
#include "services/html_utils.h"

#include "models/errors/error_response.h"
#include "models/errors/http_exception.h"
#include "services/translator.h"
#include "utils/pos_mw_utils.h"
#include "utils/retry.h"

#include <QLoggingCategory>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcCloudLogin, "esir.cloud")

// The same keys as the start-up's device registration errors: the cause is the same.
QString messageKeyFor(int status)
{
    switch (status) {
    case 401:
    case 403:
        return QStringLiteral("deviceRegisteredErrorAuthFailed");
    case 409:
        return QStringLiteral("deviceRegisteredErrorConflict");
    default:
        return QStringLiteral("deviceRegisteredErrorOther");
    }
}

HtmlUtils::LoginResult refused(int status, QString reason)
{
    qCWarning(lcCloudLogin).noquote() << "Cloud login failed:" << reason;
    return { false, std::move(reason), messageKeyFor(status) };
}

} // namespace

QString HtmlUtils::LoginResult::message() const
{
    if (accepted)
        return {};
    return translate(messageKey, { { QStringLiteral("p"), reason } });
}

HtmlUtils& HtmlUtils::instance()
{
    static HtmlUtils utils;
    return utils;
}

QCoro::Task<HtmlUtils::LoginResult> HtmlUtils::login()
{
    try {
        // The token itself is not kept: completing without an exception is what counts as
        // accepted.
        co_await retry(kAttempts, [] { return PosMwUtils::getDeviceToken(); }, m_pause);
    } catch (const HttpException& e) {
        const HttpResponse& response = e.response();
        co_return refused(response.status,
            QStringLiteral("%1 (HTTP %2)").arg(ErrorResponse::fromHttpResponse(response).message).arg(response.status));
    } catch (const std::exception& e) {
        // No HTTP answer exists here, so status 0 selects the general key.
        co_return refused(0, QString::fromUtf8(e.what()));
    }
    qCInfo(lcCloudLogin) << "Cloud login accepted";
    co_return LoginResult { true, {}, {} };
}
