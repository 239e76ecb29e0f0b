// Start-up data of the state service: the preference store, the device record and token with
// their retries and error keys, the device getters and the transactions tabs.
#include "support/state_sim_fixture.h"

#include <QFile>
#include <QSignalSpy>

using namespace std::chrono_literals;

// addColumn() and QFETCH handle a column by its metatype. With the optionals declared, a data row
// can hold "absent" as a value of its own.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestStateStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ensureInitialized() does its work only while prefs is null, so the test resets it first and
    // then calls twice: the first call opens the store and prepares the invoice, the second must
    // leave the invoice alone.
    void firstStartGivesAFreshInvoiceOnce()
    {
        StateSimFixture f;
        DataService& ds = f.ds();
        ds.prefs.reset();
        ds.invoice.payment.clear();
        QSignalSpy changed(&ds, &DataService::changed);

        ds.ensureInitialized(f.prefsPath());
        QVERIFY(ds.prefs);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ds.invoice.payment.size(), qsizetype(1));
        QCOMPARE(ds.invoice.payment.first().paymentType, PaymentType::Cash);
        QCOMPARE(ds.invoice.payment.first().amount, 0.0);
        QCOMPARE(ds.invoice.invoiceType, InvoiceType::Normal);

        // Open already: nothing happens, the invoice stays as the screens left it.
        ds.invoice.items.append(Item {});
        ds.ensureInitialized(f.prefsPath());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ds.invoice.items.size(), qsizetype(1));
    }

    // A store file that cannot be parsed counts as an empty store, not as a failure. The closing
    // set() and flush() show that the service can go on writing after such a start.
    void damagedStoreStartsAfresh()
    {
        StateSimFixture f;
        DataService& ds = f.ds();
        // An open store would make ensureInitialized() return at once, and the damaged file would
        // never be read.
        ds.prefs.reset();
        {
            // The end of the block closes the file, so the broken text is on disk before the store
            // is opened.
            QFile file(f.prefsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{ not json");
        }
        ds.ensureInitialized(f.prefsPath());
        QVERIFY(ds.prefs);
        QVERIFY(!ds.prefs->contains(QStringLiteral("openAccounts")));
        ds.prefs->set(pref::openAccounts, true);
        QVERIFY(ds.prefs->flush());
    }

    // With no failure scripted, one ask is enough: the token answer fills authData, sets
    // isAuthorized to true and leaves authError absent, announced by a single changed(). The true
    // argument becomes forceFetch=true in the query.
    void authDataFromTheMiddleware()
    {
        StateSimFixture f;
        DataService& ds = f.ds();
        QSignalSpy changed(&ds, &DataService::changed);
        f.await(ds.getAuthData(true));

        QCOMPARE(changed.count(), 1);
        QVERIFY(ds.authData.has_value());
        QCOMPARE(ds.isAuthorized, std::optional(true));
        QCOMPARE(ds.authError, std::optional<QString>());
        QCOMPARE(ds.esirNr(), QStringLiteral("ESIR-SIM-0001/1.0"));
        const auto tokens = f.requests(QStringLiteral("device/token"));
        QCOMPARE(tokens.size(), qsizetype(1));
        QCOMPARE(tokens.first().query, QStringLiteral("forceFetch=true"));
    }

    // The statuses fall into two groups. A refusal sets an error key and authorized = false, with
    // 401 and 403 sharing one key; 500 and 408 leave both optionals empty, so the outcome stays
    // unknown rather than refused. HttpUtils answers with these same two codes when a call fails
    // or times out.
    void tokenFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<std::optional<bool>>("authorized");
        const auto refused = std::optional(false);
        QTest::newRow("401") << 401 << std::optional(QStringLiteral("deviceRegisteredErrorAuthFailed")) << refused;
        QTest::newRow("403") << 403 << std::optional(QStringLiteral("deviceRegisteredErrorAuthFailed")) << refused;
        QTest::newRow("409") << 409 << std::optional(QStringLiteral("deviceRegisteredErrorConflict")) << refused;
        QTest::newRow("503") << 503 << std::optional(QStringLiteral("deviceRegisteredErrorOther")) << refused;
        QTest::newRow("500 leaves both absent") << 500 << std::optional<QString>() << std::optional<bool>();
        QTest::newRow("408 leaves both absent") << 408 << std::optional<QString>() << std::optional<bool>();
    }

    void tokenFailures()
    {
        QFETCH(int, status);
        QFETCH(std::optional<QString>, error);
        QFETCH(std::optional<bool>, authorized);
        StateSimFixture f;
        DataService& ds = f.ds();
        // Filled beforehand, so that the check for an absent authData shows that a failed round
        // clears older data.
        ds.authData = AuthData {};
        // Three failures use up the three attempts. With one fewer the last ask would succeed, as
        // in tokenSucceedsOnTheLastAttempt().
        f.sim().failNext(QStringLiteral("device/token"), status, mwsim::Json { { "message", "refused" } }, 3);
        QSignalSpy changed(&ds, &DataService::changed);

        f.await(ds.getAuthData(true));
        QCOMPARE(ds.authError, error);
        QCOMPARE(ds.isAuthorized, authorized);
        QVERIFY(!ds.authData);
        // One signal for the whole round, not one for each failed attempt.
        QCOMPARE(changed.count(), 1);
        // Three asks; only the first forces a fresh token.
        const auto tokens = f.requests(QStringLiteral("device/token"));
        QCOMPARE(tokens.size(), qsizetype(3));
        QCOMPARE(tokens[0].query, QStringLiteral("forceFetch=true"));
        QCOMPARE(tokens[1].query, QString());
        QCOMPARE(tokens[2].query, QString());
    }

    // Two scripted failures leave the third and last ask to succeed. The 503 answers before it
    // must not leave an error key behind.
    void tokenSucceedsOnTheLastAttempt()
    {
        StateSimFixture f;
        f.sim().failNext(QStringLiteral("device/token"), 503, mwsim::Json { { "message", "busy" } }, 2);
        f.await(f.ds().getAuthData(false));
        QCOMPARE(f.ds().isAuthorized, std::optional(true));
        QCOMPARE(f.ds().authError, std::optional<QString>());
    }

    // 149 failures and one success make 150 requests, the last attempt that is allowed. The branch
    // name checked at the end comes from the record, so it shows that the final answer was stored.
    void deviceRecordIsAskedUntilTheMiddlewareIsUp()
    {
        StateSimFixture f;
        f.sim().failNext(QStringLiteral("device"), 503, mwsim::Json { { "message", "starting" } }, 149, QStringLiteral("GET"));
        f.await(f.ds().getDeviceData());
        QCOMPARE(f.requests(QStringLiteral("device")).size(), qsizetype(150));
        QCOMPARE(f.ds().branch(), QStringLiteral("main"));
    }

    // The boundary from the other side: with 150 failures the attempts run out and getAuthData()
    // throws. It asks for the device record before the token, so no token request is made and
    // changed() is not emitted.
    void deviceRecordGivesUpAfter150Attempts()
    {
        StateSimFixture f;
        DataService& ds = f.ds();
        f.sim().failNext(QStringLiteral("device"), 503, mwsim::Json { { "message", "down" } }, 150, QStringLiteral("GET"));
        QSignalSpy changed(&ds, &DataService::changed);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.await(ds.getAuthData(false)));
        QCOMPARE(f.requests(QStringLiteral("device")).size(), qsizetype(150));
        QVERIFY(f.requests(QStringLiteral("device/token")).isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    // model() takes the text after "Model:" up to a comma or the end and trims it; without the
    // marker it returns the whole info. A missing versionCode counts as 1, a missing branch as an
    // empty string.
    void deviceGetters_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("versionCode");
        QTest::addColumn<QString>("branch");
        QTest::newRow("model after the marker") << QByteArray(R"({"info": "Model: P8, Android 10", "versionCode": 7, "branch": "b1"})")
                                                << QStringLiteral("P8") << 7 << QStringLiteral("b1");
        QTest::newRow("model at the end") << QByteArray(R"({"info": "Vendor X Model:  T2 "})") << QStringLiteral("T2") << 1 << QString();
        QTest::newRow("no marker: the whole info") << QByteArray(R"({"info": "Desktop terminal"})")
                                                   << QStringLiteral("Desktop terminal") << 1 << QString();
        QTest::newRow("no info, no version") << QByteArray("{}") << QString() << 1 << QString();
    }

    void deviceGetters()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, model);
        QFETCH(int, versionCode);
        QFETCH(QString, branch);
        StateSimFixture f;
        f.ds().deviceData = Json::parse(record.toStdString());
        QCOMPARE(f.ds().model(), model);
        QCOMPARE(f.ds().versionCode(), versionCode);
        QCOMPARE(f.ds().branch(), branch);
    }

    // The results behave like a sum in which receipts weigh 1 and e-invoices 2: both rights give 1
    // + 2 = 3, so the number tells which rights are held and not just how many. Without a cashier
    // it is 0.
    void tabLength_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("rights");
        QTest::addColumn<int>("tabs");
        QTest::newRow("both rights") << std::optional(QByteArray(R"({"invoiceOverview": true, "eInvoiceOverview": true})")) << 3;
        QTest::newRow("only e-invoices") << std::optional(QByteArray(R"({"invoiceOverview": false, "eInvoiceOverview": true})")) << 2;
        QTest::newRow("only receipts") << std::optional(QByteArray(R"({"invoiceOverview": true, "eInvoiceOverview": false})")) << 1;
        QTest::newRow("neither") << std::optional(QByteArray(R"({"invoiceOverview": false, "eInvoiceOverview": false})")) << 0;
        QTest::newRow("no cashier") << std::optional<QByteArray>() << 0;
    }

    void tabLength()
    {
        QFETCH(std::optional<QByteArray>, rights);
        QFETCH(int, tabs);
        StateSimFixture f;
        if (rights) {
            Cashier cashier;
            cashier.name = QStringLiteral("Ana");
            cashier.isAdmin = false;
            cashier.accessRights = Json { { "transactions", Json::parse(rights->toStdString()) } };
            f.ds().cashier = cashier;
        }
        f.ds().setTabLength();
        QCOMPARE(f.ds().tabLength, tabs);
    }
};

QTEST_GUILESS_MAIN(TestStateStartup)
#include "test_state_startup.moc"
