// The simulator's state in a database file across restarts, seeding only once, and a large
// generated catalogue.
#include "support/sim_harness.h"
#include "sim_http.h"
#include "sim_test_data.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

using mwsim::Json;
using namespace sim_test_data;

// Starts simulators one after another on the same database file and checks that the second finds
// what the first stored, without seeding again. The first instance lives in an inner block, so it
// is shut down before the next one opens the file. A generated catalogue of 100000 articles goes
// through the same restart and is searched by number, GTIN and name. The last tests check that a
// bad database path or a taken port leaves the harness not running. Each test builds its own
// harness, so none depends on another.
class SimPersistenceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void stateSurvivesARestartAndIsSeededOnce()
    {
        // Declared before the harnesses, the directory is destroyed after them, so the database
        // file is removed only once nobody uses it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        mwsim::SimOptions options = SimHarness::defaultOptions();
        options.databasePath = dir.filePath(QStringLiteral("middleware.sqlite"));
        // Kept outside the block because the second instance looks the article up by this id.
        QString uuid;
        {
            SimHarness first(options);
            QVERIFY2(first.isRunning(), qPrintable(first.error()));
            SimHttp http(first.baseUrl());
            uuid = mwsim::js::str(http.post("articles", Json{{"name", "Трајни артикал"}, {"price", 10}, {"taxGroups", {"Ђ"}}}).json(), "uuid");
            QCOMPARE(http.post("settings", Json{{"posName", "Каса 9"}}).status, 200);
            // The seed holds five receipts, so the first one signed here gets total counter 6.
            QCOMPARE(http.post("invoices", submission(invoice())).json()["totalCounter"], Json(6));
        }
        // The options are the same, seed included, so only the contents of the file can stop a
        // second seeding.
        SimHarness second(options);
        QVERIFY2(second.isRunning(), qPrintable(second.error()));
        SimHttp http(second.baseUrl());
        QCOMPARE(http.get("articles/" + uuid).json()["name"], Json("Трајни артикал"));
        QCOMPARE(mwsim::js::str(http.get("settings").json(), "posName"), QStringLiteral("Каса 9"));
        QCOMPARE(http.get("users").json().size(), size_t(3));   // not seeded a second time
        // A null filter matches everything: 60 seeded articles and the one added before the
        // restart. Seeding again would raise the count.
        QCOMPARE(http.postRaw("articles/search", R"({"filter":null})").json().size(), size_t(61));
        // The counters go on where they stopped.
        QCOMPARE(http.post("invoices", submission(invoice())).json()["totalCounter"], Json(7));
    }

    // How fast seeding and searching go is measured by bench_article_search; here the times are
    // only logged.
    void largeCatalogueIsSeededOnceAndSearchable()
    {
        QTemporaryDir dir;
        mwsim::SimOptions options = SimHarness::defaultOptions();
        // With the named seed cleared, the catalogue consists of generated articles only, which
        // makes the counts and the next id below exact.
        options.seed.clear();
        options.seedArticles = 100000;
        options.databasePath = dir.filePath(QStringLiteral("big.sqlite"));
        QElapsedTimer timer;
        timer.start();
        {
            // Seeding happens while the harness is constructed, so the time read after this
            // block's first two lines covers it.
            SimHarness big(options);
            QVERIFY(big.isRunning());
            qInfo("seeding 100000 articles took %lld ms", timer.elapsed());
            SimHttp http(big.baseUrl());
            timer.restart();
            const Json byNumber = http.postRaw("articles/search",
                R"({"filter":{"type":"AND","conditions":[{"property":"articleId","op":"~","value":"100000"}]},"limit":null})").json();
            QCOMPARE(byNumber.size(), size_t(1));
            QCOMPARE(byNumber[0]["name"], Json("Артикал 100000"));
            // The GTIN is left blank here and filled in from the article found by number, so the
            // test does not rely on how GTINs are generated.
            Json byGtin = Json::parse(R"({"filter":{"type":"AND","conditions":[{"property":"gtin","op":"~","value":""}]},"limit":null})");
            byGtin["filter"]["conditions"][0]["value"] = byNumber[0]["gtin"];
            const Json hits = http.post("articles/search", byGtin).json();
            QCOMPARE(hits.size(), size_t(1));
            QCOMPARE(hits[0]["uuid"], byNumber[0]["uuid"]);
            // The generated numbers are padded to six digits, so the pattern matches 099990 to
            // 099999, which is ten names. The limit of 150 is well above that and cuts nothing
            // off.
            QCOMPARE(http.postRaw("articles/search", R"({"filter":{"type":"AND","conditions":[{"property":"name","op":"~","value":"%ал 09999%"}]},"limit":150})").json().size(), size_t(10));
            qInfo("three searches in 100000 articles took %lld ms", timer.elapsed());
            // The answer is a bare number rather than a JSON object, one above the highest
            // generated id.
            QCOMPARE(http.get("articles/nextId").body, QByteArray("100001"));
        }
        // A second start with the same option adds nothing.
        SimHarness again(options);
        QCOMPARE(SimHttp(again.baseUrl()).get("articles/nextId").body, QByteArray("100001"));
    }

    void unusableDatabaseFailsToStart()
    {
        mwsim::SimOptions options = SimHarness::defaultOptions();
        // SQLite creates a missing file but not missing directories, so opening this path fails.
        options.databasePath = QStringLiteral("/nonexistent-dir/sub/db.sqlite");
        // The constructor does not abort on failure. Callers have to ask isRunning() and read the
        // reason from error().
        SimHarness broken(options);
        QVERIFY(!broken.isRunning());
        QVERIFY(!broken.error().isEmpty());
    }

    void busyPortFailsToStart()
    {
        // The first harness stays alive to the end of the test, so its port is still taken when
        // the second tries to listen on it.
        SimHarness first;
        QVERIFY(first.isRunning());
        mwsim::SimOptions options = SimHarness::defaultOptions();
        options.port = first.port();
        SimHarness second(options);
        QVERIFY(!second.isRunning());
    }
};

QTEST_MAIN(SimPersistenceTest)
#include "test_sim_persistence.moc"
