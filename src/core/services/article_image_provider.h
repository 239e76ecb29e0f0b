#pragma once

#include <QCoroTask>
#include <QHashFunctions>
#include <QImage>
#include <QString>

// An article's picture as the interface asks for it: the article's uuid and its image time stamp.
// It is also the picture's cache key, so one decoded picture is kept per article and time stamp:
// a changed image comes with a new stamp and is fetched again, the same pair never is.
// Made only for articles that have an image time stamp.
struct ArticleImageProvider {
    QString uuid;
    QString modified; // the article's imageLastModified

    // The decoded picture, through the shared ArticleImageCache. Throws std::runtime_error when
    // there is none to show (see ArticleImageCache::load); the avatar then shows the article's
    // initials.
    QCoro::Task<QImage> load() const;

    // "ArticleImageProvider(uuid: <uuid>, modified: <modified>)"
    QString toString() const;

    friend bool operator==(const ArticleImageProvider&, const ArticleImageProvider&) = default;
};

inline size_t qHash(const ArticleImageProvider& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.uuid, key.modified);
}
