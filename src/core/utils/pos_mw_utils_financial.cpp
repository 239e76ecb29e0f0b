// Order and report endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/url_encoding.h"

#include <QLoggingCategory>

namespace {

// Sends orders, report requests and cash movements to the middleware. Deposits and withdrawals
// share postSucceeds, which reduces the answer to success or failure and drops its body. A failed
// order gives null and a failed report throws, while getSummary returns the parsed body without
// looking at the status.
Q_LOGGING_CATEGORY(lcFinancial, "esir.mw")

QCoro::Task<bool> postSucceeds(QString path, Json body)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(PosMwUtils::address(path), std::move(body));
    co_return response.isSuccess();
}

} // namespace

QCoro::Task<std::optional<OrderResponse>> PosMwUtils::printOrder(OrderRequest request)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(address(QStringLiteral("orders")), request.toJson());
    if (!response.isSuccess())
        co_return std::nullopt;
    co_return mw_answer::record<OrderResponse>(response);
}

QCoro::Task<Json> PosMwUtils::getReport(QString report, Json options)
{
    // The report name is encoded as one path segment, and the options form the whole body.
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(QStringLiteral("financial/report/") + encodePathSegment(report)), std::move(options));
    http_failure::throwIfFailed(response);
    co_return mw_answer::map(response);
}

QCoro::Task<Json> PosMwUtils::getSummary()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("financial/summary")));
    co_return mw_answer::map(response);
}

QCoro::Task<bool> PosMwUtils::deleteSummary(bool resetCash)
{
    // The parameter is added only for a cash reset; otherwise it is left out, not sent as false.
    const QString url = address(resetCash ? QStringLiteral("financial/summary?resetCash=true")
                                          : QStringLiteral("financial/summary"));
    // Logged before the request, so the attempt is on record even if the call fails.
    qCInfo(lcFinancial).noquote() << url;
    const HttpResponse response = co_await HttpUtils::deleteFromApi(url);
    co_return response.isSuccess();
}

QCoro::Task<bool> PosMwUtils::postDeposit(Json map)
{
    // The task is passed on unawaited; postSucceeds holds the path and body by value.
    return postSucceeds(QStringLiteral("financial/deposit"), std::move(map));
}

QCoro::Task<bool> PosMwUtils::postWithdraw(Json map)
{
    return postSucceeds(QStringLiteral("financial/withdraw"), std::move(map));
}
