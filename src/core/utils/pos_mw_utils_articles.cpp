// Article endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/collection_sync.h"
#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/record_address.h"

namespace {

// Serves both as the root of the article paths and as the collection name given to
// collection_sync.
const QString kArticles = QStringLiteral("articles");

QString articlePath(const QString& uuid)
{
    return record_address::path(kArticles, uuid);
}

QString imagePath(const QString& uuid)
{
    return articlePath(uuid) + QStringLiteral("/image");
}

} // namespace

// Parameters are taken by value here and below because a coroutine may outlive the caller's
// arguments once it suspends; its frame keeps its own copies.
QCoro::Task<QList<Article>> PosMwUtils::searchArticles(SearchRequest request)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(QStringLiteral("articles/search")), request.toJson());
    // Must come before decoding, or a failure answer's error record would be read as an article
    // list.
    http_failure::throwIfFailed(response);
    co_return json::readList<Article>(mw_answer::value(response), &Article::fromJson);
}

QCoro::Task<std::optional<Article>> PosMwUtils::getArticleByUuid(QString uuid)
{
    // A missing uuid gives the same nullopt as a failed request, so callers cannot tell the two
    // apart.
    if (!record_address::hasKey(uuid))
        co_return std::nullopt;
    const HttpResponse response = co_await HttpUtils::getFromApi(address(articlePath(uuid)));
    if (!response.isSuccess())
        co_return std::nullopt;
    // A successful answer with an unreadable body still throws FormatException, so nullopt does
    // not cover every failure.
    co_return mw_answer::record<Article>(response);
}

QCoro::Task<QString> PosMwUtils::getNextArticleId()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("articles/nextId")));
    // An empty text therefore stands for failure, while a successful body is passed on without
    // checking that it is a number.
    if (!response.isSuccess())
        co_return QString();
    co_return response.text();
}

QCoro::Task<Article> PosMwUtils::addArticle(Article article, bool update, QStringList items)
{
    QString path = kArticles;
    if (update) {
        // Only an update needs the uuid; when creating, the path stays "articles" and article.uuid
        // is not looked at.
        if (!record_address::hasKey(article.uuid))
            record_address::throwMissingKey();
        path = articlePath(article.uuid);
    }
    // The items go into the address, while the body is the article's whole JSON form in both
    // cases.
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(record_address::withProperties(path, items)), article.toJson());
    http_failure::throwIfFailed(response);
    co_return mw_answer::record<Article>(response);
}

QCoro::Task<void> PosMwUtils::deleteArticle(Article article)
{
    // Refused before any request is made; the exception is held by the task and reaches the caller
    // on co_await.
    if (!record_address::hasKey(article.uuid))
        record_address::throwMissingKey();
    const HttpResponse response = co_await HttpUtils::deleteFromApi(address(articlePath(article.uuid)));
    http_failure::throwIfFailed(response);
}

// A missing uuid, a failed request and an article without an image all end as nullopt; only other
// successful answers yield bytes.
QCoro::Task<std::optional<QByteArray>> PosMwUtils::getArticleImage(QString uuid)
{
    if (!record_address::hasKey(uuid))
        co_return std::nullopt;
    const HttpResponse response = co_await HttpUtils::getFromApi(address(imagePath(uuid)), true);
    // 204: the article has no image, which is no failure but reads the same.
    if (!response.isSuccess() || response.status == 204)
        co_return std::nullopt;
    co_return response.data;
}

QCoro::Task<bool> PosMwUtils::uploadArticleImage(QString uuid, QString imageBase64)
{
    if (!record_address::hasKey(uuid))
        record_address::throwMissingKey();
    Json body = Json::object();
    body["imageBase64"] = imageBase64;
    const HttpResponse response = co_await HttpUtils::postFromApi(address(imagePath(uuid)), std::move(body));
    http_failure::throwIfFailed(response);
    // Failures leave by exception, so the result is never false.
    co_return true;
}

QCoro::Task<bool> PosMwUtils::deleteArticleImage(QString uuid)
{
    if (!record_address::hasKey(uuid))
        record_address::throwMissingKey();
    const HttpResponse response = co_await HttpUtils::deleteFromApi(address(imagePath(uuid)));
    http_failure::throwIfFailed(response);
    co_return true;
}

QCoro::Task<void> PosMwUtils::sendAllToServer()
{
    // Not a coroutine itself: it hands on the task of collection_sync, whose exceptions reach
    // whoever awaits it.
    return collection_sync::sendAll(kArticles);
}

QCoro::Task<qint64> PosMwUtils::fetchAllArticles(bool sync)
{
    return collection_sync::fetchAll(kArticles, sync);
}

QCoro::Task<bool> PosMwUtils::deleteAllArticles()
{
    // Awaited here, unlike the two calls above, because the void result has to become true, which
    // is reached only if nothing was thrown.
    co_await collection_sync::deleteAll(kArticles);
    co_return true;
}
