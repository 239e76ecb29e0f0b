// The article image cache: one fetch per article and image time stamp, even while the first is
// still running; no image (204) and bad bytes fail the load with the article's uuid; the real
// fetcher asks the middleware for the uuid as one path segment.
#include "services/article_image_cache.h"
#include "support/await_task.h"
#include "support/scripted_http_server.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/pos_mw_utils.h"

#include <QBuffer>
#include <QCoroTask>
#include <QCoroTimer>
#include <QStandardPaths>
#include <QTest>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers after a short wait, as the middleware would, and counts the requests per uuid.
struct SlowFetcher {
    QHash<QString, int>* calls;
    std::optional<QByteArray> answer;

    QCoro::Task<std::optional<QByteArray>> operator()(QString uuid) const
    {
        ++(*calls)[uuid];
        co_await QCoro::sleepFor(30ms);
        co_return answer;
    }
};

// The message of the load's failure, or "" when it succeeded.
QString failureOf(QCoro::Task<QImage>&& task)
{
    try {
        awaitTask(std::move(task));
        return {};
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

class TestImageProvider : public QObject {
    Q_OBJECT

private:
    QHash<QString, int> m_calls;

    ArticleImageCache::Fetcher answering(std::optional<QByteArray> answer)
    {
        return SlowFetcher { &m_calls, std::move(answer) };
    }

private Q_SLOTS:
    void init() { m_calls.clear(); }

    void keyIsUuidAndTimeStamp()
    {
        const ArticleImageProvider key { QStringLiteral("u-1"), QStringLiteral("2024-05-01T10:00:00Z") };
        QCOMPARE(key.toString(), QStringLiteral("ArticleImageProvider(uuid: u-1, modified: 2024-05-01T10:00:00Z)"));
        QCOMPARE(key, (ArticleImageProvider { QStringLiteral("u-1"), QStringLiteral("2024-05-01T10:00:00Z") }));
        QVERIFY(key != (ArticleImageProvider { QStringLiteral("u-1"), QStringLiteral("2024-05-02T10:00:00Z") }));
    }

    void concurrentLoadsShareOneFetch()
    {
        ArticleImageCache cache(answering(pngOf(QSize(4, 3))));
        const ArticleImageProvider key { QStringLiteral("u-1"), QStringLiteral("t1") };

        // Both start before the first answer arrives.
        QCoro::Task<QImage> first = cache.load(key);
        QCoro::Task<QImage> second = cache.load(key);
        QCOMPARE(awaitTask(std::move(first)).size(), QSize(4, 3));
        QCOMPARE(awaitTask(std::move(second)).size(), QSize(4, 3));
        QCOMPARE(m_calls.value(QStringLiteral("u-1")), 1);

        // Kept: answered without a request.
        QVERIFY(cache.cached(key).has_value());
        QCOMPARE(awaitTask(cache.load(key)).size(), QSize(4, 3));
        QCOMPARE(m_calls.value(QStringLiteral("u-1")), 1);

        // A changed image comes with a new time stamp and is fetched again.
        QCOMPARE(awaitTask(cache.load({ QStringLiteral("u-1"), QStringLiteral("t2") })).size(), QSize(4, 3));
        QCOMPARE(m_calls.value(QStringLiteral("u-1")), 2);
    }

    void failedLoads_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no image (204)") << std::optional<QByteArray>() << QStringLiteral("Article image not found for u-9");
        QTest::newRow("not an image") << std::optional<QByteArray>("<html>") << QStringLiteral("Invalid image data for u-9");
    }
    void failedLoads()
    {
        QFETCH(std::optional<QByteArray>, answer);
        QFETCH(QString, message);
        ArticleImageCache cache(answering(answer));
        const ArticleImageProvider key { QStringLiteral("u-9"), QStringLiteral("t1") };

        // A waiter on the running fetch gets the same failure.
        QCoro::Task<QImage> first = cache.load(key);
        QCoro::Task<QImage> second = cache.load(key);
        QCOMPARE(failureOf(std::move(first)), message);
        QCOMPARE(failureOf(std::move(second)), message);
        QCOMPARE(m_calls.value(QStringLiteral("u-9")), 1);

        // A failure is not kept: the next load asks again.
        QVERIFY(!cache.cached(key).has_value());
        QCOMPARE(failureOf(cache.load(key)), message);
        QCOMPARE(m_calls.value(QStringLiteral("u-9")), 2);
    }

    void fetcherFailureIsNoImage()
    {
        ArticleImageCache cache([](QString) -> QCoro::Task<std::optional<QByteArray>> {
            throw std::runtime_error("broken");
            co_return std::nullopt;
        });
        QCOMPARE(failureOf(cache.load({ QStringLiteral("u-3"), QStringLiteral("t") })),
            QStringLiteral("Article image not found for u-3"));
    }

    void middlewareImageByItsUuid()
    {
        QStandardPaths::setTestModeEnabled(true);
        Env::loadText("SN=SIM-TEST\n");
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        const QString base = server.baseUrl();
        PosMwUtils::setApiUrlSource([base] { return base; });
        const QByteArray png = pngOf(QSize(2, 2));
        server.enqueue({ 200, "OK", png, { { "Content-Type", "image/png" } } });
        server.enqueue({ 204, "No Content", {}, {} });

        ArticleImageCache cache; // the middleware's image endpoint
        QCOMPARE(awaitTask(cache.load({ QStringLiteral("u/1"), QStringLiteral("t") })).size(), QSize(2, 2));
        QCOMPARE(failureOf(cache.load({ QStringLiteral("u-2"), QStringLiteral("t") })),
            QStringLiteral("Article image not found for u-2"));
        QCOMPARE(server.requests().size(), qsizetype(2));
        QCOMPARE(server.requests().at(0).target, QByteArray("/articles/u%2F1/image"));
        QCOMPARE(server.requests().at(1).target, QByteArray("/articles/u-2/image"));
    }
};

QTEST_GUILESS_MAIN(TestImageProvider)
#include "test_image_provider.moc"
