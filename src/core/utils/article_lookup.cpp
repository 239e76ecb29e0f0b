/*
 * Turns a property and a value into a middleware search and picks one article from the answer. The
 * two single-article look-ups go through getByProperty, then hand the hits to their own match
 * function, which needs no middleware.
 */
#include "utils/article_lookup.h"

#include "utils/pos_mw_utils.h"

#include <algorithm>

namespace {

template <class Equal>
std::optional<Article> exactOrFirst(const QList<Article>& hits, Equal equal)
{
    // Tested first because constFirst() below needs a non-empty list.
    if (hits.isEmpty())
        return std::nullopt;
    const auto exact = std::find_if(hits.cbegin(), hits.cend(), equal);
    return exact != hits.cend() ? *exact : hits.constFirst();
}

} // namespace

SearchRequest ArticleLookup::searchFor(const QString& property, const QString& value)
{
    Filter filter;
    filter.type = QStringLiteral("AND");
    filter.conditions = { Condition { property, QStringLiteral("~"), value } };
    SearchRequest request;
    request.filter = std::move(filter);
    return request;
}

QCoro::Task<QList<Article>> ArticleLookup::getByProperty(QString property, QString value)
{
    co_return co_await PosMwUtils::searchArticles(searchFor(property, value));
}

QCoro::Task<std::optional<Article>> ArticleLookup::getByGtin(QString gtin)
{
    // `gtin` is a by-value parameter, so it lives in the coroutine's frame and can still be read
    // after the wait.
    const QList<Article> hits = co_await getByProperty(QStringLiteral("gtin"), gtin);
    co_return bestGtinMatch(hits, gtin);
}

QCoro::Task<std::optional<Article>> ArticleLookup::getByArticleId(qint64 articleId)
{
    // The number is searched as text but compared as a number afterwards: for 12, a hit numbered
    // 112 loses to one numbered 12, wherever it stands in the list.
    const QList<Article> hits = co_await getByProperty(QStringLiteral("articleId"), QString::number(articleId));
    co_return bestArticleIdMatch(hits, articleId);
}

std::optional<Article> ArticleLookup::bestGtinMatch(const QList<Article>& hits, const QString& gtin)
{
    return exactOrFirst(hits, [&](const Article& a) { return a.gtin == gtin; });
}

std::optional<Article> ArticleLookup::bestArticleIdMatch(const QList<Article>& hits, qint64 articleId)
{
    return exactOrFirst(hits, [&](const Article& a) { return a.articleId == articleId; });
}
