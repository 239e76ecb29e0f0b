/*
 * Runs Qt Test cases that build the info screen, its alert cards and its panel over fakes and
 * compare the texts and widgets they hold. The widgets under test draw on three sources: the
 * shared DataService, the values of a FakeWsNotifier, and the reads answered by FakeInfoAnswers. A
 * test fills these before it constructs a widget, because the first checks follow the constructor
 * directly. Later changes reach the widgets through notifyListeners() for the service and notify()
 * for the channel. AdaptiveLayoutRoute, also shared, decides whether the panel sits in the
 * screen's own column or in the side pane.
 */
#include "screens/info/alert_cards.h"
#include "screens/info/general_info.h"
#include "screens/info/info_screen.h"
#include "screens/info/info_texts.h"
#include "screens/info/package_list.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"
#include "views_fixture.h"
#include "widgets/placeholder_page.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Only the "view" flag of the "info" right varies. The "invoice" right is there in both cases, so
// a cashier without the info right still has an access rights object with something in it.
Cashier cashierWith(bool infoRight)
{
    Cashier cashier;
    cashier.id = 7;
    cashier.name = QStringLiteral("Ana");
    cashier.accessRights = Json::object();
    cashier.accessRights["info"] = Json { { "view", infoRight } };
    cashier.accessRights["invoice"] = Json { { "create", true } };
    return cashier;
}

// The codes in `gsc` are optional. panelLines() passes "1500" there to make the panel ask for the
// card PIN.
Status statusOf(const QString& make, QStringList gsc = {})
{
    Status status;
    status.make = make;
    status.gsc = gsc;
    return status;
}

// How many widgets of that name show inside `root` (the panel keeps hidden ones for later).
int shownCount(const QWidget* root, const char* name)
{
    int count = 0;
    // findChildren() searches all levels, so nested widgets count too. isVisibleTo(root) tells
    // whether a widget would show if `root` were shown, which lets the tests ask about panels that
    // never appear on a screen.
    for (const QWidget* widget : root->findChildren<QWidget*>(QString::fromLatin1(name)))
        count += widget->isVisibleTo(root) ? 1 : 0;
    return count;
}

bool shown(const QWidget* root, const char* name)
{
    return shownCount(root, name) > 0;
}

// Compares whole lines, not parts of them. An expected text must therefore match to the last
// space, such as the two spaces in "secureElementOutgoingPackages:  4".
bool contains(const QStringList& texts, const QString& text)
{
    return texts.contains(text);
}

} // namespace

// The info screen: what shows for whom, the alert cards, the panel's lines and the reads.
class TestUiInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test
    // itself: it fills the table for the slot of the same name, which then runs once per row.
    void visibility_data();
    void visibility();
    void alertCards();
    void panelLines();
    void certificateDates_data();
    void certificateDates();
    void texts_data();
    void texts();
    void reads();
    void wideLayoutPutsPanelInPane();
    void panelFollowsTheWidth();
    void updatesInPlace();
    void packageLines();
    void screenLineFollowsTheWindow();
    void backGoesHome();
    void logoutLeavesOnlyLogin();
};

// The first four columns are the input and the last four the expected result. Rows are matched to
// columns by position and type, so a new column has to be added in the same place in each row.
void TestUiInfo::visibility_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("infoRight");
    QTest::addColumn<bool>("autologin");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("buttons");
    QTest::addColumn<bool>("alerts");
    QTest::addColumn<bool>("panel");

    QTest::newRow("nobody logged in") << false << false << false << false << "" << false << false << false;
    QTest::newRow("cashier with the info right")
        << true << true << false << false << "Ana" << true << true << true;
    QTest::newRow("automatic login hides the buttons")
        << true << true << true << false << "Ana" << false << true << true;
    // The info right governs the alerts and the panel only; name and buttons depend on somebody
    // being logged in.
    QTest::newRow("cashier without the info right")
        << true << false << false << false << "Ana" << true << false << false;
    // Compared with the second row only `large` differs, and only the panel goes. The alert cards
    // stay in the screen on both layouts.
    QTest::newRow("wide layout keeps the panel out")
        << true << true << false << true << "Ana" << true << true << false;
}

// Checks each table row against a newly built screen, then logs the cashier out of that same
// screen. The accessors return null for a part that is not there, so a null test stands for "not
// shown".
void TestUiInfo::visibility()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, infoRight);
    QFETCH(bool, autologin);
    QFETCH(bool, large);
    QFETCH(QString, name);
    QFETCH(bool, buttons);
    QFETCH(bool, alerts);
    QFETCH(bool, panel);

    ViewsFixture fixture;
    DataService& state = DataService::instance();
    if (loggedIn)
        state.cashier = cashierWith(infoRight);
    // The preference and the layout are set before the screen is built, as the checks read the
    // screen straight after its constructor.
    state.prefs->set(pref::prefAutologinEnabled, autologin);
    AdaptiveLayoutRoute::instance().setIsLarge(large);
    FakeWsNotifier ws;
    FakeInfoAnswers answers;
    // With false as first argument the screen has no navigation bar and no leading control, as
    // checked below. backGoesHome() passes true and finds both.
    Info info(false, answers.source(&ws));

    QCOMPARE(info.nameLabel()->text(), name);
    QCOMPARE(info.logoutButton() != nullptr, buttons);
    QCOMPARE(info.changePinButton() != nullptr, buttons);
    QCOMPARE(info.alertCards() != nullptr, alerts);
    QCOMPARE(info.generalInfo() != nullptr, panel);
    QVERIFY(!info.navigationBar());
    QVERIFY(!info.appBar()->leadingControl());

    // Logging out later redraws the screen without a cashier.
    state.cashier.reset();
    // Clearing the optional signals nothing by itself; this call is what makes the screen redraw.
    // The checks follow without running the event loop, so the redraw has to be done when the call
    // returns.
    state.notifyListeners();
    QCOMPARE(info.nameLabel()->text(), QString());
    QVERIFY(!info.logoutButton());
    QVERIFY(!info.generalInfo());
}

// The counts decide which cards show, while the last message supplies their entries. The two are
// set apart here to prove that a list with entries but a count of 0 stays hidden.
void TestUiInfo::alertCards()
{
    ViewsFixture fixture;
    FakeWsNotifier ws;
    // The warnings mix a number and a text on purpose: 1500 and "1300" must both end up as
    // entries, "w1500" and "w1300".
    ws.values.lastWsMessage = Json::parse(R"({"type":"AlertsUpdate","data":{
        "criticals":["lpfrDown"],"warnings":[1500,"1300"],"informations":["0210"]}})");
    ws.values.criticalsCount = 0; // entries present, count 0: no card
    ws.values.warningsCount = 2;
    ws.values.informationsCount = 1;
    FakeInfoAnswers answers;
    AlertCards cards(answers.source(&ws));
    QCOMPARE(cards.cardTitles(), (QStringList { "Warnings", "Infos" }));
    // Warning codes are looked for with a "w" in front and information codes with an "i", while
    // the critical entry further down keeps its plain name.
    QCOMPARE(cards.entryTexts(), (QStringList { "w1500", "w1300", "i0210" }));

    // The cards follow the status channel.
    ws.values.criticalsCount = 1;
    ws.values.informationsCount = 0;
    // The message is the same as before and only the counts differ. The critical entry that was
    // hidden now shows, and the information entry goes although it is still in the message.
    ws.notify();
    QCOMPARE(cards.cardTitles(), (QStringList { "criticalErrors", "Warnings" }));
    QCOMPARE(cards.entryTexts(), (QStringList { "lpfrDown", "w1500", "w1300" }));
}

// Fills every source the panel draws on and checks the finished lines, first for the local
// processor, then for the virtual one, and last for a panel without settings.
void TestUiInfo::panelLines()
{
    ViewsFixture fixture;
    DataService& state = DataService::instance();
    state.deviceData = Json { { "posId", "ESIR-77" }, { "branch", "main" } };
    state.lpfrStatus = statusOf("Malvo", { "0210", "1500" });
    FakeWsNotifier ws;
    // This gives the outgoing count of 4 in the panel. The internal status below lists a single
    // outgoing package, so the test tells the two sources apart.
    ws.values.taxCoreQueueSize = 4;
    ws.values.syncQueueSize = 2;
    // Expected as "1.234,50": a dot between thousands, a comma before the decimals, and two
    // decimals even though the value has one.
    ws.values.secureElementAmountSum = 1234.5;
    FakeInfoAnswers answers;

    InternalStatus internal;
    internal.softwareVersion = QStringLiteral("3.1");
    internal.versionCode = 31;
    internal.branch = QStringLiteral("rel");
    internal.serialNumber = QStringLiteral("SE-1");
    internal.businessName = QStringLiteral("Shop");
    internal.lpfrState = QStringLiteral("Running"); // not PinRequired: "1500" alone asks for the PIN
    internal.outgoingPackages = QList<Json> { Json { { "objectName", "A-1" } } };
    // An empty list, not an absent one. It gives the failed count of 0 and no search icon, which
    // leaves the outgoing list as the only one with an icon.
    internal.failedPackages = QList<Json> {};

    // The braces hold, in this order, the settings, the internal status and the device data. Any
    // of them may be std::nullopt, as the later panels show.
    GeneralInfo panel(
        { Json { { "vpfrEnabled", false } }, internal, Json { { "serialNumber", "SN9" }, { "info", "P8" } } },
        answers.source(&ws));
    const QStringList texts = panel.texts();
    QVERIFY(contains(texts, "lpfr"));
    // Put together from softwareVersion, versionCode and branch: "3.1", 31 and "rel" become "3.1
    // (31-rel)".
    QVERIFY(contains(texts, "lpfrVersion: 3.1 (31-rel)"));
    QVERIFY(contains(texts, "secureElementOutgoingPackages:  4"));
    QVERIFY(contains(texts, "secureElementFailedPackages:  0"));
    QVERIFY(contains(texts, "secureElementAmountSum:  1.234,50"));
    QVERIFY(contains(texts, "cardPinRequired"));
    // A posId without "/" has an empty version.
    QVERIFY(contains(texts, "esirVersion:  (1-main)"));
    QVERIFY(contains(texts, "esirNr: ESIR-77"));
    QVERIFY(contains(texts, "syncQueueSize: 2"));
    QVERIFY(contains(texts, "serialNumber: SN9"));
    QVERIFY(!shown(&panel, "settingsProgress"));
    // Only the list with entries offers its search icon.
    QCOMPARE(shownCount(&panel, "showPackages"), 1);

    // The status channel switches the processor to the virtual one: the local card goes.
    ws.values.vpfrModeEnabled = true;
    // The settings handed to the panel still say vpfrEnabled is false, so the flag from the
    // channel has to win over them.
    ws.notify();
    const QStringList virtualTexts = panel.texts();
    QVERIFY(contains(virtualTexts, "vpfr"));
    // The settings carry no certificate fields, so the card reports the certificate as not
    // available instead of printing an empty line.
    QVERIFY(contains(virtualTexts, "certificateNotAvailable"));
    QVERIFY(contains(virtualTexts, "pakRequired"));
    QVERIFY(!contains(virtualTexts, "lpfrVersion: 3.1 (31-rel)"));

    // Without settings: the heading keeps its progress bar and no processor card shows.
    GeneralInfo waiting({ std::nullopt, internal, std::nullopt }, answers.source(&ws));
    QVERIFY(shown(&waiting, "settingsProgress"));
    // The channel still has vpfrModeEnabled set from above. The line is therefore missing because
    // there are no settings, not because the local processor is in use.
    QVERIFY(!contains(waiting.texts(), "pakRequired"));
}

void TestUiInfo::certificateDates_data()
{
    QTest::addColumn<QString>("validFrom");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ISO date") << "2024-05-01T13:45:00.000"
                              << "01.05.2024";
    QTest::newRow("unreadable date shows a dash") << "not a date"
                                                  << "-";
    // The null QString is a marker, not a value to parse: the test leaves the key out of the
    // settings when it sees one.
    QTest::newRow("absent date shows nothing") << QString() << "";
}

// Builds a panel per row and looks for the full certificate line, in which only the start date
// varies.
void TestUiInfo::certificateDates()
{
    QFETCH(QString, validFrom);
    QFETCH(QString, expected);
    ViewsFixture fixture;
    FakeWsNotifier ws;
    // The certificate line belongs to the virtual processor's card, so that mode must be on before
    // the panel is built.
    ws.values.vpfrModeEnabled = true;
    FakeInfoAnswers answers;
    Json settings { { "vpfrCertificateSerialNumber", "C1" }, { "vpfrCertificateBusinessName", "Shop" },
        { "vpfrCertificateShopName", "One" }, { "vpfrCertificateAddress", "Street 1" },
        { "vpfrCertificateCity", "Novi Sad" }, { "vpfrCertificateValidTo", "2026-01-31" } };
    // isNull() and not isEmpty(), since only the null string of the last row means that the key is
    // absent.
    if (!validFrom.isNull())
        settings["vpfrCertificateValidFrom"] = validFrom.toStdString();
    GeneralInfo panel({ settings, std::nullopt, std::nullopt }, answers.source(&ws));
    // The end date is given without a time and still reads 31.01.2026. With an absent start date
    // the line has two spaces in a row, "validfrom:  to 31.01.2026", because the label and the
    // "to" keep theirs.
    QVERIFY(contains(panel.texts(),
        "certificate: C1, Shop, One, Street 1, Novi Sad, validfrom: " + expected + " to 31.01.2026"));
}

// The functions under test are called here, while the table is being filled, and texts() only
// compares the results. No fixture exists at this point, so what is called here has to work
// without one.
void TestUiInfo::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // Cut, not rounded: 1366.7 becomes 1366 where rounding would give 1367, and a ratio of 1.25
    // becomes 1.
    QTest::newRow("screen cut to whole numbers")
        << info_texts::screenSize(1366.7, 768.4, 1.25) << "1366x768, DPR 1";
    // The version is what follows the slash in "AB/2.4.1". The number and the branch go in the
    // parentheses.
    QTest::newRow("esir version from posId")
        << info_texts::esirVersion("AB/2.4.1", 12, "prod") << "2.4.1 (12-prod)";
    QTest::newRow("package time without zone")
        << info_texts::packageTime(Json { { "lastModified", "2024-05-01T13:45:10" } })
        << "01.05.2024 13:45:10";
    // The Z must not move the time to the zone of the machine: 13:45:10 stays 13:45:10 wherever
    // the test runs.
    QTest::newRow("package time in UTC stays UTC")
        << info_texts::packageTime(Json { { "lastModified", "2024-05-01T13:45:10Z" } })
        << "01.05.2024 13:45:10";
    QTest::newRow("unreadable package time")
        << info_texts::packageTime(Json { { "lastModified", "soon" } }) << "-";
    QTest::newRow("missing package time") << info_texts::packageTime(Json::object()) << "-";
    // The key is present but holds the number 5, which gives a dash. A key that is absent gives
    // nothing at all, as certificateDates() checks.
    QTest::newRow("settings date not a text") << info_texts::settingsDate(Json { { "d", 5 } }, "d") << "-";
}

void TestUiInfo::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// Builds three screens one after another, each with its own answers but with the same service and
// notifier. Values written by one block are still there in the next, so the order of the blocks
// matters.
void TestUiInfo::reads()
{
    ViewsFixture fixture;
    DataService& state = DataService::instance();
    state.cashier = cashierWith(true);
    FakeWsNotifier ws;

    // Another maker: no internal status is asked for; an error answer leaves the settings absent.
    {
        FakeInfoAnswers answers;
        // The colon and the comma inside the text check that the info line is shown whole, not
        // split into parts.
        answers.device = Json { { "serialNumber", "SN1" }, { "info", "Model: P8, x" } };
        answers.debugInfo = Json { { "syncQueueSize", 6 } };
        answers.status = statusOf("Other");
        Info info(false, answers.source(&ws));
        QCOMPARE(answers.internalStatusReads, 0);
        QVERIFY(!info.state().internalStatus);
        QVERIFY(!info.state().settings);
        QCOMPARE(info.state().device, answers.device);
        // The queue size from the debug answer is passed on to the status channel, which the fake
        // records.
        QCOMPARE(ws.syncQueueSizeWritten, 6);
        QVERIFY(state.lpfrStatus);
        QCOMPARE(state.lpfrStatus->make, QStringLiteral("Other"));
        QVERIFY(contains(info.generalInfo()->texts(), "info: Model: P8, x"));
    }
    // The product's own processor: its internal status and amount sum are read.
    {
        FakeInfoAnswers answers;
        answers.status = statusOf("Malvo");
        InternalStatus internal;
        internal.secureElementAmountSum = 99.5;
        answers.internalStatus = internal;
        answers.settings = Json { { "vpfrEnabled", false } };
        // The first block left 6 here. Setting a value that no answer contains makes a stray write
        // visible, and the check below expects -1 to be still there.
        ws.syncQueueSizeWritten = -1;
        Info info(false, answers.source(&ws));
        QCOMPARE(answers.internalStatusReads, 1);
        QVERIFY(info.state().internalStatus);
        QVERIFY(info.state().settings);
        QCOMPARE(ws.amountSumWritten, std::optional<double>(99.5));
        // Failed device and debug reads leave their values alone and show nothing.
        QVERIFY(!info.state().device);
        QCOMPARE(ws.syncQueueSizeWritten, -1);
        // Looks for the bare label with nothing after it, which is what a missing device would
        // leave if the line were printed all the same.
        QVERIFY(!contains(info.generalInfo()->texts(), "serialNumber: "));
    }
    // A failed status read: nothing further is read and the status stays as it was.
    {
        FakeInfoAnswers answers;
        // The status is left unanswered but the settings do have an answer. If the screen still
        // has no settings, they were never asked for.
        answers.settings = Json::object();
        state.lpfrStatus = statusOf("Kept");
        Info info(false, answers.source(&ws));
        QVERIFY(!info.state().settings);
        QCOMPARE(state.lpfrStatus->make, QStringLiteral("Kept"));
        QVERIFY(shown(info.generalInfo(), "settingsProgress"));
    }
}

// Built on the wide layout, the screen keeps no panel of its own and places a GeneralInfo in the
// route's history instead. That copy must already hold the settings that were read.
void TestUiInfo::wideLayoutPutsPanelInPane()
{
    ViewsFixture fixture;
    DataService::instance().cashier = cashierWith(true);
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    route.setIsLarge(true);
    FakeWsNotifier ws;
    FakeInfoAnswers answers;
    answers.status = statusOf("Other");
    answers.settings = Json::object();
    Info info(false, answers.source(&ws));
    QVERIFY(!info.generalInfo());
    QCOMPARE(route.history().size(), 1);
    auto* pane = qobject_cast<GeneralInfo*>(route.history().first().page.data());
    QVERIFY(pane);
    QVERIFY(pane->data().settings);
}

// Takes one screen through narrow, wide, narrow, wide, and then wide again after the pane was
// closed. The reads happen once, so each panel that appears has to be filled from what the screen
// kept.
void TestUiInfo::panelFollowsTheWidth()
{
    ViewsFixture fixture;
    DataService::instance().cashier = cashierWith(true);
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    FakeWsNotifier ws;
    FakeInfoAnswers answers;
    answers.status = statusOf("Other");
    answers.settings = Json { { "vpfrEnabled", true } };

    // Opened narrow: the panel is in the column.
    Info info(false, answers.source(&ws));
    QVERIFY(info.generalInfo());
    QVERIFY(route.history().isEmpty());

    // Widened: the panel moves to the pane, with what was read.
    route.setIsLarge(true);
    // The move is not expected by the time setIsLarge() returns, so the test keeps running the
    // event loop until it has happened.
    QTRY_COMPARE(route.history().size(), 1);
    QVERIFY(!info.generalInfo());
    auto* pane = qobject_cast<GeneralInfo*>(route.history().first().page.data());
    QVERIFY(pane);
    QVERIFY(pane->data().settings);

    // Narrowed: back in the column at once.
    route.setIsLarge(false);
    QTRY_VERIFY(info.generalInfo());
    // "vpfr" comes from the settings that were read, so it proves that the panel in the column was
    // filled and not just created.
    QVERIFY(contains(info.generalInfo()->texts(), "vpfr"));

    // Widened again: the pane still holds its copy; no second one.
    route.setIsLarge(true);
    QTRY_VERIFY(!info.generalInfo());
    // Lets pending events run once more, so that a second copy pushed late would be counted by the
    // next line.
    QTest::qWait(0);
    QCOMPARE(route.history().size(), 1);
    QCOMPARE(route.history().first().page.data(), pane);

    // The pane was closed meanwhile: widening brings a fresh copy.
    route.setIsLarge(false);
    QTRY_VERIFY(info.generalInfo());
    // Empties the pane, so `pane` must not be used from here on. The last check asks only for a
    // GeneralInfo of some kind.
    route.cleanHistory();
    route.setIsLarge(true);
    QTRY_COMPARE(route.history().size(), 1);
    QVERIFY(qobject_cast<GeneralInfo*>(route.history().first().page.data()));
}

// Remembers the pointers of the widgets, changes the data under them and compares the pointers
// again. Rebuilding a part would show the right texts but fail here.
void TestUiInfo::updatesInPlace()
{
    ViewsFixture fixture;
    DataService& state = DataService::instance();
    state.cashier = cashierWith(true);
    state.deviceData = Json { { "posId", "ESIR-1" } };
    FakeWsNotifier ws;
    ws.values.warningsCount = 1;
    ws.values.lastWsMessage = Json::parse(R"({"data":{"warnings":["1500"]}})");
    FakeInfoAnswers answers;
    answers.status = statusOf("Other");
    answers.settings = Json::object();
    Info info(false, answers.source(&ws));

    QLabel* name = info.nameLabel();
    QPushButton* logout = info.logoutButton();
    AlertCards* alerts = info.alertCards();
    GeneralInfo* panel = info.generalInfo();
    QWidget* warnings = alerts->card(AlertCards::Kind::warnings);
    // All descendants in order. Comparing this list later shows that nothing inside the panel was
    // added, dropped or replaced.
    const QList<QWidget*> panelWidgets = panel->findChildren<QWidget*>();
    QVERIFY(name && logout && alerts && panel && warnings);

    // The state service and the status channel change: the same widgets show the new values.
    state.cashier->name = QStringLiteral("Bojana");
    state.deviceData = Json { { "posId", "ESIR-2" } };
    state.notifyListeners();
    // The count stays at 1 and only the code changes, so the card has to follow the message and
    // not just the count.
    ws.values.lastWsMessage = Json::parse(R"({"data":{"warnings":["1300"]}})");
    ws.values.syncQueueSize = 5;
    ws.notify();

    QCOMPARE(info.nameLabel(), name);
    QCOMPARE(name->text(), QStringLiteral("Bojana"));
    QCOMPARE(info.logoutButton(), logout);
    QCOMPARE(info.alertCards(), alerts);
    QCOMPARE(alerts->card(AlertCards::Kind::warnings), warnings);
    QCOMPARE(alerts->entryTexts(), QStringList { "w1300" });
    QCOMPARE(info.generalInfo(), panel);
    QCOMPARE(panel->findChildren<QWidget*>(), panelWidgets);
    QVERIFY(contains(panel->texts(), "esirNr: ESIR-2"));
    QVERIFY(contains(panel->texts(), "syncQueueSize: 5"));
}

// Needs only the translator and no fixture, as the function is called without a list object. The
// position 2 is printed as given: "2. invoice X-9".
void TestUiInfo::packageLines()
{
    FakeTranslator::Scope translator;
    QCOMPARE(PackageList::packageLines(
                 2, Json { { "objectName", "X-9" }, { "lastModified", "2024-01-02T03:04:05" } }),
        (QStringList { "2. invoice X-9", "timeOfIssue: 02.01.2024 03:04:05" }));
}

void TestUiInfo::screenLineFollowsTheWindow()
{
    ViewsFixture fixture;
    FakeWsNotifier ws;
    FakeInfoAnswers answers;
    QWidget window;
    // The window has no layout that would size the panel, so the line checked below can only match
    // if it reports the size of the window.
    auto* panel = new GeneralInfo({}, answers.source(&ws), &window);
    window.resize(820, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(contains(panel->texts(), "screen: 820x600, DPR 1"));
    window.resize(1024, 700);
    // The resize reaches the panel through events, so the new line is waited for.
    QTRY_VERIFY(contains(panel->texts(), "screen: 1024x700, DPR 1"));
}

void TestUiInfo::backGoesHome()
{
    ViewsFixture fixture;
    FakeWsNotifier ws;
    FakeInfoAnswers answers;
    Navigator navigator;
    navigator.push(new QLabel(QStringLiteral("below")));
    auto* info = new Info(true, answers.source(&ws));
    navigator.push(info);
    QVERIFY(info->navigationBar());
    auto* back = qobject_cast<QAbstractButton*>(info->appBar()->leadingControl());
    QVERIFY(back);
    back->click();
    // Two pages again: "below" is still there and the home page has taken the place of the info
    // screen. A plain step back would leave one.
    QCOMPARE(navigator.pageCount(), 2);
    auto* home = qobject_cast<PlaceholderPage*>(navigator.currentPage());
    QVERIFY(home);
    QCOMPARE(home->routeName(), QString());
}

void TestUiInfo::logoutLeavesOnlyLogin()
{
    ViewsFixture fixture;
    DataService& state = DataService::instance();
    state.cashier = cashierWith(true);
    // One item is put in the invoice so that the empty list at the end is the result of logging
    // out.
    state.invoice.items.append(Item {});
    FakeWsNotifier ws;
    FakeInfoAnswers answers;
    Navigator navigator;
    navigator.push(new QLabel(QStringLiteral("shell")));
    auto* info = new Info(true, answers.source(&ws));
    navigator.push(info);
    info->logoutButton()->click();
    // Both the shell and the info screen must be gone. If the login page were only pushed on top,
    // the count would be 3.
    QCOMPARE(navigator.pageCount(), 1);
    auto* login = qobject_cast<PlaceholderPage*>(navigator.currentPage());
    QVERIFY(login);
    QCOMPARE(login->routeName(), QStringLiteral("login"));
    QVERIFY(state.invoice.items.isEmpty());
}

// Generates main() for the test class. The moc file has to be included after it because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestUiInfo)
#include "test_ui_info.moc"
