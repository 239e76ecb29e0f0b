/*
 * Sends one request per operation to a path built from the collection's name, and turns a failed
 * answer into an exception before anything else is done with it.
 */
#include "utils/collection_sync.h"

#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/pos_mw_utils.h"

namespace collection_sync {

QCoro::Task<void> sendAll(QString collection)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(
        PosMwUtils::address(collection + QStringLiteral("/send-all-to-server")));
    http_failure::throwIfFailed(response);
}

QCoro::Task<qint64> fetchAll(QString collection, bool sync)
{
    QString path = collection + QStringLiteral("/fetch-all-from-server");
    if (sync)
        path += QStringLiteral("?sync=true");
    const HttpResponse response = co_await HttpUtils::postFromApi(PosMwUtils::address(path));
    http_failure::throwIfFailed(response);
    // Read only after the status check, so a refused request is reported as such and not as a
    // missing count.
    co_return json::requireInt(mw_answer::map(response), "count");
}

QCoro::Task<void> deleteAll(QString collection)
{
    const HttpResponse response = co_await HttpUtils::deleteFromApi(PosMwUtils::address(collection));
    http_failure::throwIfFailed(response);
}

} // namespace collection_sync
