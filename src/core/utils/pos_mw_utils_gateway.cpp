// Payment-gateway and card-terminal endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/url_encoding.h"

namespace {

// The gateway's last status answer, kept for the rest of the run once it names the IPS modes.
std::optional<LumoResult>& cachedIpsStatus()
{
    static std::optional<LumoResult> status;
    return status;
}

// The kept IPS modes, asking the gateway while none were reported.
QCoro::Task<std::optional<IpsTerminalStatusResponse>> ipsModes()
{
    if (!cachedIpsStatus() || !cachedIpsStatus()->ipsStatus)
        cachedIpsStatus() = co_await PosMwUtils::lumoIpsStatus();
    // A copy: QCoro moves from a non-const lvalue given to co_return.
    co_return std::optional<IpsTerminalStatusResponse>(cachedIpsStatus()->ipsStatus);
}

} // namespace

QCoro::Task<LumoResult> PosMwUtils::lumoPayment(std::optional<QString> ipsPokaziData, double amount)
{
    Json body = Json::object();
    body["amount"] = json::number(amount);
    body["ipsPokaziData"] = json::text(ipsPokaziData);
    const HttpResponse response = co_await HttpUtils::postFromApi(address(QStringLiteral("lumo/payment")), std::move(body));
    co_return mw_answer::record<LumoResult>(response);
}

QCoro::Task<LumoResult> PosMwUtils::lumoCancel(QString id)
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("lumo/cancel/") + encodePathSegment(id)));
    co_return mw_answer::record<LumoResult>(response);
}

QCoro::Task<LumoResult> PosMwUtils::lumoIpsStatus()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("lumo/status/ips")));
    co_return mw_answer::record<LumoResult>(response);
}

QCoro::Task<bool> PosMwUtils::isLumoIpsPokaziAllowed()
{
    const std::optional<IpsTerminalStatusResponse> modes = co_await ipsModes();
    co_return !modes || modes->allowIpsPokazi.value_or(true);
}

QCoro::Task<bool> PosMwUtils::isLumoIpsSkenirajAllowed()
{
    const std::optional<IpsTerminalStatusResponse> modes = co_await ipsModes();
    co_return !modes || modes->allowIpsSkeniraj.value_or(true);
}

void PosMwUtils::resetCachedIpsStatus()
{
    cachedIpsStatus().reset();
}

QCoro::Task<bool> PosMwUtils::cancelInvoice()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("eftpos/cancel")));
    co_return response.isSuccess();
}
