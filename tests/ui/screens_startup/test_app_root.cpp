/*
 * Runs the application's start against a simulator: first-run preferences, the language and scale
 * taken from the device record, the way from the terms to home, and the preparation that comes
 * before the first window. Most tests build a StartupFixture first, then a Localization and a
 * MyApp on it, and either wait for one coroutine or call start() and follow the navigator's pages.
 * Preferences, environment, scale, routes and DataService are shared by the whole process, so
 * tests put back what the fixture does not. Simulator modes and scripted answers are set after the
 * fixture, whose constructor resets the simulator. The keyboard test sends its keys to the window
 * instead of to a control, so it also checks that focus lands where the next key is needed.
 */
#include "startup_fixture.h"
#include "support/json_test_output.h"

#include "app/app_startup.h"
#include "app/my_app.h"
#include "app/preferences_locale_store.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "layouts/home_layout.h"
#include "screens/card_pin/card_pin.h"
#include "screens/intro/intro_page.h"
#include "screens/intro/terms_of_use_dialog.h"
#include "screens/login/login.h"
#include "utils/large_route.h"
#include "widgets/keyboard_button.h"
#include "widgets/numeric_keyboard.h"
#include "services/html_utils.h"

#include <QFile>
#include <QJsonDocument>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace {

// The keys the store holds, as written to its file.
QStringList storedKeys(Preferences& prefs)
{
    // The keys are read from the file and not from memory, so pending writes have to reach it
    // first.
    prefs.flush();
    QFile file(prefs.filePath());
    // A file that cannot be opened counts as a store without keys, which is also what
    // firstRunDefaults expects before initPrefs runs.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Json stored = Json::parse(file.readAll().toStdString());
    QStringList keys;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        keys << QString::fromStdString(it.key());
    // Sorted so that the comparison does not depend on the order in the file; the expected lists
    // are in sorted order too.
    keys.sort();
    return keys;
}

// A key as a person types it: to the window, which hands it to whatever holds the keyboard there.
void typeKey(QWidget* window, Qt::Key key)
{
    // Aimed at the QWindow, so Qt picks the receiving widget by focus. The handle exists only once
    // the window has been created natively, so callers show the window first.
    QTest::keyClick(window->windowHandle(), key);
}

// Sends one key click per character. toLatin1() gives 0 for a character outside Latin-1, so this
// suits plain text such as the digits of a PIN.
void typeText(QWidget* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window->windowHandle(), c.toLatin1());
}

// The control that holds the keyboard, shown and able to take it; the test fails on nothing.
QWidget* keyboardHolder(QWidget* window)
{
    // Asks the window for its own focus widget, which does not depend on the window being the
    // active one as QApplication::focusWidget() does.
    QWidget* focused = window->focusWidget();
    // A hidden or disabled holder is reported as null, so a QTRY_COMPARE on the result goes on
    // waiting until a usable control has the focus.
    return focused && focused->isVisible() && focused->isEnabled() ? focused : nullptr;
}

} // namespace

class TestAppRoot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void title_data();
    void title();
    void modelTest_data();
    void modelTest();
    void firstRunDefaults_data();
    void firstRunDefaults();
    void laterRunsKeepTheCashiersChoices();
    void deviceLanguage_data();
    void deviceLanguage();
    void frameStartsAtTheIntroAndGrowsOnP8();
    void roadFromTheIntroToHome();
    void firstStartByKeyboard_data();
    void firstStartByKeyboard();
    void certificateAuthority();
    void environmentIsRequired_data();
    void environmentIsRequired();
    void cloudLoginMustSucceed();
    void preparedStartUp();

private:
    // One simulator serves the whole suite; StartupFixture keeps a reference to it and resets it
    // on construction, so it has to outlive every fixture.
    SimHarness m_sim;
};

void TestAppRoot::title_data()
{
    // Both rows give the environment text; the first leaves TITLE and THEME out to show the values
    // the application falls back on.
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("theme");
    QTest::newRow("no TITLE, no THEME") << QByteArray() << "Malvo ESIR" << "orange";
    QTest::newRow("both set") << QByteArray("TITLE=Kasa 3\nTHEME=blue\n") << "Kasa 3" << "blue";
}

void TestAppRoot::title()
{
    QFETCH(QByteArray, env);
    QFETCH(QString, title);
    QFETCH(QString, theme);
    Env::loadText("SN=1\n" + env);
    QCOMPARE(MyApp::title(), title);
    QCOMPARE(MyApp::themeKey(), theme);
    // The environment is process-wide and this test has no fixture to clear it, so TITLE and THEME
    // are removed here.
    Env::clear();
}

// The rows pin down that the comma belongs to the match: "Model: P8, Android 11" is a P8, "Model:
// P80, Android 11" is not because a 0 follows the 8, and "Model: P8" is not because nothing
// follows it. A record with no info, or with a number there, gives false instead of an error.
void TestAppRoot::modelTest_data()
{
    QTest::addColumn<Json>("device");
    QTest::addColumn<bool>("p8");
    QTest::newRow("P8 followed by a comma") << Json { { "info", "Model: P8, Android 11" } } << true;
    QTest::newRow("P80 followed by a comma") << Json { { "info", "Model: P80, Android 11" } } << false;
    QTest::newRow("P8 at the end, no comma") << Json { { "info", "Model: P8" } } << false;
    QTest::newRow("no info") << Json::object() << false;
    QTest::newRow("info not a text") << Json { { "info", 8 } } << false;
}

void TestAppRoot::modelTest()
{
    QFETCH(Json, device);
    QFETCH(bool, p8);
    QCOMPARE(MyApp::isP8Model(device), p8);
}

void TestAppRoot::firstRunDefaults_data()
{
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<QStringList>("keys");
    const QStringList local { "groupArticlesOnInvoice", "homeThemeName", "longPressPrint", "maxSizeKeyboard",
                              "showInputBill" };
    QTest::newRow("local: five") << QByteArray("CLOUD=false\n") << local;
    // The value is compared with its case: "TRUE" yields the five local keys, and only the row
    // with "true" yields the sixth.
    QTest::newRow("CLOUD in capitals is local") << QByteArray("CLOUD=TRUE\n") << local;
    QStringList cloud = local;
    // Appended last, then sorted into fifth place, between maxSizeKeyboard and showInputBill, to
    // match the order storedKeys returns.
    cloud << "prefPrintEnabled";
    cloud.sort();
    QTest::newRow("cloud: six") << QByteArray("CLOUD=true\n") << cloud;
}

void TestAppRoot::firstRunDefaults()
{
    QFETCH(QByteArray, env);
    QFETCH(QStringList, keys);
    StartupFixture f(m_sim, env);
    // Shows that the fixture starts with an empty store, so the keys found below were all written
    // by initPrefs.
    QVERIFY(storedKeys(f.prefs()).isEmpty());
    Localization localization;
    MyApp root(localization);
    // waitFor runs an event loop until the coroutine ends, so the preferences are complete when
    // the checks begin.
    QCoro::waitFor(root.initPrefs());
    QCOMPARE(storedKeys(f.prefs()), keys);
    QCOMPARE(f.prefs().getString(QStringLiteral("maxSizeKeyboard")), QStringLiteral("enabled"));
    QCOMPARE(f.prefs().getString(QStringLiteral("longPressPrint")), QStringLiteral("disabled"));
    QCOMPARE(f.prefs().getString(QStringLiteral("homeThemeName")), QStringLiteral("expandableOnLarge"));
    QCOMPARE(f.prefs().getBool(QStringLiteral("showInputBill")), true);
    QCOMPARE(f.prefs().getString(QStringLiteral("groupArticlesOnInvoice")), QStringLiteral("enabled"));
}

// Fills the store before initPrefs, mostly with the opposite of the first-run values, so that a
// default written over a choice would show.
void TestAppRoot::laterRunsKeepTheCashiersChoices()
{
    StartupFixture f(m_sim, "CLOUD=true\n");
    f.prefs().set(pref::termsOfUseAccepted, true);
    f.prefs().set(pref::maxSizeKeyboard, false);
    f.prefs().set(pref::longPressPrint, true);
    f.prefs().set(pref::homeThemeName, QStringLiteral("standard"));
    f.prefs().set(pref::showInputBill, false);
    f.prefs().set(pref::reverseReceiptItems, true);
    f.prefs().set(pref::postPrintLogout, true);
    Localization localization;
    MyApp root(localization);
    QCoro::waitFor(root.initPrefs());
    // Set as a bool above and read back as text: false is stored as "disabled" and true as
    // "enabled".
    QCOMPARE(f.prefs().getString(QStringLiteral("maxSizeKeyboard")), QStringLiteral("disabled"));
    QCOMPARE(f.prefs().getString(QStringLiteral("longPressPrint")), QStringLiteral("enabled"));
    // The cloud row of firstRunDefaults gets this key in an empty store; here CLOUD is true as
    // well, but the store already holds choices and the key is not added.
    QVERIFY(!f.prefs().contains(pref::prefPrintEnabled));
    QCOMPARE(f.prefs().getString(QStringLiteral("homeThemeName")), QStringLiteral("standard"));
    QCOMPARE(f.prefs().getBool(QStringLiteral("showInputBill")), false);
    // The one default not set above: a key still absent is filled in on a later run too, while
    // those present are kept.
    QCOMPARE(f.prefs().getString(QStringLiteral("groupArticlesOnInvoice")), QStringLiteral("enabled"));
    // initPrefs also copies these two stored choices into DataService, where they are read as
    // plain fields.
    QVERIFY(f.data().reverseReceiptItems);
    QVERIFY(f.data().postPrintLogout);
}

void TestAppRoot::deviceLanguage_data()
{
    QTest::addColumn<Json>("language"); // null: the record has none
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << Json("en-US") << "en-US";
    QTest::newRow("Serbian Latin") << Json("sr-RS") << "sr-Latn-RS";
    QTest::newRow("German: Serbian Cyrillic") << Json("de-DE") << "sr-RS";
    QTest::newRow("none: Serbian Cyrillic") << Json(nullptr) << "sr-RS";
}

void TestAppRoot::deviceLanguage()
{
    QFETCH(Json, language);
    QFETCH(QString, locale);
    StartupFixture f(m_sim);
    Json device = Json { { "serialNumber", "SIM-0001" }, { "info", "Model: S1, Sim" } };
    // A null row leaves the key out of the record altogether, which is not the same as sending a
    // null value.
    if (!language.is_null())
        device["applicationLanguage"] = language;
    // Despite its name, failNext here scripts a good answer: the next device request gets status
    // 200 with this record as its body.
    m_sim.failNext(QStringLiteral("device"), 200, device);
    Localization localization;
    // Starts from a language that no row expects, so a matching tag at the end can only have been
    // set by authData.
    localization.setLocale(localeForLanguageKey(QStringLiteral("zh-CN")));
    MyApp root(localization);
    QCoro::waitFor(root.authData());
    QVERIFY(f.data().authData.has_value());
    QCOMPARE(localization.locale().tag(), locale);
}

void TestAppRoot::frameStartsAtTheIntroAndGrowsOnP8()
{
    StartupFixture f(m_sim, "TITLE=Kasa 3\n");
    f.prefs().set(pref::termsOfUseAccepted, true);
    // Scripted before start(), which sends the device request; set later, the answer could miss
    // it.
    m_sim.failNext(QStringLiteral("device"), 200, Json { { "serialNumber", "SIM-P8" }, { "info", "Model: P8, Sim" } });
    Localization localization;
    MyApp root(localization);
    // Both spies are connected before start(), because the first frame is built inside that call
    // and its signal would otherwise be missed.
    QSignalSpy built(&root, &MyApp::frameBuilt);
    QSignalSpy done(&root, &MyApp::authDataDone);
    root.start();
    QCOMPARE(built.count(), 1);
    QVERIFY(root.window());
    QCOMPARE(root.window()->windowTitle(), QStringLiteral("Kasa 3"));
    QVERIFY(qobject_cast<IntroPage*>(root.window()->navigator()->currentPage()));
    // The first frame is shown before the device has answered, so the scale is still the ordinary
    // one.
    QCOMPARE(Scale::factor(), 1.0);
    QTRY_COMPARE(done.count(), 1);
    // The P8 answer makes the second frame, drawn at the larger scale. Below, a page count of 1
    // shows that its intro replaced the first one and was not stacked on it.
    QCOMPARE(built.count(), 2);
    QCOMPARE(Scale::factor(), MyApp::kP8Scale);
    QVERIFY(qobject_cast<IntroPage*>(root.window()->navigator()->currentPage()));
    QCOMPARE(root.window()->navigator()->pageCount(), 1);
    // The same model again redraws without a new frame.
    root.build();
    QCOMPARE(built.count(), 2);
    // The scale is global and the fixture's destructor leaves it alone, so it is put back for
    // tests that follow.
    Scale::setFactor(1.0);
}

void TestAppRoot::roadFromTheIntroToHome()
{
    StartupFixture f(m_sim);
    // With the terms accepted beforehand the intro opens without the dialog, and login() can be
    // called directly.
    f.prefs().set(pref::termsOfUseAccepted, true);
    Localization localization;
    MyApp root(localization);
    QSignalSpy done(&root, &MyApp::authDataDone);
    root.start();
    Navigator* navigator = root.window()->navigator();
    QTRY_COMPARE(done.count(), 1);
    auto* intro = qobject_cast<IntroPage*>(navigator->currentPage());
    QVERIFY(intro);
    intro->login();
    QTRY_VERIFY(qobject_cast<Login*>(navigator->currentPage()));
    auto* login = qobject_cast<Login*>(navigator->currentPage());
    // The page appears before its cashiers are loaded; digits pressed earlier would have no
    // cashier to be matched with.
    QTRY_VERIFY(login->cashiersLoaded());
    for (int digit : { 1, 2, 3, 4 })
        login->keyboard()->digitKey(digit)->press();
    // Checked without waiting: the press of the fourth digit has already set the cashier when it
    // returns.
    QCOMPARE(f.data().cashier->name, QStringLiteral("Администратор"));
    // The loader reads the settings and the status, then opens home.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<PlaceholderPage*>(navigator->currentPage()), 15000);
    // The fixture registers a placeholder for the home route, so its name is checked here and not
    // a real layout.
    QCOMPARE(qobject_cast<PlaceholderPage*>(navigator->currentPage())->screenName(), QStringLiteral("HomeLayout"));
    // Home is the only page left, so there is no way back to the intro or the login.
    QCOMPARE(navigator->pageCount(), 1);
}

void TestAppRoot::firstStartByKeyboard_data()
{
    // The rows vary the key that presses each button, since Return and Space are handled
    // separately, and one row adds the card PIN page.
    QTest::addColumn<QString>("accept"); // how the terms are accepted: a key's name or "click"
    QTest::addColumn<Qt::Key>("loginKey");
    QTest::addColumn<bool>("cardPin"); // the fiscal processor waits for its PIN
    QTest::newRow("Return, Return") << "Return" << Qt::Key_Return << false;
    QTest::newRow("Space, Space, card PIN") << "Space" << Qt::Key_Space << true;
    QTest::newRow("click, Return") << "click" << Qt::Key_Return << false;
}

// A new installation from the keyboard alone: the terms, the intro, the cashier's PIN, the card PIN
// where the processor waits for it, and home. Every key goes to the window, so that a keyboard left
// on nothing stops the road.
void TestAppRoot::firstStartByKeyboard()
{
    QFETCH(QString, accept);
    QFETCH(Qt::Key, loginKey);
    QFETCH(bool, cardPin);
    StartupFixture f(m_sim);
    // Puts the real home layout in place of the fixture's placeholder, so this must follow the
    // fixture. The test needs it for its last check, that the keyboard ends up inside home.
    HomeLayout::registerRoute();
    if (cardPin)
        QVERIFY(m_sim.setModes(Json { { "pinRequired", true }, { "pin", "1234" } }));
    Localization localization;
    MyApp root(localization);
    QSignalSpy done(&root, &MyApp::authDataDone);
    root.start();
    QWidget* window = root.window();
    Navigator* navigator = root.window()->navigator();
    // typeKey needs the native window, and focus is only meaningful once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(done.count(), 1);
    TermsOfUseDialog* terms = nullptr;
    // The dialog may not be open yet, and last() on an empty list is invalid, so emptiness is
    // tested first on each try.
    QTRY_VERIFY((terms = navigator->overlays().isEmpty()
                         ? nullptr
                         : qobject_cast<TermsOfUseDialog*>(navigator->overlays().last()))
                != nullptr);
    // Return or Space goes to whatever has the focus, so the key is sent only once the accept
    // button holds it.
    QTRY_COMPARE(keyboardHolder(window), static_cast<QWidget*>(terms->acceptButton()));
    if (accept == QLatin1String("click"))
        QTest::mouseClick(terms->acceptButton(), Qt::LeftButton);
    else
        typeKey(window, accept == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
    QTRY_COMPARE(navigator->overlayCount(), 0);
    auto* intro = qobject_cast<IntroPage*>(navigator->currentPage());
    QVERIFY(intro);
    QVERIFY(intro->termsAccepted());
    QTRY_COMPARE(keyboardHolder(window), static_cast<QWidget*>(intro->loginButton()));

    typeKey(window, loginKey);
    Login* login = nullptr;
    QTRY_VERIFY((login = qobject_cast<Login*>(navigator->currentPage())) != nullptr);
    QTRY_VERIFY(login->cashiersLoaded());
    // Being the current page is not enough: until the focus moves inside it, the digits would go
    // to another control or be lost.
    QTRY_VERIFY(keyboardHolder(window) && login->isAncestorOf(keyboardHolder(window)));
    typeText(window, QStringLiteral("1234"));
    QCOMPARE(f.data().cashier->name, QStringLiteral("Администратор"));
    if (cardPin) {
        CardPin* card = nullptr;
        // The loader makes its requests between login and this page, hence 15 seconds instead of
        // the usual five.
        QTRY_VERIFY_WITH_TIMEOUT((card = qobject_cast<CardPin*>(navigator->currentPage())) != nullptr, 15000);
        QTRY_VERIFY(keyboardHolder(window) && card->isAncestorOf(keyboardHolder(window)));
        typeText(window, QStringLiteral("1234"));
    }
    HomeLayout* home = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((home = qobject_cast<HomeLayout*>(navigator->currentPage())) != nullptr, 15000);
    QTRY_VERIFY(keyboardHolder(window) && home->isAncestorOf(keyboardHolder(window)));
    QCOMPARE(navigator->pageCount(), 1);
    // This route object is a singleton and outlives the test's window, so it is reset by hand.
    AdaptiveLayoutRoute::instance().reset();
}

void TestAppRoot::certificateAuthority()
{
    const auto added = AppStartup::addCertificateAuthority(QString::fromLatin1(AppStartup::kCertificateAuthorityFile));
    // The function returns an optional holding the reason for a failure, so an empty one means
    // success.
    QVERIFY2(!added, qPrintable(added.value_or(QString())));
    bool found = false;
    // Looks in the default SSL configuration, the one new connections start from, to show that the
    // certificate was installed and not just read.
    for (const QSslCertificate& certificate : QSslConfiguration::defaultConfiguration().caCertificates())
        found = found || certificate.subjectInfo(QSslCertificate::CommonName).contains(QStringLiteral("ESIR Test CA"));
    QVERIFY(found);

    const auto missing = AppStartup::addCertificateAuthority(QStringLiteral(":/nowhere.pem"));
    QVERIFY(missing);
    QVERIFY(missing->contains(QStringLiteral(":/nowhere.pem")));
    QTemporaryDir dir;
    QFile notPem(dir.filePath(QStringLiteral("x.pem")));
    QVERIFY(notPem.open(QIODevice::WriteOnly));
    notPem.write("not a certificate");
    // Closed before the call so that the text is on disk; the file can then be read but holds no
    // certificate, which must fail as well.
    notPem.close();
    QVERIFY(AppStartup::addCertificateAuthority(notPem.fileName()));
}

void TestAppRoot::environmentIsRequired_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << false;
    QTest::newRow("empty") << true;
}

void TestAppRoot::environmentIsRequired()
{
    QFETCH(bool, exists);
    StartupFixture f(m_sim);
    // The fixture has already loaded an environment; it is cleared so that those values cannot
    // stand in for the file.
    Env::clear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("env"));
    // Without the file the path leads nowhere; with it there is only a comment line and no value.
    // Both cases must end in the same exit code.
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# nothing set\n");
    }
    qputenv("ESIR_ENV", path.toUtf8());
    Localization localization;
    const auto failure = QCoro::waitFor(AppStartup::prepare(localization));
    // Unset before the checks, because a failing QVERIFY returns at once and would leave the
    // variable set for the next tests.
    qunsetenv("ESIR_ENV");
    QVERIFY(failure);
    QCOMPARE(failure->exitCode, AppStartup::kEnvMissingExit);
    QVERIFY2(failure->message.contains(path), qPrintable(failure->message));
}

void TestAppRoot::cloudLoginMustSucceed()
{
    StartupFixture f(m_sim);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("env"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("CLOUD=true\nSN=SIM-0001\nMW_API_URL=" + m_sim.baseUrl().toUtf8() + "\n");
    file.close();
    qputenv("ESIR_ENV", path.toUtf8());
    // The simulator answers the token request with 401, so the environment is complete and only
    // the cloud login can stop the start.
    QVERIFY(m_sim.setModes(Json { { "tokenStatus", 401 } }));
    // Shortens the pause between login attempts to keep the test quick; the default is put back
    // before the checks, which may return early.
    HtmlUtils::instance().setRetryPause(std::chrono::milliseconds(5));
    Localization localization;
    const auto failure = QCoro::waitFor(AppStartup::prepare(localization));
    qunsetenv("ESIR_ENV");
    HtmlUtils::instance().setRetryPause(HtmlUtils::kDefaultPause);
    QVERIFY(failure);
    QCOMPARE(failure->exitCode, AppStartup::kCloudLoginExit);
}

void TestAppRoot::preparedStartUp()
{
    StartupFixture f(m_sim);
    // Stored with an underscore, as "en_US"; the check below expects the tag with a hyphen,
    // "en-US".
    f.prefs().set(pref::locale, QStringLiteral("en_US"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("env"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("CLOUD=false\nMW_API_URL=" + m_sim.baseUrl().toUtf8() + "\n");
    file.close();
    qputenv("ESIR_ENV", path.toUtf8());
    // The fixture has already set this address, so it is emptied to make sure the value checked
    // below was read from the file.
    f.data().mwApiUrl.clear();
    Localization localization(Localization::defaultDirectory(), std::make_shared<PreferencesLocaleStore>());
    const auto failure = QCoro::waitFor(AppStartup::prepare(localization));
    qunsetenv("ESIR_ENV");
    QVERIFY(!failure);
    QCOMPARE(localization.locale().tag(), QStringLiteral("en-US"));
    QCOMPARE(f.data().mwApiUrl, m_sim.baseUrl());
    QCOMPARE(PosMwUtils::apiUrl(), m_sim.baseUrl());
    QVERIFY(f.data().prefs);
    // With CLOUD=false the start must not ask for a token, so the simulator's record of such
    // requests stays empty.
    QVERIFY(m_sim.journal(QStringLiteral("device/token")).isEmpty());
}

// Creates the QApplication that the fixture and the widgets need, then runs the private slots in
// the order they are declared.
QTEST_MAIN(TestAppRoot)
#include "test_app_root.moc"
