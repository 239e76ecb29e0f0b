// Looking articles and clients up by one property, the choice of the exact hit among near matches,
// and how record keys reach the address: percent-encoded, and never left out.
#include "catalogue_fixture.h"

#include "models/errors/error_exception.h"
#include "support/scripted_http_server.h"
#include "utils/article_lookup.h"
#include "utils/client_lookup.h"

#include <functional>

using namespace catalogue_test;

namespace {

// The uuid doubles as the name, so a data row can give its records readable labels and name the
// expected hit by the same word.
Json article(const char* uuid, qint64 articleId, const char* gtin)
{
    return Json { { "uuid", uuid }, { "status", 1 }, { "articleId", articleId }, { "name", uuid }, { "price", 10.0 },
        { "priceLocked", false }, { "taxGroups", Json::array({ "Ђ" }) }, { "gtin", gtin } };
}

// Builds the body of a search reply. The order of the arguments matters, because the lookup falls
// back to the first record when none matches exactly.
QByteArray answer(std::initializer_list<Json> articles)
{
    return json::dump(Json(articles));
}

using Call = std::function<void()>;

} // namespace

// Makes Call usable as a test data column for addColumn() and QFETCH. The macro specialises a Qt
// template and therefore stands outside any namespace.
Q_DECLARE_METATYPE(Call)

class TestEndpointsCatalogueLookup : public QObject {
    Q_OBJECT

private:
    // Answers from its stored records, which suits tests of what a search really finds.
    SimClientFixture m_sim;
    // Answers with exactly the replies a test prepares and records the raw request target, which
    // suits tests that depend on the order of hits or on the encoding of an address.
    ScriptedHttpServer m_scripted;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
        QVERIFY(m_scripted.listen());
    }
    void init()
    {
        // Needed before each test, since tests that use the scripted server leave the client
        // pointing at it and do not switch back themselves.
        pointClientAt(m_sim);
        m_sim.reset();
        // The scripted tests compare the total number of requests, so each data row has to start
        // from zero.
        m_scripted.clearRequests();
    }

    // ---- Against the simulator ---------------------------------------------------------------

    void barcodeAndNumberFindTheArticle()
    {
        // value(0) gives a default Article when nothing is found. The check below then fails
        // cleanly, where an index into an empty list would not.
        const Article bread = await(ArticleLookup::getByProperty(QStringLiteral("name"), QStringLiteral("Ђеврек"))).value(0);
        QVERIFY(bread.gtin.has_value() && bread.articleId.has_value());
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("articles/search")).constLast()),
            Json::parse(R"({"filter":{"type":"AND","conditions":[{"property":"name","op":"~","value":"Ђеврек"}]},"limit":null})"));

        const std::optional<Article> byGtin = await(ArticleLookup::getByGtin(*bread.gtin));
        // A missing hit becomes an empty string, so the comparison fails with a readable message
        // and an empty optional is not dereferenced.
        QCOMPARE(byGtin ? byGtin->uuid : QString(), bread.uuid);
        const std::optional<Article> byNumber = await(ArticleLookup::getByArticleId(*bread.articleId));
        QCOMPARE(byNumber ? byNumber->uuid : QString(), bread.uuid);
        // The number is sent as text and with the same "~" operator as a name. The answer may
        // therefore hold near matches, from which the lookup has to choose.
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("articles/search")).constLast())["filter"]["conditions"][0],
            (Json { { "property", "articleId" }, { "op", "~" }, { "value", QString::number(*bread.articleId).toStdString() } }));

        QCOMPARE(await(ArticleLookup::getByGtin(QStringLiteral("0000000000000"))).has_value(), false);

        m_sim.failNext(QStringLiteral("articles/search"), 500, Json { { "message", "Search failed" } });
        try {
            // A failed search throws, so a caller can tell it from a barcode that is not found,
            // which is null as checked above.
            await(ArticleLookup::getByGtin(*bread.gtin));
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("Search failed"));
        }
        // The five are the search by name, by barcode, by number, by the unknown barcode and the
        // failed one, which is journaled too. A retry would make six.
        QCOMPARE(m_sim.journal(QStringLiteral("articles/search")).size(), qsizetype(5)); // never retried
    }

    void clientsByTheirNumber()
    {
        // Unlike the article lookups this one returns the whole list of hits and leaves the choice
        // to the caller.
        const QList<Client> found = await(ClientLookup::getByClientNumber(QStringLiteral("10:109876543")));
        QCOMPARE(found.size(), qsizetype(1));
        QCOMPARE(found.constFirst().clientName, QStringLiteral("Пекара Зрно"));
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("clients/search")).constLast()),
            Json::parse(R"({"filter":{"type":"AND","conditions":[{"property":"clientNumber","op":"~","value":"10:109876543"}]},"limit":null})"));
        // The value alone is enough here. The percent sign stands for any ending, and the
        // simulator's starting data has two matches.
        QCOMPARE(await(ClientLookup::getByProperty(QStringLiteral("10:%"))).size(), qsizetype(2));

        m_sim.failNext(QStringLiteral("clients/search"), 500, Json { { "message", "Search failed" } });
        QVERIFY_THROWS_EXCEPTION(ErrorException, await(ClientLookup::getByProperty(QStringLiteral("10:%"))));
    }

    // ---- The exact hit among near matches ------------------------------------------------------

    void exactHitIsPreferred_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("byGtin");
        QTest::addColumn<QString>("expected"); // uuid, empty for none

        // Both wanted values are prefixes of the first record's: 8600123 of 86001234, and 12 of
        // 123. Taking simply the first hit would give "partial", so these rows pass only when the
        // values are compared in full.
        const QByteArray partialFirst = answer({ article("partial", 123, "86001234"), article("exact", 12, "8600123") });
        QTest::newRow("barcode: partial first, exact second") << partialFirst << true << QStringLiteral("exact");
        QTest::newRow("number: partial first, exact second") << partialFirst << false << QStringLiteral("exact");
        // Neither record has barcode 8600123 or number 12, so the choice falls back to the first
        // one, near1.
        const QByteArray nearOnly = answer({ article("near1", 123, "86001234"), article("near2", 120, "86001235") });
        QTest::newRow("barcode: no exact hit, the first") << nearOnly << true << QStringLiteral("near1");
        QTest::newRow("number: no exact hit, the first") << nearOnly << false << QStringLiteral("near1");
        QTest::newRow("barcode: none") << QByteArray("[]") << true << QString();
        QTest::newRow("number: none") << QByteArray("[]") << false << QString();
    }
    void exactHitIsPreferred()
    {
        // This local variable hides the answer() helper inside the function.
        QFETCH(QByteArray, answer);
        QFETCH(bool, byGtin);
        QFETCH(QString, expected);
        pointClientAt(m_scripted.baseUrl());
        // One reply is enough, because the lookup has to choose from a single answer; the request
        // count below confirms that it does not ask again.
        m_scripted.enqueue({ 200, "OK", answer, {}, {} });
        const std::optional<Article> found = byGtin ? await(ArticleLookup::getByGtin(QStringLiteral("8600123")))
                                                    : await(ArticleLookup::getByArticleId(12));
        QCOMPARE(found ? found->uuid : QString(), expected);
        QCOMPARE(m_scripted.requests().size(), qsizetype(1));
        QCOMPARE(m_scripted.requests().constFirst().target, QByteArray("/articles/search"));
    }

    // ---- Keys in addresses -----------------------------------------------------------------------

    void keysArePercentEncoded_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("target");
        // Holds characters that have a meaning of their own in an address. Encoded, "/" becomes
        // %2F, the space %20, "?" %3F and "=" %3D, so the whole key stays one path segment and
        // cannot start a query.
        const QString key = QStringLiteral("a/../b c?d=1");
        // The key is captured by copy because the call is run later, in the test function, when
        // this data function has already returned.
        QTest::newRow("article") << Call([key] { await(PosMwUtils::getArticleByUuid(key)); })
                                 << QByteArray("/articles/a%2F..%2Fb%20c%3Fd%3D1");
        QTest::newRow("article image") << Call([key] { await(PosMwUtils::getArticleImage(key)); })
                                       << QByteArray("/articles/a%2F..%2Fb%20c%3Fd%3D1/image");
        QTest::newRow("category") << Call([key] { await(PosMwUtils::deleteCategory(key)); })
                                  << QByteArray("/articles/categories/a%2F..%2Fb%20c%3Fd%3D1");
        // Dots are not changed by percent-encoding, so ".." would still mean the parent path. The
        // empty target tells the test to expect no request.
        QTest::newRow("dot-dot client") << Call([] {
            Client client;
            client.uuid = QStringLiteral("..");
            await(PosMwUtils::deleteClient(client));
        }) << QByteArray();
        // The comma between names stays, while "&" and "=" inside a name are encoded. Unencoded,
        // the second name would turn into a separate isAdmin=true parameter.
        QTest::newRow("property names") << Call([] {
            Cashier cashier;
            cashier.id = 7;
            await(PosMwUtils::updateUser(cashier, { QStringLiteral("name"), QStringLiteral("pin&isAdmin=true") }));
        }) << QByteArray("/users/7?properties=name,pin%26isAdmin%3Dtrue");
    }
    void keysArePercentEncoded()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, target);
        pointClientAt(m_scripted.baseUrl());
        // Each of the calls in the rows turns a 404 into null or false, so call() needs no try
        // block here.
        m_scripted.setDefaultReply({ 404, "Not Found", R"({"message":"not found"})", {}, {} });
        call();
        // A ".." key is refused by the transport rather than let climb: nothing goes out.
        QCOMPARE(m_scripted.requests().size(), qsizetype(target.isEmpty() ? 0 : 1));
        if (!target.isEmpty())
            QCOMPARE(m_scripted.requests().constFirst().target, target);
    }

    // The rows fall into two groups that follow the failure style of each call: "throws" for those
    // that report by exception, "answers" for those that return null or false.
    void recordsWithoutTheirKeyAreRefusedUnsent_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("delete article") << Call([] { await(PosMwUtils::deleteArticle(Article {})); }) << QStringLiteral("throws");
        QTest::newRow("update article") << Call([] { await(PosMwUtils::addArticle(Article {}, true)); }) << QStringLiteral("throws");
        // The image text is valid Base64, so the missing uuid is the only reason left for a
        // refusal.
        QTest::newRow("upload image") << Call([] { await(PosMwUtils::uploadArticleImage({}, QStringLiteral("AAAA"))); }) << QStringLiteral("throws");
        QTest::newRow("delete image") << Call([] { await(PosMwUtils::deleteArticleImage({})); }) << QStringLiteral("throws");
        QTest::newRow("update category") << Call([] { await(PosMwUtils::updateCategory(Category {})); }) << QStringLiteral("throws");
        // A QCOMPARE inside the lambda returns from the lambda alone, but a mismatch is still
        // recorded and fails the test.
        QTest::newRow("read article") << Call([] { QCOMPARE(await(PosMwUtils::getArticleByUuid({})).has_value(), false); }) << QStringLiteral("answers");
        QTest::newRow("read image") << Call([] { QCOMPARE(await(PosMwUtils::getArticleImage({})).has_value(), false); }) << QStringLiteral("answers");
        QTest::newRow("delete category") << Call([] { QCOMPARE(await(PosMwUtils::deleteCategory({})), false); }) << QStringLiteral("answers");
        QTest::newRow("delete client") << Call([] { QCOMPARE(await(PosMwUtils::deleteClient(Client {})), false); }) << QStringLiteral("answers");
        QTest::newRow("update client") << Call([] { QCOMPARE(await(PosMwUtils::addClient(Client {}, true)), false); }) << QStringLiteral("answers");
        QTest::newRow("update tile") << Call([] { QCOMPARE(await(PosMwUtils::updateShortcuts(Shortcut {})).has_value(), false); }) << QStringLiteral("answers");
        QTest::newRow("update cashier") << Call([] { QCOMPARE(await(PosMwUtils::updateUser(Cashier {}, {})).has_value(), false); }) << QStringLiteral("answers");
    }
    void recordsWithoutTheirKeyAreRefusedUnsent()
    {
        QFETCH(Call, call);
        QFETCH(QString, outcome);
        // "clients/" or "articles/" alone could reach the whole collection: nothing may go out.
        pointClientAt(m_scripted.baseUrl());
        // Assumes a normal return; only the catch block changes it, after checking that the
        // exception is the one for a missing key and not some other failure.
        QString result = QStringLiteral("answers");
        try {
            call();
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("recordWithoutId"));
            result = QStringLiteral("throws");
        }
        QCOMPARE(result, outcome);
        // Checked for both outcomes, because a call that returns false could also have sent a
        // request and been refused by the server.
        QCOMPARE(m_scripted.requests().size(), qsizetype(0));
    }
};

// The generated main() creates a QCoreApplication, whose event machinery the in-process servers
// and the client can use without a GUI.
QTEST_GUILESS_MAIN(TestEndpointsCatalogueLookup)
#include "test_endpoints_catalogue_lookup.moc"
