// The scale behind the middleware, an endpoint of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"

QCoro::Task<OrError<Json>> PosMwUtils::getScale()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("scale")));
    if (auto error = http_failure::errorRecordIfFailed(response))
        co_return *error;
    co_return mw_answer::map(response);
}
