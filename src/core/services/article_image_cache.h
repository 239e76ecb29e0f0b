#pragma once

#include "services/article_image_provider.h"

#include <QByteArray>
#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Keeps the decoded pictures of articles by ArticleImageProvider and fetches each one once: every
// request for a key that is being fetched waits for that fetch instead of starting another, and a
// key that has been decoded is answered without a request. Failures are not kept, so a picture
// that could not be fetched is asked for again next time. Up to kMaxCostBytes of decoded pixels
// are kept; the least recently used pictures go first.
class ArticleImageCache : public QObject {
    Q_OBJECT

public:
    // The image bytes of an article; nullopt when it has none (204) or the request failed.
    using Fetcher = std::function<QCoro::Task<std::optional<QByteArray>>(QString uuid)>;

    static constexpr qsizetype kMaxCostBytes = 100 * 1024 * 1024;

    // `fetcher` defaults to PosMwUtils::getArticleImage.
    explicit ArticleImageCache(Fetcher fetcher = {}, QObject* parent = nullptr);
    ~ArticleImageCache() override;

    // The one cache the interface shares.
    static ArticleImageCache& instance();

    // The picture of `key`; throws std::runtime_error ("Article image not found for <uuid>", or
    // "Invalid image data for <uuid>") when there is none to show.
    QCoro::Task<QImage> load(ArticleImageProvider key);

    // The decoded picture when it is kept, without a request.
    std::optional<QImage> cached(const ArticleImageProvider& key) const;

    // Forgets every kept picture; fetches under way still complete.
    void clear();

Q_SIGNALS:
    // A fetch ended, successfully or not; waiters for the same key wake on it.
    void loadFinished();

private:
    struct Outcome;

    // Fetches and decodes one picture; never throws, and touches no member (the cache may be gone
    // when the answer arrives).
    static QCoro::Task<Outcome> fetchImage(Fetcher fetcher, ArticleImageProvider key);

    Fetcher m_fetcher;
    QCache<ArticleImageProvider, QImage> m_images;
    QHash<ArticleImageProvider, std::shared_ptr<Outcome>> m_running;
};
