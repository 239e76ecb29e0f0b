/*
 * Checks what the navigation bar computes and does from cashier rights, device settings and status
 * frames. The tests set those inputs through process-wide objects (Env, DataService, the logged-in
 * cashier) and push frames with the fixture. They then read the static
 * MyNavigation::navigationItems() or click a real bar. A pushed frame arrives asynchronously, so a
 * test waits until its effect shows in WsUtils or in the items before it compares anything else.
 * init() and cleanup() rebuild the fixture and empty Env around every data row, while the tests
 * that set a root Navigator clear it themselves at their end.
 */
#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "shell_fixture.h"
#include "utils/env.h"
#include "utils/navigator.h"
#include "utils/ws_utils.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/placeholder_page.h"

#include <QToolButton>
#include <QTest>

namespace {

// Turns the colour word of a data row into the expected colour. It is called when the comparison
// is made, not when the rows are built, so "error" follows the theme active at that moment.
QColor namedColor(const QString& name)
{
    if (name == QLatin1String("error"))
        return theme_applier::activeTheme().colorScheme.error;
    // Values are 0xAARRGGBB: 0xFFF44336 is alpha 255, red 244, green 67, blue 54. The alpha byte
    // has to be written out because fromRgba() below keeps it.
    static const QHash<QString, QRgb> colors {
        { QStringLiteral("red"), 0xFFF44336 },
        { QStringLiteral("green"), 0xFF4CAF50 },
        { QStringLiteral("orangeAccent"), 0xFFFFAB40 },
        { QStringLiteral("lightBlue"), 0xFF03A9F4 },
        { QStringLiteral("grey"), 0xFF9E9E9E },
        { QStringLiteral("black"), 0xFF000000 },
        { QStringLiteral("blueAccent"), 0xFF448AFF },
    };
    // A word missing from the table gives 0, fully transparent black, so a misspelt row fails
    // against an opaque badge colour instead of matching "black".
    return QColor::fromRgba(colors.value(name));
}

} // namespace

// The five main menu items: badges from the status channel, colours from the cashier's rights, and
// the bar's own taps.
class TestUiNavBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void badges_data();
    void badges();
    void statusDot_data();
    void statusDot();
    void itemsFollowRights_data();
    void itemsFollowRights();
    void routeMode_data();
    void routeMode();
    void tapsGoToTheCallbackWhenGiven();
    void asksForStatusAfterShowing_data();
    void asksForStatusAfterShowing();
    void screenshot();

private:
    // Lives from init() to cleanup(), so each data row has a fixture of its own and sees none of
    // the frames recorded by an earlier one.
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestUiNavBar::init()
{
    // Emptied before the fixture is built, so that it starts without anything loaded into Env
    // earlier.
    Env::clear();
    m_fixture = std::make_unique<ShellFixture>();
}

void TestUiNavBar::cleanup()
{
    // The fixture goes first, while Env still holds what the test loaded. Qt Test calls cleanup()
    // after a failed row too, so CLOUD=true from statusDot() does not reach the next one.
    m_fixture.reset();
    Env::clear();
}

void TestUiNavBar::badges_data()
{
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<bool>("eInvoiceOverview");
    QTest::addColumn<QString>("frameType");
    QTest::addColumn<QString>("frameData");
    // Position in navigationItems(): 0 is homepage, 1 transactions, 3 info, the same order that
    // itemsFollowRights() checks by label.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text"); // empty: no badge
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("fontSize");

    const QStringList all { "invoice", "transactions", "reports" };
    // This row and the next pin the limit: 9 is still shown as "9", 10 becomes "10+" and takes the
    // smaller font, 10 instead of 14.
    QTest::newRow("9 unread purchase invoices") << all << true << "EFakturaUpdate"
                                                << R"({"purchaseInvoicesUnreadCount": 9})" << 1 << "9"
                                                << "green" << 14;
    QTest::newRow("10 unread purchase invoices") << all << true << "EFakturaUpdate"
                                                 << R"({"purchaseInvoicesUnreadCount": 10})" << 1 << "10+"
                                                 << "green" << 10;
    QTest::newRow("unread invoices without the e-invoice overview right")
        << all << false << "EFakturaUpdate"
        << R"({"purchaseInvoicesUnreadCount": 4})" << 1 << ""
        << "" << 0;
    // The quotes inside the raw string belong to the JSON: the queue size travels as the string
    // "3", not as a number.
    QTest::newRow("3 in the fiscal queue") << all << false << "TaxCoreQueueSizeUpdate"
                                           << R"("3")" << 0 << "3"
                                           << "red" << 14;
    QTest::newRow("12 in the fiscal queue") << all << false << "TaxCoreQueueSizeUpdate"
                                            << R"("12")" << 0 << "10+"
                                            << "red" << 10;
    QTest::newRow("queue without the invoice right")
        << QStringList { "transactions" } << false << "TaxCoreQueueSizeUpdate"
        << R"("3")" << 0 << ""
        << "" << 0;
    // The text is the sum over the three lists, 0 + 2 + 5 = 7, while the colour comes from the
    // gravest list that is not empty, here the warnings.
    QTest::newRow("2 warnings and 5 informations")
        << all << false << "AlertsUpdate"
        << R"({"criticals": [], "warnings": [1, 2], "informations": [1, 2, 3, 4, 5]})" << 3 << "7"
        << "orangeAccent" << 11;
    QTest::newRow("one critical colours the badge")
        << all << false << "AlertsUpdate"
        << R"({"criticals": [1], "warnings": [1, 2], "informations": []})" << 3 << "3"
        << "error" << 11;
    QTest::newRow("informations only")
        << all << false << "AlertsUpdate"
        << R"({"criticals": [], "warnings": [], "informations": [1]})" << 3 << "1"
        << "lightBlue" << 11;
    // Alerts are capped differently from the two counters above: ten of them read "9+", not "10+".
    QTest::newRow("ten alerts")
        << all << false << "AlertsUpdate"
        << R"({"criticals": [], "warnings": [], "informations": [1,2,3,4,5,6,7,8,9,10]})" << 3 << "9+"
        << "lightBlue" << 11;
    QTest::newRow("no alerts, no badge")
        << all << false << "AlertsUpdate"
        << R"({"criticals": [], "warnings": [], "informations": []})" << 3 << ""
        << "" << 0;
    QTest::newRow("info badge without any right")
        << QStringList {} << false << "AlertsUpdate"
        << R"({"criticals": [], "warnings": [1], "informations": []})" << 3 << "1"
        << "orangeAccent" << 11;
}

void TestUiNavBar::badges()
{
    QFETCH(QStringList, sections);
    QFETCH(bool, eInvoiceOverview);
    QFETCH(QString, frameType);
    QFETCH(QString, frameData);
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(QString, color);
    QFETCH(int, fontSize);

    ShellFixture::loginCashier(sections, eInvoiceOverview);
    // Parsed once, so the value pushed is the very one that arrived() compares with below.
    const Json sent = Json::parse(frameData.toStdString());
    QVERIFY(m_fixture->pushStatus(frameType, sent));
    // Builds the items anew on each call, so the polling below sees new frames; -1 selects no
    // item. The badge is returned as a copy, since the list it comes from is gone after the call.
    const auto badgeOf = [item] { return MyNavigation::navigationItems(-1).at(item).badge; };
    if (text.isEmpty()) {
        // The frame must have arrived before the absence of a badge means anything.
        const auto arrived = [&] {
            const WsStatusValues& values = WsUtils::instance().values();
            // For alerts the whole payload is compared with the last message. contains() has to
            // come first: operator[] on a const JSON object may not be used with a missing key.
            if (frameType == QLatin1String("AlertsUpdate"))
                return values.lastWsMessage.contains("data") && values.lastWsMessage["data"] == sent;
            if (frameType == QLatin1String("EFakturaUpdate"))
                return values.purchaseInvoicesUnreadCount == sent["purchaseInvoicesUnreadCount"].get<int>();
            // The payload is a JSON string and the stored size a number, hence the conversion: "3"
            // is compared as 3.
            return values.taxCoreQueueSize == std::stoi(sent.get<std::string>());
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 15000);
        QVERIFY(!badgeOf().has_value());
        return;
    }
    // has_value() guards the access to the text while no badge exists yet. Colour and size are
    // compared only after the expected text has shown up.
    QTRY_VERIFY(badgeOf().has_value() && badgeOf()->text == text);
    QCOMPARE(badgeOf()->color, namedColor(color));
    QCOMPARE(badgeOf()->fontSize, fontSize);
}

void TestUiNavBar::statusDot_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<bool>("vpfr");
    QTest::addColumn<QString>("color"); // empty: no dot

    QTest::newRow("stopped") << "Stopped" << false << false << "grey";
    QTest::newRow("failed") << "Failed" << false << false << "black";
    QTest::newRow("no smart card") << "SmartCardNotPresent" << false << false << "red";
    QTest::newRow("PIN required") << "PinRequired" << false << false << "orangeAccent";
    QTest::newRow("running offline") << "RunningOffline" << false << false << "blueAccent";
    QTest::newRow("running") << "Running" << false << false << "";
    // Both exclusion rows use "Failed", which gives a black dot on its own, so a missing dot can
    // only come from the cloud or vpfr flag.
    QTest::newRow("cloud never shows the dot") << "Failed" << true << false << "";
    QTest::newRow("virtual processor never shows the dot") << "Failed" << false << true << "";
}

void TestUiNavBar::statusDot()
{
    QFETCH(QString, state);
    QFETCH(bool, cloud);
    QFETCH(bool, vpfr);
    QFETCH(QString, color);

    if (cloud)
        Env::loadText("CLOUD=true\n");
    // Replaces the whole settings object. The inner pair starts with a string, so the braces make
    // the JSON object {"vpfrEnabled": ...}, not an array.
    DataService::instance().deviceSettings = Json { { "vpfrEnabled", vpfr } };
    QVERIFY(m_fixture->pushStatus(QStringLiteral("StatusUpdate"), Json(state.toStdString())));
    // Once the state has arrived the rest can be compared at once; without this wait the rows that
    // expect no dot would pass before the frame came.
    QTRY_COMPARE(WsUtils::instance().values().lpfrState, state);

    const auto settings = MyNavigation::navigationItems(0).at(MyNavigation::kSettings);
    if (color.isEmpty()) {
        QVERIFY(!MyNavigation::lpfrStatusColor().has_value());
        QVERIFY(!settings.badge.has_value());
        return;
    }
    // The expected colour is wrapped in an optional so that a missing colour fails the comparison
    // instead of being dereferenced.
    QCOMPARE(MyNavigation::lpfrStatusColor(), std::optional<QColor>(namedColor(color)));
    QVERIFY(settings.badge.has_value());
    // The dot is a badge whose text is a single space: present, but with nothing to read.
    QCOMPARE(settings.badge->text, QStringLiteral(" "));
    QCOMPARE(settings.badge->color, namedColor(color));
}

void TestUiNavBar::itemsFollowRights_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<int>("selected");
    // One flag per item, in the order homepage, transactions, reports, info, settings.
    QTest::addColumn<QList<bool>>("enabled");

    QTest::newRow("no cashier: only info and settings")
        << false << QStringList {} << -1 << QList<bool> { false, false, false, true, true };
    QTest::newRow("every section") << true << QStringList { "invoice", "transactions", "reports" } << -1
                                   << QList<bool> { true, true, true, true, true };
    QTest::newRow("reports only") << true << QStringList { "reports" } << -1
                                  << QList<bool> { false, false, true, true, true };
    // The selected item takes the highlight and no colour of its own.
    QTest::newRow("the selected item counts as enabled")
        << true << QStringList {} << 0 << QList<bool> { true, false, false, true, true };
}

void TestUiNavBar::itemsFollowRights()
{
    QFETCH(bool, loggedIn);
    QFETCH(QStringList, sections);
    QFETCH(int, selected);
    QFETCH(QList<bool>, enabled);

    if (loggedIn)
        ShellFixture::loginCashier(sections);
    const auto items = MyNavigation::navigationItems(selected);
    QCOMPARE(items.size(), 5);
    const QColor disabled = theme_applier::activeTheme().disabledColor;
    const QStringList labels { "homepage", "transactions", "reports", "info", "settings" };
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i).label, labels.at(i));
        QCOMPARE(items.at(i).enabled(), enabled.at(i));
        // An empty optional never equals a colour, so an enabled item passes with no icon colour
        // or with one of its own, while a disabled item must carry exactly the theme's disabled
        // colour.
        if (i == selected)
            QVERIFY(!items.at(i).iconColor.has_value());
        else
            QCOMPARE(items.at(i).iconColor == disabled, !enabled.at(i));
    }
}

void TestUiNavBar::routeMode_data()
{
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<int>("index");
    // The empty string is taken, being the route name of the home page, so "nothing opens" needs a
    // mark of its own.
    QTest::addColumn<QString>("route"); // "-": nothing opens

    const QStringList all { "invoice", "transactions", "reports" };
    QTest::newRow("home") << all << 0 << "";
    QTest::newRow("transactions") << all << 1 << "transactions";
    QTest::newRow("reports") << all << 2 << "reports";
    QTest::newRow("info") << QStringList {} << 3 << "info";
    QTest::newRow("settings") << QStringList {} << 4 << "settings";
    QTest::newRow("home without the right") << QStringList { "transactions" } << 0 << "-";
    QTest::newRow("transactions without the right") << QStringList { "invoice" } << 1 << "-";
    QTest::newRow("reports without the right") << QStringList { "invoice" } << 2 << "-";
}

void TestUiNavBar::routeMode()
{
    QFETCH(QStringList, sections);
    QFETCH(int, index);
    QFETCH(QString, route);

    ShellFixture::loginCashier(sections);
    Navigator navigator;
    Navigator::setRoot(&navigator);
    // Made without a callback, unlike in tapsGoToTheCallbackWhenGiven(), so a click has to open
    // the page through the root navigator.
    auto* bar = new MyNavigation(MyNavigation::kSettings);
    navigator.push(bar);
    QTest::mouseClick(bar->itemButton(index), Qt::LeftButton);

    if (route == QLatin1String("-")) {
        // The one page is the bar itself, pushed above; a tap that opens something makes it two.
        QCOMPARE(navigator.pageCount(), 1);
    } else {
        QCOMPARE(navigator.pageCount(), 2);
        auto* page = qobject_cast<PlaceholderPage*>(navigator.currentPage());
        QVERIFY(page);
        QCOMPARE(page->routeName(), route);
    }
    // The navigator is a local object, so the root must not go on pointing to it after the return.
    Navigator::setRoot(nullptr);
}

void TestUiNavBar::tapsGoToTheCallbackWhenGiven()
{
    Navigator navigator;
    Navigator::setRoot(&navigator);
    QList<int> taps;
    auto* bar = new MyNavigation(MyNavigation::kHome, [&taps](int index) { taps << index; });
    navigator.push(bar);
    // Disabled items still reach the callback: the shell decides what a tap does.
    for (int i : { 2, 4, 0 })
        QTest::mouseClick(bar->itemButton(i), Qt::LeftButton);
    // Compares order as well as number of taps. No cashier is logged in, so item 2 (reports) is a
    // disabled one. The parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(taps, (QList<int> { 2, 4, 0 }));
    // With a callback the bar opens nothing by itself: only its own page is there.
    QCOMPARE(navigator.pageCount(), 1);
    Navigator::setRoot(nullptr);
}

void TestUiNavBar::asksForStatusAfterShowing_data()
{
    QTest::addColumn<QString>("apiKey");
    QTest::addColumn<bool>("asksForEInvoices");
    QTest::newRow("e-invoicing set up") << "key-123" << true;
    QTest::newRow("no e-invoicing") << "" << false;
}

void TestUiNavBar::asksForStatusAfterShowing()
{
    QFETCH(QString, apiKey);
    QFETCH(bool, asksForEInvoices);

    DataService::instance().deviceSettings = Json { { "eFakturaApiKey", apiKey.toStdString() } };
    MyNavigation bar(MyNavigation::kInfo);
    bar.show();
    // Searches all frames the simulator has received so far, joined into one text, so it does not
    // matter when or between which others the request came.
    const auto received = [this](const char* request) {
        return m_fixture->sim().webSocketFramesReceived().join(QString()).contains(QLatin1String(request));
    };
    // Asked for in both rows. It also shows that the bar's requests reach the simulator, without
    // which the absence checked below would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(received("GetAlerts"), 15000);
    if (asksForEInvoices) {
        QTRY_VERIFY_WITH_TIMEOUT(received("GetEFakturaUpdate"), 15000);
    } else {
        // An absence cannot be waited for, so a late request gets one second to turn up.
        QTest::qWait(1000);
        QVERIFY(!received("GetEFakturaUpdate"));
    }
}

void TestUiNavBar::screenshot()
{
    ShellFixture::loginCashier({ "invoice", "transactions" }, true);
    // 12 unread is above the limit, so the picture shows the capped "10+" form beside the plain
    // "4" of the fiscal queue.
    QVERIFY(m_fixture->pushStatus(
        QStringLiteral("EFakturaUpdate"), Json { { "purchaseInvoicesUnreadCount", 12 } }));
    QVERIFY(m_fixture->pushStatus(QStringLiteral("TaxCoreQueueSizeUpdate"), Json("4")));
    QVERIFY(m_fixture->pushStatus(QStringLiteral("StatusUpdate"), Json("PinRequired")));
    QTRY_COMPARE(WsUtils::instance().values().lpfrState, QStringLiteral("PinRequired"));
    MyNavigation bar(MyNavigation::kTransactions);
    bar.resize(420, bar.sizeHint().height());
    bar.show();
    // The queue badge on the first item is waited for separately, so that it is there when the
    // picture is taken.
    QTRY_VERIFY(MyNavigation::navigationItems(1).at(0).badge.has_value());
    const QImage image = bar.grab().toImage();
    // save() reports failure only by its result, for instance when the folder cannot be written
    // to.
    QVERIFY(image.save(shellScreenshotDir() + QStringLiteral("/nav_bar_badges.png")));
}

QTEST_MAIN(TestUiNavBar)
#include "test_ui_nav_bar.moc"
