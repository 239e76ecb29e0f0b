// Article category endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/collection_sync.h"
#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/record_address.h"

namespace {

// Reads, stores and deletes article categories under the one base path held here. Adding and
// updating share postCategory and differ only in the path, while whole-collection transfers are
// handed to collection_sync. A failed read or write throws, but a failed single delete comes back
// as false.
const QString kCategories = QStringLiteral("articles/categories");

QCoro::Task<Category> postCategory(QString path, Category category)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(PosMwUtils::address(path), category.toJson());
    http_failure::throwIfFailed(response);
    co_return mw_answer::record<Category>(response);
}

} // namespace

QCoro::Task<QList<Category>> PosMwUtils::getCategories()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(kCategories));
    http_failure::throwIfFailed(response);
    co_return json::readList<Category>(mw_answer::value(response), &Category::fromJson);
}

QCoro::Task<Category> PosMwUtils::addCategory(Category category)
{
    // The helper's task is returned without awaiting it, which works because postCategory takes
    // both arguments by value and so owns them.
    return postCategory(kCategories, std::move(category));
}

QCoro::Task<Category> PosMwUtils::updateCategory(Category category)
{
    if (!record_address::hasKey(category.uuid))
        record_address::throwMissingKey();
    // Built before the move on the next line, since it reads the uuid out of the same category.
    const QString path = record_address::path(kCategories, *category.uuid);
    co_return co_await postCategory(path, std::move(category));
}

QCoro::Task<bool> PosMwUtils::deleteCategory(QString uuid)
{
    if (!record_address::hasKey(uuid))
        co_return false;
    const HttpResponse response = co_await HttpUtils::deleteFromApi(address(record_address::path(kCategories, uuid)));
    co_return response.isSuccess();
}

QCoro::Task<void> PosMwUtils::sendAllCategoriesToServer()
{
    return collection_sync::sendAll(kCategories);
}

QCoro::Task<qint64> PosMwUtils::fetchAllCategories(bool sync)
{
    return collection_sync::fetchAll(kCategories, sync);
}

QCoro::Task<bool> PosMwUtils::deleteAllCategories()
{
    co_await collection_sync::deleteAll(kCategories);
    // No path returns false, so a failure in deleteAll can show only as an exception.
    co_return true;
}
