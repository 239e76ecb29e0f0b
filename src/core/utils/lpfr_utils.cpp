/*
 * Sends requests to the LPFR service and turns the answers into records. Each path is appended to
 * one base address, which is fetched on first use and shared by the calls until resetApiUrl clears
 * it. The calls treat failure differently: getStatus throws, getInternalStatus gives none,
 * verifyPin builds an answer of its own and getAttention gives false.
 */
#include "utils/lpfr_utils.h"

#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/pos_mw_utils.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcLpfr, "esir.lpfr")

QString& keptApiUrl()
{
    static QString url;
    return url;
}

QString address(const char* path)
{
    return LpfrUtils::apiUrl() + QLatin1String(path);
}

} // namespace

QString LpfrUtils::apiUrl()
{
    // Kept once known; an address not set yet is not kept, or every later call would fail.
    QString& url = keptApiUrl();
    if (url.isEmpty())
        url = PosMwUtils::apiUrl();
    return url;
}

void LpfrUtils::resetApiUrl()
{
    // Needed after the configured address changes, since apiUrl otherwise goes on returning the
    // kept one.
    keptApiUrl().clear();
}

QCoro::Task<Status> LpfrUtils::getStatus()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address("status"));
    http_failure::throwIfFailed(response);
    co_return mw_answer::record<Status>(response);
}

QCoro::Task<std::optional<InternalStatus>> LpfrUtils::getInternalStatus()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address("status/internal"));
    if (!response.isSuccess())
        co_return std::nullopt;
    try {
        // Only a FormatException is turned into none; another kind of exception still reaches the
        // caller.
        co_return mw_answer::record<InternalStatus>(response);
    } catch (const FormatException& e) {
        qCWarning(lcLpfr).noquote() << "The internal status cannot be read:" << e.message();
    }
    co_return std::nullopt;
}

QCoro::Task<VerifyPinResponse> LpfrUtils::verifyPin(QString pin)
{
    Json body = Json::object();
    body["pin"] = pin;
    const HttpResponse response = co_await HttpUtils::postFromApi(address("pin/internal"), std::move(body));
    if (response.status == 200)
        co_return mw_answer::record<VerifyPinResponse>(response);
    // With any status but 200 the body is not read; the HTTP status, such as "500", goes into
    // secureElementStatusCode beside the fixed no-answer code.
    VerifyPinResponse local;
    local.statusCode = QString::fromLatin1(kNoAnswerCode);
    local.secureElementStatusCode = QString::number(response.status);
    co_return local;
}

QCoro::Task<bool> LpfrUtils::getAttention()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address("attention"));
    co_return response.status == 200;
}
