// Articles, their images and categories against the simulator: addresses, bodies, results and the
// failure style of each, and the whole-collection operations shared with the clients.
#include "catalogue_fixture.h"

#include "models/errors/error_exception.h"

using namespace catalogue_test;

namespace {

// A PNG signature and a few bytes: the simulator keeps what it gets.
const QByteArray kImage = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("\x00\x01\xfe\xff pixels", 11);

// Leaves the uuid and the article number unset, so that a test can check that both come back from
// the creation. A test that needs a particular number sets articleId on the result.
Article newArticle(const QString& name, double price)
{
    Article article;
    article.name = name;
    article.price = price;
    article.taxGroups = { QStringLiteral("Ђ") };
    article.gtin = QStringLiteral("8600000000017");
    article.uom = QStringLiteral("ком");
    return article;
}

} // namespace

// One simulator serves all the tests here. Most tests follow the same path: call PosMwUtils
// through await(), check the returned value, then read the simulator's journal to see which
// address, query and body went out. Refusals are armed with failNext() just before the call that
// should meet them.
class TestEndpointsCatalogueArticles : public QObject {
    Q_OBJECT

private:
    // Started once in initTestCase() and kept for the whole run; tests share it, so what one
    // stores or journals would be seen by the next if init() did not reset it.
    SimClientFixture m_sim;

    // The message of the ErrorException that `run` throws; "no exception" when it throws none.
    template <class F>
    static QString errorOf(F run)
    {
        // Just ErrorException is turned into text. An exception of another type leaves this helper
        // and fails the test, instead of being compared as a message.
        try {
            // The callable has to wait for its task with await(), which rethrows what the task
            // threw; a task that is merely created would not deliver its exception here.
            run();
        } catch (const ErrorException& e) {
            return e.toString();
        }
        // Differs from the messages the tests expect, so a call that wrongly succeeds shows up as
        // an ordinary QCOMPARE mismatch.
        return QStringLiteral("no exception");
    }

private Q_SLOTS:
    // Qt Test runs this once before the other slots. When it fails the test functions are skipped,
    // so they can rely on a running simulator.
    void initTestCase()
    {
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
    }
    // Runs before each test function and also before each data row, so the rows of
    // collectionOperations() do not see each other's deletions.
    void init() { m_sim.reset(); }

    // ---- Articles ------------------------------------------------------------------------------

    void searchSendsTheRequestAndReadsTheArticles()
    {
        SearchRequest request;
        // The value is written in lower case while the expected names begin with a capital letter,
        // so the match has to ignore case as well as the text around the word.
        request.filter = Filter { QStringLiteral("AND"), { Condition { QStringLiteral("name"), QStringLiteral("~"), QStringLiteral("%хлеб%") } } };
        request.order = QList<Order> { Order { QStringLiteral("name"), QStringLiteral("+") } };
        request.limit = 10;
        const QList<Article> found = await(PosMwUtils::searchArticles(request));
        QStringList names;
        for (const Article& article : found)
            names.append(article.name);
        // Comparing the whole list checks the number of hits, their names and the requested order
        // by name in one step.
        QCOMPARE(names, (QStringList { QStringLiteral("Хлеб бели 500 г"), QStringLiteral("Хлеб ражени 400 г") }));
        mwsim::JournalEntry sent;
        // Puts the single request to this address into `sent`. It has to come before the second
        // search below, which goes to the same address and would make two.
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("articles/search"), sent);
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(bodyOf(sent), request.toJson());

        // Arms one canned refusal for the next request to this address. The "message" of its body
        // is what the caller later gets from toString().
        m_sim.failNext(QStringLiteral("articles/search"), 400, Json { { "message", "Unknown property" } });
        try {
            await(PosMwUtils::searchArticles(request));
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("Unknown property"));
        }
    }

    // Follows one article through its life. The uuid returned by the creation addresses every
    // later step, and addArticle() serves both creation and change: its second argument, true,
    // turns it into an update of the record with that uuid.
    void articleIsCreatedReadChangedAndDeleted()
    {
        const Article created = await(PosMwUtils::addArticle(newArticle(QStringLiteral("Сок од јабуке 1 л"), 189.99)));
        QVERIFY(!created.uuid.isEmpty());
        QVERIFY(created.articleId.has_value());
        QCOMPARE(m_sim.journal(QStringLiteral("articles")).constFirst().query, QString());

        const std::optional<Article> read = await(PosMwUtils::getArticleByUuid(created.uuid));
        QVERIFY(read.has_value());
        QCOMPARE(read->name, QStringLiteral("Сок од јабуке 1 л"));

        // The read above went to the same address as the update that follows, articles/ plus the
        // uuid, so without clearing there would be two entries where one is expected.
        m_sim.clearJournal();
        // A partial change: only the price is taken, the rest stays as stored.
        Article change = *read;
        change.price = 199.99;
        // Differs from the stored name on purpose: getting the old name back below shows that the
        // property list, not the changed object, decides what is stored.
        change.name = QStringLiteral("ignored");
        const Article changed = await(PosMwUtils::addArticle(change, true, { QStringLiteral("price") }));
        QCOMPARE(changed.price, 199.99);
        QCOMPARE(changed.name, QStringLiteral("Сок од јабуке 1 л"));
        mwsim::JournalEntry update;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("articles/") + created.uuid, update);
        QCOMPARE(update.query, QStringLiteral("properties=price"));

        // A whole update without a property list sends no query.
        m_sim.clearJournal();
        change.name = QStringLiteral("Сок од јабуке 1,5 л");
        QCOMPARE(await(PosMwUtils::addArticle(change, true)).name, QStringLiteral("Сок од јабуке 1,5 л"));
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("articles/") + created.uuid, update);
        QCOMPARE(update.query, QString());

        await(PosMwUtils::deleteArticle(changed));
        QCOMPARE(m_sim.journal(QStringLiteral("articles/") + created.uuid).constLast().method, QStringLiteral("DELETE"));
        QCOMPARE(await(PosMwUtils::getArticleByUuid(created.uuid)).has_value(), false); // 404: null
        // The two calls treat a missing article differently: reading it gives null, while deleting
        // it throws with the message of the refusal.
        QCOMPARE(errorOf([&] { await(PosMwUtils::deleteArticle(changed)); }), QStringLiteral("Article not found"));
        // A taken article number is refused, and the refusal reaches the caller.
        Article clash = newArticle(QStringLiteral("Друго"), 1);
        // Relies on the simulator's starting data, in which number 1 already belongs to an
        // article.
        clash.articleId = 1;
        QCOMPARE(errorOf([&] { await(PosMwUtils::addArticle(clash)); }), QStringLiteral("The article number is taken"));
    }

    void nextArticleIdIsTheBodyText()
    {
        const QString next = await(PosMwUtils::getNextArticleId());
        bool ok = false;
        // toLongLong() runs before `ok` is read, because && evaluates its left side first. Text
        // that is no number gives 0 and fails the first half already.
        QVERIFY(next.toLongLong(&ok) > 1 && ok);
        m_sim.failNext(QStringLiteral("articles/nextId"), 500, Json { { "message", "down" } });
        // A failure is an empty string and not an exception, so a caller has to test for empty
        // text before using the number.
        QCOMPARE(await(PosMwUtils::getNextArticleId()), QString());
    }

    void imageIsUploadedReadAndDeleted()
    {
        const Article article = await(PosMwUtils::addArticle(newArticle(QStringLiteral("Торта"), 2500)));
        // No image yet: 204, which reads as no image.
        QCOMPARE(await(PosMwUtils::getArticleImage(article.uuid)), std::optional<QByteArray>());
        QCOMPARE(m_sim.journal(QStringLiteral("articles/") + article.uuid + QStringLiteral("/image")).constLast().method,
            QStringLiteral("GET"));

        // The upload takes Base64 text, while the read below hands back raw bytes, so the two
        // calls are not symmetrical for a caller who wants to copy an image.
        QCOMPARE(await(PosMwUtils::uploadArticleImage(article.uuid, QString::fromLatin1(kImage.toBase64()))), true);
        const QString imagePath = QStringLiteral("articles/") + article.uuid + QStringLiteral("/image");
        QCOMPARE(bodyOf(m_sim.journal(imagePath).constLast()), (Json { { "imageBase64", kImage.toBase64().toStdString() } }));
        // The image contains a zero byte and bytes above 0x7f, so equality shows that nothing on
        // the way cut it short or treated it as text.
        QCOMPARE(await(PosMwUtils::getArticleImage(article.uuid)), std::optional<QByteArray>(kImage));

        m_sim.failNext(imagePath, 500, Json { { "message", "disk" } });
        // The image is still stored at this point. A failed read and a missing image give the same
        // null, so the result alone does not tell a caller which it was.
        QCOMPARE(await(PosMwUtils::getArticleImage(article.uuid)), std::optional<QByteArray>());

        QCOMPARE(await(PosMwUtils::deleteArticleImage(article.uuid)), true);
        QCOMPARE(await(PosMwUtils::getArticleImage(article.uuid)), std::optional<QByteArray>());

        QCOMPARE(errorOf([&] { await(PosMwUtils::uploadArticleImage(article.uuid, QStringLiteral("not base64!"))); }),
            QStringLiteral("imageBase64 must be Base64"));
        // The last two arguments narrow the failure to one request and to the DELETE method, since
        // uploads and reads use this address too.
        m_sim.failNext(imagePath, 500, Json { { "message", "disk" } }, 1, QStringLiteral("DELETE"));
        QCOMPARE(errorOf([&] { await(PosMwUtils::deleteArticleImage(article.uuid)); }), QStringLiteral("disk"));
    }

    // ---- Categories ----------------------------------------------------------------------------

    void categoriesAreListedAddedChangedAndDeleted()
    {
        const QList<Category> before = await(PosMwUtils::getCategories());
        QVERIFY(!before.isEmpty());

        Category fresh;
        fresh.categoryName = QStringLiteral("Смрзнуто");
        fresh.color = QStringLiteral("a0c4ff");
        const Category added = await(PosMwUtils::addCategory(fresh));
        QVERIFY(added.uuid.has_value());
        // constLast() is the POST only as long as no other request to this address comes between;
        // the later getCategories() calls go there as well.
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("articles/categories")).constLast()), fresh.toJson());

        Category renamed = added;
        renamed.categoryName = QStringLiteral("Замрзнуто");
        QCOMPARE(await(PosMwUtils::updateCategory(renamed)).categoryName, renamed.categoryName);
        QCOMPARE(m_sim.journal(QStringLiteral("articles/categories/") + *added.uuid).size(), qsizetype(1));
        // One more than before, not two: the renaming replaced the stored category and did not add
        // a second one.
        QCOMPARE(await(PosMwUtils::getCategories()).size(), before.size() + 1);

        // Deleting never throws: a second delete of the same uuid (404) is false.
        QCOMPARE(await(PosMwUtils::deleteCategory(*added.uuid)), true);
        QCOMPARE(await(PosMwUtils::deleteCategory(*added.uuid)), false);

        m_sim.failNext(QStringLiteral("articles/categories"), 503, Json { { "message", "Busy" } }, 1, QStringLiteral("GET"));
        QCOMPARE(errorOf([] { await(PosMwUtils::getCategories()); }), QStringLiteral("Busy"));
        // The category was deleted above. Updating it throws, whereas deleting it again merely
        // returned false.
        QCOMPARE(errorOf([&] { await(PosMwUtils::updateCategory(renamed)); }), QStringLiteral("Category not found"));
    }

    // ---- Whole collections -----------------------------------------------------------------------

    void collectionOperations_data()
    {
        // The string does two jobs in the test: it selects which PosMwUtils calls are made and it
        // is the beginning of the addresses expected in the journal.
        QTest::addColumn<QString>("collection");
        QTest::newRow("articles") << QStringLiteral("articles");
        QTest::newRow("categories") << QStringLiteral("articles/categories");
        QTest::newRow("clients") << QStringLiteral("clients");
    }
    void collectionOperations()
    {
        QFETCH(QString, collection);
        // The return type is deduced, so the three calls have to return the same task type; the
        // same holds for fetchAll.
        const auto sendAll = [&] {
            if (collection == QLatin1String("articles"))
                return PosMwUtils::sendAllToServer();
            if (collection == QLatin1String("clients"))
                return PosMwUtils::sendAllClientsToServer();
            return PosMwUtils::sendAllCategoriesToServer();
        };
        const auto fetchAll = [&](bool sync) {
            if (collection == QLatin1String("articles"))
                return PosMwUtils::fetchAllArticles(sync);
            if (collection == QLatin1String("clients"))
                return PosMwUtils::fetchAllClients(sync);
            return PosMwUtils::fetchAllCategories(sync);
        };
        // True as the articles and categories answer; the clients' answer nothing.
        const auto deleteAll = [&]() -> QCoro::Task<bool> {
            // The coroutine reads `collection` through the lambda's captured reference, so
            // deleteAll has to outlive the task. Here each task is awaited before the function
            // ends.
            if (collection == QLatin1String("articles"))
                co_return co_await PosMwUtils::deleteAllArticles();
            if (collection == QLatin1String("clients")) {
                co_await PosMwUtils::deleteAllClients();
                co_return true;
            }
            co_return co_await PosMwUtils::deleteAllCategories();
        };

        // For the categories row this gives "articles/categories/send-all-to-server".
        const QString sendPath = collection + QStringLiteral("/send-all-to-server");
        const QString fetchPath = collection + QStringLiteral("/fetch-all-from-server");

        // The push comes first because later steps build on it: the sync fetch finds nothing
        // changed, and after the deletion the records return from the server's copy.
        await(sendAll());
        mwsim::JournalEntry sent;
        ENDPOINT_ONE_REQUEST(m_sim, sendPath, sent);
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.body, QByteArray("null"));

        // Kept as the reference for the end of the test, where a plain fetch after deleting
        // everything has to bring back the same number.
        const qint64 count = await(fetchAll(false));
        QVERIFY(count > 0);
        QCOMPARE(await(fetchAll(true)), qint64(0)); // nothing changed since the push
        const auto fetches = m_sim.journal(fetchPath);
        QCOMPARE(fetches.at(0).query, QString());
        QCOMPARE(fetches.at(1).query, QStringLiteral("sync=true"));
        QCOMPARE(fetches.at(1).body, QByteArray("null"));
        // Whatever number the answer's "count" holds is returned.
        m_sim.failNext(fetchPath, 200, Json { { "count", 123456 } });
        QCOMPARE(await(fetchAll(false)), qint64(123456));

        QCOMPARE(await(deleteAll()), true);
        QCOMPARE(m_sim.journal(collection).constLast().method, QStringLiteral("DELETE"));
        QCOMPARE(await(fetchAll(false)), count); // the server's copy comes back

        // Every one of them throws on a refusal.
        m_sim.failNext(sendPath, 502, Json { { "message", "Server unreachable" } });
        QCOMPARE(errorOf([&] { await(sendAll()); }), QStringLiteral("Server unreachable"));
        m_sim.failNext(fetchPath, 502, Json { { "message", "Server unreachable" } });
        QCOMPARE(errorOf([&] { await(fetchAll(true)); }), QStringLiteral("Server unreachable"));
        // Limited to DELETE because the bare collection address also serves other methods, such as
        // the POST that creates a record.
        m_sim.failNext(collection, 500, Json { { "message", "Locked" } }, 1, QStringLiteral("DELETE"));
        QCOMPARE(errorOf([&] { await(deleteAll()); }), QStringLiteral("Locked"));
    }
};

// Generates a main() with a QCoreApplication and no GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEndpointsCatalogueArticles)
#include "test_endpoints_catalogue_articles.moc"
