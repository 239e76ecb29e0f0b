/*
 * Passes a picture's load to the shared cache, with itself as key, and formats that key for logs.
 */
#include "services/article_image_provider.h"

#include "services/article_image_cache.h"

QCoro::Task<QImage> ArticleImageProvider::load() const
{
    return ArticleImageCache::instance().load(*this);
}

QString ArticleImageProvider::toString() const
{
    return QStringLiteral("ArticleImageProvider(uuid: %1, modified: %2)").arg(uuid, modified);
}
