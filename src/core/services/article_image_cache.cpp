/*
 * Answers requests for article pictures from decoded images in memory and fetches the others,
 * joining simultaneous loads of one key into one request. A load looks among the kept images
 * first, then for a fetch under way, and starts its own only when both fail. Loads of the same key
 * share one Outcome, which is filled before loadFinished wakes those waiting on it.
 */
#include "services/article_image_cache.h"

#include "utils/pos_mw_utils.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>

#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(lcImages, "esir.images")

} // namespace

// What one fetch gave: the picture, or the message of the load's failure.
struct ArticleImageCache::Outcome {
    bool done = false;
    QImage image;
    QString error;
};

ArticleImageCache::ArticleImageCache(Fetcher fetcher, QObject* parent)
    : QObject(parent)
    , m_fetcher(fetcher ? std::move(fetcher) : Fetcher([](QString uuid) { return PosMwUtils::getArticleImage(std::move(uuid)); }))
    , m_images(kMaxCostBytes)
{
}

ArticleImageCache::~ArticleImageCache() = default;

ArticleImageCache& ArticleImageCache::instance()
{
    static ArticleImageCache* cache = new ArticleImageCache; // lives for the whole run
    return *cache;
}

QCoro::Task<QImage> ArticleImageCache::load(ArticleImageProvider key)
{
    if (const QImage* image = m_images.object(key))
        co_return *image;

    // Holding the shared pointer keeps the result readable after its entry has left m_running.
    std::shared_ptr<Outcome> outcome = m_running.value(key);
    if (outcome) {
        // Another load is fetching this key: wait for its answer rather than ask again.
        while (!outcome->done)
            co_await qCoro(this, &ArticleImageCache::loadFinished);
    } else {
        outcome = std::make_shared<Outcome>();
        // Registered before the first suspension, so a load of the same key that arrives meanwhile
        // finds it.
        m_running.insert(key, outcome);
        // Turns null if the cache is destroyed during the fetch; the members are then left alone.
        const QPointer<ArticleImageCache> self(this);
        *outcome = co_await fetchImage(m_fetcher, key);
        outcome->done = true;
        if (self) {
            // Done after a failure too, so that the next load starts a new fetch.
            m_running.remove(key);
            // An image of 4,000,000 bytes costs that much, so 26 of them fit in 104,857,600.
            // QCache owns the copy and drops one that alone exceeds the limit.
            if (!outcome->image.isNull())
                m_images.insert(key, new QImage(outcome->image), qMax<qsizetype>(1, outcome->image.sizeInBytes()));
            // The signal names no key: waiters for other keys wake too and check their own outcome
            // again.
            Q_EMIT loadFinished();
        }
    }
    if (outcome->image.isNull())
        throw std::runtime_error(outcome->error.toStdString());
    // A copy: QCoro moves from a non-const lvalue given to co_return, and waiters share it.
    co_return QImage(outcome->image);
}

QCoro::Task<ArticleImageCache::Outcome> ArticleImageCache::fetchImage(Fetcher fetcher, ArticleImageProvider key)
{
    Outcome outcome;
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await fetcher(key.uuid);
    } catch (const std::exception& e) {
        qCWarning(lcImages).noquote() << "Image provider:" << key.toString() << e.what();
    }
    // Also the way on after an exception, which leaves bytes empty.
    if (!bytes) {
        outcome.error = QStringLiteral("Article image not found for ") + key.uuid;
    } else if (!outcome.image.loadFromData(*bytes)) {
        outcome.error = QStringLiteral("Invalid image data for ") + key.uuid;
    }
    if (!outcome.error.isEmpty())
        qCInfo(lcImages).noquote() << "Image provider:" << key.toString() << "-" << outcome.error;
    co_return outcome;
}

std::optional<QImage> ArticleImageCache::cached(const ArticleImageProvider& key) const
{
    if (const QImage* image = m_images.object(key))
        return *image;
    return std::nullopt;
}

void ArticleImageCache::clear()
{
    m_images.clear();
}
