/*
 * Opens the Loader page against a simulated server and checks where it leads and what has been
 * stored by then. Each test builds a StartupFixture on the shared harness, arranges the server's
 * answers, the cashier or the preferences, and only then opens the route "loading", so that the
 * page starts from a finished setup. The page is held in a QPointer, whose turning null shows that
 * the loader has been destroyed; the final route and the home arguments are compared after that.
 */
#include "startup_fixture.h"
#include "support/json_test_output.h"

#include "screens/loader/loader.h"
#include "services/translator.h"
#include "widgets/alert_dialog.h"
#include "widgets/progress_ring.h"

#include <QElapsedTimer>
#include <QPushButton>

namespace {

// One flag sets both invoice rights, so a cashier has both or neither. "generalSettings" stays
// true either way, which leaves the invoice rights as the sole difference.
Cashier cashierWithInvoiceRight(bool invoiceRight)
{
    Cashier cashier;
    cashier.id = 7;
    cashier.name = QStringLiteral("Ana");
    cashier.pin = QStringLiteral("1234");
    cashier.isAdmin = false;
    cashier.accessRights = Json { { "invoice", { { "invoiceCreate", invoiceRight }, { "Normal", invoiceRight } } },
                                  { "settings", { { "generalSettings", true } } } };
    return cashier;
}

// Gives the first alert in overlay order, or nullptr while there is none, so it serves both as a
// condition to poll and to fetch the dialog afterwards.
AlertDialog* loaderAlertOn(Navigator* navigator)
{
    for (QWidget* overlay : navigator->overlays()) {
        if (auto* alert = qobject_cast<AlertDialog*>(overlay))
            return alert;
    }
    return nullptr;
}

} // namespace

class TestUiLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void branches_data();
    void branches();
    void autoLoginReadsTheFirstCashierBeforeTheStatus();
    void statusFailureShowsTheAlertThenSettings_data();
    void statusFailureShowsTheAlertThenSettings();
    void settingsErrorKeepsThePreviousSettings();

private:
    SimHarness m_sim;
};

void TestUiLoader::branches_data()
{
    QTest::addColumn<Json>("modes");
    QTest::addColumn<Json>("statusAnswer"); // null: the simulator's own status
    QTest::addColumn<int>("cashier"); // 0 none, 1 with the "invoice" right, 2 without it
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariant>("selectedIndex"); // invalid: no argument

    // A JSON null, which branches() takes as "leave the status answer alone"; an empty object
    // would be handed to the simulator as an answer.
    const Json none = nullptr;
    const Json noCodes = Json { { "sdcDateTime", "2026-01-01T10:00:00.000" }, { "uid", "ABCD1234" } };
    const QString home = QStringLiteral("route:");
    // The cashier here holds the invoice right, as in the two home rows below, so the row shows
    // that the card PIN page takes precedence over home.
    QTest::newRow("1500 among other codes: card PIN") << Json { { "pinRequired", true } } << none << 1
                                                      << "cardPinPage" << QVariant();
    QTest::newRow("0210 only, invoice right: home") << Json::object() << none << 1 << home << QVariant();
    QTest::newRow("no gsc at all, invoice right: home") << Json::object() << noCodes << 1 << home << QVariant();
    QTest::newRow("no invoice right: settings") << Json::object() << none << 2 << home << QVariant(4);
    QTest::newRow("nobody logged in: settings") << Json::object() << none << 0 << home << QVariant(4);
}

void TestUiLoader::branches()
{
    QFETCH(Json, modes);
    QFETCH(Json, statusAnswer);
    QFETCH(int, cashier);
    QFETCH(QString, page);
    QFETCH(QVariant, selectedIndex);

    StartupFixture f(m_sim);
    QVERIFY(m_sim.setModes(modes));
    // Code 200 makes this a successful answer with a body of the test's choosing, not a failure.
    if (!statusAnswer.is_null())
        m_sim.failNext(QStringLiteral("status"), 200, statusAnswer);
    if (cashier != 0)
        f.data().cashier = cashierWithInvoiceRight(cashier == 1);

    // The clock starts before the page is opened, so the measured time cannot fall short of the
    // loader's own wait. The bound below is 95% of the delay: for the 300 ms named in the message,
    // 300 * 95 / 100 = 285 ms.
    QElapsedTimer clock;
    clock.start();
    QPointer<Loader> loader = f.open<Loader>(QStringLiteral("loading"));
    QVERIFY(loader);
    QCOMPARE(loader->ring()->size(), QSize(150, 150));
    // The ring takes no keyboard and is named in the interface's language, as the page is.
    QCOMPARE(loader->ring()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(loader->ring()->accessibleName(), translate(QStringLiteral("pleaseWait")));
    QCOMPARE(loader->accessibleName(), loader->ring()->accessibleName());
    // 120 ms lies well inside the 300 ms start delay, so the picture shows the loader still
    // waiting.
    QTest::qWait(120);
    f.screenshot(QStringLiteral("loader"));
    QTRY_VERIFY(!loader);
    // Measured rather than looked at after a fixed wait, which a loaded machine may overrun.
    QVERIFY2(clock.elapsed() >= Loader::kStartDelayMs * 95 / 100, "the loader waits 300 ms before it reads anything");
    QCOMPARE(f.topRoute(), page);
    QCOMPARE(f.navigator()->pageCount(), 1);
    if (page == QLatin1String("route:"))
        QCOMPARE(f.homeArguments().value(QStringLiteral("selectedIndex")), selectedIndex);
    QVERIFY(f.data().deviceSettings.has_value());
    QVERIFY(f.data().lpfrStatus.has_value());
}

void TestUiLoader::autoLoginReadsTheFirstCashierBeforeTheStatus()
{
    StartupFixture f(m_sim);
    f.prefs().set(pref::prefAutologinEnabled, true);
    QPointer<Loader> loader = f.open<Loader>(QStringLiteral("loading"));
    QTRY_VERIFY(!loader);
    QCOMPARE(f.topRoute(), QStringLiteral("route:"));
    QVERIFY(!f.homeArguments().contains(QStringLiteral("selectedIndex")));
    QCOMPARE(f.data().cashier->name, QStringLiteral("Администратор"));
    QCOMPARE(f.data().invoice.cashier, QStringLiteral("Администратор"));

    // Other requests are skipped, but a repeated one of these three would lengthen the list and
    // fail the comparison, so both order and number are checked.
    QStringList order;
    for (const auto& entry : m_sim.journal()) {
        if (entry.path == QLatin1String("/api/settings") || entry.path == QLatin1String("/api/users/1")
            || entry.path == QLatin1String("/api/status"))
            order << entry.path;
    }
    QCOMPARE(order, (QStringList { "/api/settings", "/api/users/1", "/api/status" }));
}

void TestUiLoader::statusFailureShowsTheAlertThenSettings_data()
{
    QTest::addColumn<bool>("timeOut");
    QTest::addColumn<QString>("details");
    // The empty text asks only that the alert have some details; the other row names words they
    // must contain.
    QTest::newRow("time-out") << true << "";
    QTest::newRow("error answer") << false << "processor down";
}

void TestUiLoader::statusFailureShowsTheAlertThenSettings()
{
    QFETCH(bool, timeOut);
    QFETCH(QString, details);
    StartupFixture f(m_sim);
    f.data().cashier = cashierWithInvoiceRight(true);
    if (timeOut) {
        // A "second" of 5 ms: the 60-second time-out ends after 300 ms.
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(5));
        // 3000 ms is ten times the shortened time-out, so the time-out ends first.
        m_sim.delay(QStringLiteral("status"), 3000);
    } else {
        m_sim.failNext(QStringLiteral("status"), 500, Json { { "message", "processor down" } });
    }
    QPointer<Loader> loader = f.open<Loader>(QStringLiteral("loading"));
    QTRY_VERIFY_WITH_TIMEOUT(loaderAlertOn(f.navigator()), 15000);
    AlertDialog* alert = loaderAlertOn(f.navigator());
    QCOMPARE(alert->title(), QStringLiteral("error"));
    QCOMPARE(alert->message(), QStringLiteral("unavailablePfr"));
    if (!details.isEmpty())
        QVERIFY2(alert->details().contains(details), qPrintable(alert->details()));
    else
        QVERIFY(!alert->details().isEmpty());
    QVERIFY(!f.data().lpfrStatus);
    f.screenshot(QStringLiteral("loader-unavailable"));
    // Nothing moves on until the alert is closed.
    QVERIFY(loader);
    alert->okButton()->click();
    QTRY_VERIFY(!loader);
    QCOMPARE(f.topRoute(), QStringLiteral("route:"));
    QCOMPARE(f.homeArguments().value(QStringLiteral("selectedIndex")), QVariant(4));
    // The harness is a member shared by all the tests, so the delay is taken back for those that
    // follow.
    m_sim.delay(QStringLiteral("status"), 0);
}

void TestUiLoader::settingsErrorKeepsThePreviousSettings()
{
    StartupFixture f(m_sim);
    f.data().cashier = cashierWithInvoiceRight(true);
    f.data().deviceSettings = Json { { "pinLength", 6 } };
    m_sim.failNext(QStringLiteral("settings"), 500, Json { { "message", "down" } }, 1, QStringLiteral("GET"));
    QPointer<Loader> loader = f.open<Loader>(QStringLiteral("loading"));
    QTRY_VERIFY(!loader);
    // Comparing the serialized text shows any key added, lost or changed in the kept settings.
    QCOMPARE(f.data().deviceSettings->dump(), Json({ { "pinLength", 6 } }).dump());
    QCOMPARE(f.topRoute(), QStringLiteral("route:"));
}

QTEST_MAIN(TestUiLoader)
#include "test_ui_loader.moc"
