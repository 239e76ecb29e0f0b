#pragma once

#include "models/api_request/search_request.h"
#include "models/catalogue/article.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Finding articles by one property through the middleware's article search: what typed entry and
// the barcode scanner use. The article record itself stays free of HTTP.
//
// The search asks with the pattern operator "~", which may also return near matches (an article
// whose barcode merely contains the scanned one). The single-article look-ups therefore take the
// hit that equals the value exactly, and only when there is none the first hit, so that a scan
// never sells a different article than the one scanned when the right one is in the answer.
//
// Every look-up throws ErrorException when the middleware refuses the search; nothing is retried.
class ArticleLookup {
public:
    // The articles the middleware returns for `property` "~" `value`, in its order.
    static QCoro::Task<QList<Article>> getByProperty(QString property, QString value);

    // The article with the barcode `gtin`; nullopt when the search finds none.
    static QCoro::Task<std::optional<Article>> getByGtin(QString gtin);
    // The article with the number `articleId`; nullopt when the search finds none.
    static QCoro::Task<std::optional<Article>> getByArticleId(qint64 articleId);

    // The search that getByProperty sends: an "AND" filter with the one condition, no order, no
    // limit.
    static SearchRequest searchFor(const QString& property, const QString& value);

    // The hit whose barcode equals `gtin`, else the first hit, else nullopt.
    static std::optional<Article> bestGtinMatch(const QList<Article>& hits, const QString& gtin);
    // The hit whose number equals `articleId`, else the first hit, else nullopt.
    static std::optional<Article> bestArticleIdMatch(const QList<Article>& hits, qint64 articleId);
};
