// Device and diagnostics endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"

#include <optional>

namespace {

// Queries the device for status, data, token, debug information and certificate, and sends print
// and drawer commands. One status answer is kept in a static shared by the whole process:
// hasCamera fills it on success and then answers from it without a request until resetCachedStatus
// empties it. getStatus neither reads nor fills that copy. Depending on the method, a failure
// throws, gives null, false or an error record, or is parsed like any other answer.
std::optional<Json>& cachedStatus()
{
    static std::optional<Json> status;
    return status;
}

bool hasCameraIn(const Json& status)
{
    const auto it = status.find("hasCamera");
    // A missing or null field counts as no camera, so asBool is given only a present value.
    if (it == status.end() || it->is_null())
        return false;
    return json::asBool(*it, QStringLiteral("hasCamera"));
}

} // namespace

QCoro::Task<Json> PosMwUtils::getStatus()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("device/")));
    co_return mw_answer::map(response);
}

QCoro::Task<bool> PosMwUtils::hasCamera()
{
    if (const auto& status = cachedStatus())
        co_return hasCameraIn(*status);
    // As getStatus, but only a success is kept: a failure answer says nothing about the device
    // and must not hide the camera for the rest of the run.
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("device/")));
    const Json status = mw_answer::map(response);
    // The cache is checked again because another call may have filled it while this one was
    // suspended; the first stored answer stays.
    if (response.isSuccess() && !cachedStatus())
        cachedStatus() = status;
    // Uses this call's own answer, so a failure without the field gives false now and the next
    // call asks again.
    co_return hasCameraIn(status);
}

void PosMwUtils::resetCachedStatus()
{
    cachedStatus().reset();
}

QCoro::Task<Json> PosMwUtils::getDevice()
{
    // Unlike the status address, this one has no trailing slash.
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("device")));
    // The log line reads "Status:<base>device  <status> <body>".
    http_failure::throwRetryIfFailed(response, apiUrl() + QStringLiteral("device "));
    co_return mw_answer::map(response);
}

QCoro::Task<std::optional<DeviceData>> PosMwUtils::getDeviceData()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("device/data")));
    // Stricter than a general success check: a 204, for example, gives null.
    if (response.status != 200)
        co_return std::nullopt;
    co_return mw_answer::record<DeviceData>(response);
}

QCoro::Task<AuthData> PosMwUtils::getDeviceToken(bool forceFetch)
{
    // When no forced fetch is wanted, the parameter is left out rather than sent as false.
    const QString url = address(forceFetch ? QStringLiteral("device/token?forceFetch=true") : QStringLiteral("device/token"));
    const HttpResponse response = co_await HttpUtils::getFromApi(url);
    http_failure::throwHttpExceptionIfFailed(response, url);
    co_return mw_answer::record<AuthData>(response);
}

QCoro::Task<bool> PosMwUtils::getOpenDrawer()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("device/drawer/open")));
    co_return response.isSuccess();
}

QCoro::Task<bool> PosMwUtils::printImage(QString imagePngBase64)
{
    Json body = Json::object();
    body["imagePngBase64"] = imagePngBase64;
    const HttpResponse response = co_await HttpUtils::postFromApi(address(QStringLiteral("device/print")), std::move(body));
    http_failure::throwIfFailed(response);
    // A failure has already thrown, so false is never returned.
    co_return true;
}

QCoro::Task<Json> PosMwUtils::getDebugInfo()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("debug/info")));
    http_failure::throwRetryIfFailed(response, apiUrl() + QStringLiteral("debug/info "));
    co_return mw_answer::map(response);
}

QCoro::Task<OrError<Json>> PosMwUtils::getCertificate()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("certificate")));
    if (auto error = http_failure::errorRecordIfFailed(response))
        co_return *error;
    co_return mw_answer::map(response);
}
