/*
 * Opens a real shell in a navigator window of a chosen size, works it with clicks, key events and
 * route pushes, and reads the result back from the layout's slots, the route singleton and the
 * page stack. Each test starts from a new fixture with a logged-in cashier, and openShell() then
 * builds the window; a test that needs other rights or another scale has to set them before that
 * call. Much of what is checked lives in process-wide objects such as the route, the data service,
 * the scale and the environment, so tests can affect one another through them. Tables of rows
 * cover the width borders, the rights, the key sequences and the opening menus.
 */
#include "adaptive_scaffold/adaptive_layout.h"
#include "adaptive_scaffold/adaptive_scaffold.h"
#include "layouts/flexible_layout.h"
#include "layouts/home_layout.h"
#include "layouts/home_page.h"
#include "layouts/menu_screens.h"
#include "layouts/secondary_pane.h"
#include "layouts/standard_layout.h"
#include "layouts/theme_logo.h"
#include "services/data_service.h"
#include "shell_fixture.h"
#include "utils/env.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "utils/ws_utils.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/placeholder_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

namespace {

// The rights init() logs in with. The tables show that "invoice" opens home, while "transactions"
// and "reports" open menus 1 and 2; info and the settings open without any of them.
const QStringList kAllSections { "invoice", "transactions", "reports" };

// One object serves the whole process, so the selected menu and the history read here belong to
// whichever shell was opened last.
AdaptiveLayoutRoute& route()
{
    return AdaptiveLayoutRoute::instance();
}

// Delivers the event straight to the target, wherever the focus is, and returns after it has been
// handled. It exists beside QTest's key functions because the tests must choose the auto-repeat
// mark themselves.
void sendKey(QWidget* target, QEvent::Type type, int key, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

} // namespace

// The shell: width classes, the pane, the menus and their bodies, the print keys, and the one shell
// per page stack.
class TestUiShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every row of a table, not just once per function,
    // and pairs a table with its test by the _data suffix. Renaming one without the other cuts the
    // test off from its rows.
    void init();
    void cleanup();
    void widthClasses_data();
    void widthClasses();
    void paneBesideTheBodyOutsideHome();
    void widthChangesKeepTheMenu();
    void railArrowWidensTheRail();
    void disabledDestinationsAreIgnored_data();
    void disabledDestinationsAreIgnored();
    void bottomBarSelectsMenus();
    void paneShowsPushedPages();
    void goingHomeFromInsideThePane();
    void printKeys_data();
    void printKeys();
    void openingMenu_data();
    void openingMenu();
    void selectedIndexArgument_data();
    void selectedIndexArgument();
    void homeRouteReturnsToTheExistingShell_data();
    void homeRouteReturnsToTheExistingShell();
    void asksForStatusWhenShown();
    void themeLogo_data();
    void themeLogo();
    void screenshots_data();
    void screenshots();
    void bodiesAndPanePagesAreSelectionAreas();

private:
    // A window of `width` × `height` holding a navigator with the shell as its first page.
    HomeLayout* openShell(int width, int height, std::optional<int> selectedIndex = std::nullopt);
    // Null before openShell() and again once the shell is destroyed. slot() and rail() use the
    // result unchecked, so call them only after openShell() has succeeded.
    FlexibleLayout* flexible() const { return m_shell ? m_shell->flexibleLayout() : nullptr; }
    SlotLayout* slot(SlotId id) const { return flexible()->adaptiveLayout()->slotLayout(id); }
    // Null when the primary navigation slot holds something other than a NavigationRailBox.
    NavigationRail* rail() const;

    std::unique_ptr<ShellFixture> m_fixture;
    std::unique_ptr<Navigator> m_navigator;
    // Goes null by itself when the shell is destroyed, so a shell that is gone is not mistaken for
    // a live one.
    QPointer<HomeLayout> m_shell;
};

void TestUiShell::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    // A default that a test may replace by logging in again, as long as it does so before the
    // shell is opened.
    ShellFixture::loginCashier(kAllSections);
    HomeLayout::registerRoute();
}

// Runs after a failed test too. The window goes first, while the fixture it was opened under is
// still there. The scale must return to 1: left at 2, the next window of 1400 pixels would count
// as 700 logical pixels and get the bottom bar instead of a rail.
void TestUiShell::cleanup()
{
    m_navigator.reset();
    Navigator::setRoot(nullptr);
    Scale::setFactor(1);
    m_fixture.reset();
}

// Returns null if the window was not exposed in time or the shell has no flexible layout yet, so
// callers wrap it in QVERIFY. Without a selectedIndex the shell picks its own opening menu from
// the cashier's rights.
HomeLayout* TestUiShell::openShell(int width, int height, std::optional<int> selectedIndex)
{
    m_navigator = std::make_unique<Navigator>();
    Navigator::setRoot(m_navigator.get());
    // Sized before the shell is pushed and shown, so that the shell starts in the width class
    // under test instead of passing through another one.
    m_navigator->resize(width, height);
    m_shell = new HomeLayout(selectedIndex);
    m_navigator->push(m_shell);
    m_navigator->show();
    // The exposure check comes first because it runs the event loop; the flexible layout is asked
    // for only after that.
    if (!QTest::qWaitForWindowExposed(m_navigator.get()) || !m_shell->flexibleLayout())
        return nullptr;
    return m_shell;
}

NavigationRail* TestUiShell::rail() const
{
    auto* box = qobject_cast<NavigationRailBox*>(slot(SlotId::primaryNavigation)->content());
    return box ? box->rail() : nullptr;
}

void TestUiShell::widthClasses_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("windowPixels");
    // An empty key stands for a slot with nothing chosen at this width. In each row either the
    // rail or the bottom bar is empty, never both.
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<bool>("isLarge");
    QTest::addColumn<QString>("homeBody");

    // At scale 2 a window of 1499 pixels is 749.5 logical pixels wide.
    QTest::newRow("749.5 is small") << 2.0 << 1499 << ""
                                    << "Bottom Navigation Small" << false << "homePage";
    QTest::newRow("750 is medium") << 2.0 << 1500 << "Primary Navigation Medium"
                                   << "" << false << "standardLayout";
    // The rows sit half a logical pixel apart on each side of a border: 2039 / 2 = 1019.5 is still
    // medium and 2040 / 2 = 1020 is already large. Only a scale of 2 lets whole window pixels hit
    // such halves.
    QTest::newRow("1019.5 is medium") << 2.0 << 2039 << "Primary Navigation Medium"
                                      << "" << false << "standardLayout";
    QTest::newRow("1020 is large") << 2.0 << 2040 << "Primary Navigation Large"
                                   << "" << true << "standardLayout";
    QTest::newRow("700 at scale 1") << 1.0 << 700 << ""
                                    << "Bottom Navigation Small" << false << "homePage";
}

void TestUiShell::widthClasses()
{
    QFETCH(double, scale);
    QFETCH(int, windowPixels);
    QFETCH(QString, primary);
    QFETCH(QString, bottom);
    QFETCH(bool, isLarge);
    QFETCH(QString, homeBody);

    // Has to come before openShell(), which lays the shell out by the scale in force.
    Scale::setFactor(scale);
    QVERIFY(openShell(windowPixels, 900));
    QCOMPARE(slot(SlotId::primaryNavigation)->chosenKey(), primary);
    QCOMPARE(slot(SlotId::bottomNavigation)->chosenKey(), bottom);
    // The key of the body is the same in all width classes, so the object name of its content is
    // what tells the small home page from the standard layout.
    QCOMPARE(slot(SlotId::body)->chosenKey(), QStringLiteral("Body"));
    QCOMPARE(slot(SlotId::body)->content()->objectName(), homeBody);
    QCOMPARE(route().isLarge(), isLarge);
    // Home never has a pane.
    QVERIFY(!slot(SlotId::secondaryBody)->hasChosenBuilder());
    QVERIFY(!slot(SlotId::secondaryBody)->content());
}

void TestUiShell::paneBesideTheBodyOutsideHome()
{
    QVERIFY(openShell(1400, 900));
    AdaptiveLayout* layout = flexible()->adaptiveLayout();
    // Without a pane the body takes all that the 72 wide rail leaves: 1400 - 72 = 1328.
    QCOMPARE(layout->slotGeometry(SlotId::body), std::optional<QRectF>(QRectF(72, 0, 1328, 900)));
    QVERIFY(!slot(SlotId::secondaryBody)->content());

    QTest::mouseClick(rail()->destinationButton(1), Qt::LeftButton);
    QCOMPARE(route().selectedMenu(), 1);
    QCOMPARE(slot(SlotId::secondaryBody)->chosenKey(), QStringLiteral("Secondary Body Large"));
    QCOMPARE(slot(SlotId::secondaryBody)->key(), AdaptiveLayoutRoute::secondaryBodyKey());
    // Both slots are read straight after the click with no waiting, so the split must already be
    // in place by then. The shares are 531.2 for the body and 796.8 for the pane, which starts at
    // 72 + 531.2 = 603.2; the three parts add up to 1400, with no rounding to whole pixels.
    const QRectF body = *layout->slotGeometry(SlotId::body);
    const QRectF pane = *layout->slotGeometry(SlotId::secondaryBody);
    QCOMPARE(body.width(), 1328 * 0.4);
    QCOMPARE(pane.width(), 1328 * 0.6);
    QCOMPARE(pane.left(), 72 + 1328 * 0.4);

    auto* shown = qobject_cast<SecondaryPane*>(slot(SlotId::secondaryBody)->content());
    QVERIFY(shown);
    QVERIFY(!shown->shownPage());
    QVERIFY(shown->leadingButton());
    QCOMPARE(shown->leadingButton()->objectName(), QStringLiteral("paneClose"));
    // isHidden() asks whether the button itself was hidden, whereas isVisible() would also depend
    // on the widgets around it being shown.
    QVERIFY(!shown->leadingButton()->isHidden());
    auto* transactions = qobject_cast<PlaceholderPage*>(slot(SlotId::body)->content());
    QVERIFY(transactions);
    QCOMPARE(transactions->screenName(), QStringLiteral("Transactions"));

    // Beside the settings tree an empty pane shows no lone close button.
    QTest::mouseClick(rail()->destinationButton(HomeLayout::kSettingsMenu), Qt::LeftButton);
    QCOMPARE(route().selectedMenu(), HomeLayout::kSettingsMenu);
    // Fetched again, because the change of menu may have given the slot another pane.
    shown = qobject_cast<SecondaryPane*>(slot(SlotId::secondaryBody)->content());
    QVERIFY(shown);
    QVERIFY(!shown->shownPage());
    QVERIFY(shown->leadingButton());
    QVERIFY(shown->leadingButton()->isHidden());
}

// Takes one shell from medium (900) through large (1300) to small (600). The chosen menu and the
// very same body widget must survive both changes, or a cashier would lose the state of the screen
// by resizing the window.
void TestUiShell::widthChangesKeepTheMenu()
{
    QVERIFY(openShell(900, 800));
    QTest::mouseClick(rail()->destinationButton(2), Qt::LeftButton);
    QCOMPARE(route().selectedMenu(), 2);
    // If the screen were destroyed and built anew this would turn null and the comparisons below
    // would fail, where a plain pointer might happen to match a new widget at the old address.
    QPointer<QWidget> reports = slot(SlotId::body)->content();

    m_navigator->resize(1300, 800);
    QCOMPARE(slot(SlotId::primaryNavigation)->chosenKey(), QStringLiteral("Primary Navigation Large"));
    QVERIFY(route().isLarge());
    QCOMPARE(route().selectedMenu(), 2);
    // The same screen stays on as the body.
    QCOMPARE(slot(SlotId::body)->content(), reports.data());

    m_navigator->resize(600, 800);
    QVERIFY(!route().isLarge());
    QCOMPARE(slot(SlotId::bottomNavigation)->chosenKey(), QStringLiteral("Bottom Navigation Small"));
    QCOMPARE(route().selectedMenu(), 2);
    QCOMPARE(slot(SlotId::body)->content(), reports.data());
    // Pages now go onto the navigator.
    route().push(slot(SlotId::body)->content(), new QLabel(QStringLiteral("page")));
    // The shell and the label. At this width there is no pane beside the body to take the page, so
    // it covers the shell instead.
    QCOMPARE(m_navigator->pageCount(), 2);
}

void TestUiShell::railArrowWidensTheRail()
{
    QVERIFY(openShell(1400, 900));
    QCOMPARE(slot(SlotId::primaryNavigation)->content()->width(), 72);
    auto* arrow = slot(SlotId::primaryNavigation)->findChild<QToolButton*>(QStringLiteral("railExtendArrow"));
    QVERIFY(arrow);
    QTest::mouseClick(arrow, Qt::LeftButton);
    QVERIFY(flexible()->isExtended());
    QVERIFY(rail()->isExtended());
    // The rail grows from 72 to 192 and the body has to give way by the same 120, which its left
    // edge shows on the next line.
    QCOMPARE(slot(SlotId::primaryNavigation)->content()->width(), 192);
    QCOMPARE(flexible()->adaptiveLayout()->slotGeometry(SlotId::body)->left(), 192.0);

    // The medium rail has no arrow and is never widened.
    m_navigator->resize(900, 900);
    // Polled, so the old rail's widgets may take a few turns of the event loop to disappear.
    QTRY_VERIFY(!slot(SlotId::primaryNavigation)->findChild<QToolButton*>(QStringLiteral("railExtendArrow")));
    QVERIFY(!rail()->isExtended());
    // Widening survives the trip.
    m_navigator->resize(1400, 900);
    // The arrow is not clicked a second time, so the wide state must have been kept while the
    // medium rail reported itself as not extended.
    QVERIFY(rail()->isExtended());
}

void TestUiShell::disabledDestinationsAreIgnored_data()
{
    QTest::addColumn<QStringList>("sections");
    // The destination that is clicked; the next column is the menu expected afterwards. A refused
    // click leaves the shell on home, menu 0, which is why no row taps 0: its outcome would look
    // the same either way.
    QTest::addColumn<int>("tap");
    QTest::addColumn<int>("menu");

    QTest::newRow("reports without the right") << QStringList { "invoice" } << 2 << 0;
    QTest::newRow("transactions without the right") << QStringList { "invoice" } << 1 << 0;
    QTest::newRow("info is always open") << QStringList { "invoice" } << 3 << 3;
    QTest::newRow("reports with the right") << QStringList { "invoice", "reports" } << 2 << 2;
}

void TestUiShell::disabledDestinationsAreIgnored()
{
    QFETCH(QStringList, sections);
    QFETCH(int, tap);
    QFETCH(int, menu);

    ShellFixture::loginCashier(sections);
    QVERIFY(openShell(900, 800));
    // A row expects the destination to be enabled exactly when the tap is to succeed: tapping 2
    // with menu 0 expected means disabled, tapping 3 with menu 3 expected means enabled.
    QCOMPARE(flexible()->destinations().at(tap).enabled, menu == tap);
    QTest::mouseClick(rail()->destinationButton(tap), Qt::LeftButton);
    QCOMPARE(route().selectedMenu(), menu);
}

void TestUiShell::bottomBarSelectsMenus()
{
    ShellFixture::loginCashier({ "invoice" });
    QVERIFY(openShell(700, 800));
    auto* bar = qobject_cast<MyNavigation*>(slot(SlotId::bottomNavigation)->content());
    QVERIFY(bar);
    QTest::mouseClick(bar->itemButton(2), Qt::LeftButton); // reports: no right
    QCOMPARE(route().selectedMenu(), 0);
    // The settings open although this cashier has nothing but the invoice right.
    QTest::mouseClick(bar->itemButton(4), Qt::LeftButton);
    QCOMPARE(route().selectedMenu(), 4);
    QCOMPARE(qobject_cast<PlaceholderPage*>(slot(SlotId::body)->content())->screenName(),
        QStringLiteral("Settings"));
    // Looked up again rather than reusing bar, since choosing a menu may replace the bar in its
    // slot.
    auto* fresh = qobject_cast<MyNavigation*>(slot(SlotId::bottomNavigation)->content());
    QVERIFY(fresh);
    QCOMPARE(fresh->selectedIndex(), 4);
    // Nothing was pushed: the shell changes its body in place.
    QCOMPARE(m_navigator->pageCount(), 1);
}

// The widget a page is pushed from decides where it lands: from the body it starts the pane over
// with a close button, from a page already in the pane it stacks on top with a back arrow. The
// third argument of push() asks for a full page, which gets no leading button at all.
void TestUiShell::paneShowsPushedPages()
{
    QVERIFY(openShell(1400, 900, 4));
    QWidget* body = slot(SlotId::body)->content();
    auto* first = new QLabel(QStringLiteral("first"));
    route().push(body, first);
    auto* shown = qobject_cast<SecondaryPane*>(slot(SlotId::secondaryBody)->content());
    QCOMPARE(shown->shownPage(), first);
    QCOMPARE(shown->leadingButton()->objectName(), QStringLiteral("paneClose"));
    QVERIFY(shown->leadingButton()->isVisible());
    QVERIFY(first->isVisible());
    // The pane may be wider than this, but a page in it is held to 500.
    QVERIFY(first->width() <= 500);

    // From inside the pane the next page stacks, with a back arrow.
    auto* second = new QLabel(QStringLiteral("second"));
    route().push(first, second);
    QCOMPARE(shown->shownPage(), second);
    QCOMPARE(shown->leadingButton()->objectName(), QStringLiteral("paneBack"));
    QTest::mouseClick(qobject_cast<QToolButton*>(shown->leadingButton()), Qt::LeftButton);
    // Going back uncovers the same widget that was there before, and as the lowest page it gets
    // the close button again.
    QCOMPARE(shown->shownPage(), first);
    QCOMPARE(shown->leadingButton()->objectName(), QStringLiteral("paneClose"));

    // A full page fills the pane alone.
    auto* full = new QLabel(QStringLiteral("full"));
    route().push(body, full, true);
    QCOMPARE(shown->shownPage(), full);
    QVERIFY(!shown->leadingButton());
    QTRY_VERIFY(first == nullptr || !first->isVisible());
}

// The request to go home comes from a button on the page that going home removes. That page must
// therefore outlive the click signal it is still handling, which is why the emptied pane is polled
// for at the end while the menu and history are checked at once.
void TestUiShell::goingHomeFromInsideThePane()
{
    QVERIFY(openShell(1400, 900, 3));
    auto* button = new QToolButton;
    QObject::connect(button, &QToolButton::clicked, button,
        [button] { AdaptiveLayoutRoute::instance().pushNamed(button, QString()); });
    route().push(slot(SlotId::body)->content(), button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(route().selectedMenu(), 0);
    QVERIFY(route().history().isEmpty());
    QVERIFY(qobject_cast<StandardLayout*>(slot(SlotId::body)->content()));
    QTRY_VERIFY(!slot(SlotId::secondaryBody)->content());
}

void TestUiShell::printKeys_data()
{
    // What reaches the focused control, one letter an event: p a press, r a release, P and R the
    // same marked as auto-repeated, '.' a pause well past the grace a release waits for a press.
    // A key held down repeats as release and press pairs; the platform may leave a pair unmarked.
    QTest::addColumn<int>("key");
    // Unmarked repeats can be told from real releases only by time: an r with a p right behind it
    // is still a held key, an r followed by a pause or by nothing is a release. So "pr.pr" gives
    // two prints and "p" with twenty "rp" and a last "r" gives one.
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("prints");

    // Two seconds of auto-repeat at the usual 30 per second.
    QTest::newRow("F10 held for two seconds") << int(Qt::Key_F10) << "p" + QString("RP").repeated(60) + "r" << 1;
    // Eight rounds of three marked pairs and one unmarked pair. Ignoring just the marked events
    // would take the eight unmarked releases for real ones.
    QTest::newRow("F10 held, some repeats unmarked")
        << int(Qt::Key_F10) << "p" + QString("RPRPRPrp").repeated(8) + "r" << 1;
    QTest::newRow("F12 held, no repeat marked") << int(Qt::Key_F12) << "p" + QString("rp").repeated(20) + "r" << 1;
    QTest::newRow("F10 tapped") << int(Qt::Key_F10) << "pr" << 1;
    QTest::newRow("F10 tapped twice") << int(Qt::Key_F10) << "pr.pr" << 2;
    QTest::newRow("F12 held") << int(Qt::Key_F12) << "p" + QString("RP").repeated(20) + "r" << 1;
    // Other keys run through the same sequence without causing a print, even on the real release
    // at the end.
    QTest::newRow("F11 passes on") << int(Qt::Key_F11) << "p" + QString("RPrp").repeated(5) + "r" << 0;
}

// F10 and F12 print once per real release, after it: nothing while the key is held.
void TestUiShell::printKeys()
{
    QFETCH(int, key);
    QFETCH(QString, events);
    QFETCH(int, prints);
    // Must stay longer than the time the shell waits after a release for a following press; a
    // shorter pause would merge two taps into one and let late prints slip past the checks.
    constexpr int kPastGraceMs = 300;

    QVERIFY(openShell(1400, 900));
    QWidget* target = slot(SlotId::body)->content();
    QSignalSpy notified(&DataService::instance(), &DataService::changed);
    // Case carries the mark and the letter the type: 'R' is lowered to 'r', which is not 'p', so
    // it becomes a release, and being upper case it is sent as auto-repeated.
    const auto send = [&](QChar event) {
        if (event == QLatin1Char('.'))
            QTest::qWait(kPastGraceMs);
        else
            sendKey(target, event.toLower() == QLatin1Char('p') ? QEvent::KeyPress : QEvent::KeyRelease, key,
                event.isUpper());
    };

    // Holds back the last event, the final release, so that the state with the key still down can
    // be checked first.
    for (const QChar event : QStringView(events).chopped(1))
        send(event);
    QTest::qWait(kPastGraceMs);
    // Before the final release all prints but the last have happened: "pr.pr" has had one of its
    // two, a held key none. The max keeps F11, with 0 prints, from expecting -1.
    QCOMPARE(notified.count(), std::max(prints - 1, 0));
    QVERIFY(!DataService::instance().isF10Pressed);
    send(events.back());
    // Waits for the print to arrive, then waits out the grace once more to catch a surplus one.
    QTRY_COMPARE(notified.count(), prints);
    QTest::qWait(kPastGraceMs);
    QCOMPARE(notified.count(), prints);
    // The mark lasts only while the key is handled: no bill shows here, so nothing prints later.
    QVERIFY(!DataService::instance().isF10Pressed);
}

void TestUiShell::openingMenu_data()
{
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("selectedIndex"); // -1: no argument
    QTest::addColumn<int>("menu");

    QTest::newRow("selectedIndex 4 opens the settings") << kAllSections << true << 4 << 4;
    QTest::newRow("no argument opens home") << kAllSections << true << -1 << 0;
    QTest::newRow("without the invoice right: settings") << QStringList { "reports" } << true << -1 << 4;
    // Asking for home by its index does not get round the missing invoice right; the shell falls
    // back to the settings, as it does when no index is given.
    QTest::newRow("home asked for without the right: settings")
        << QStringList { "reports" } << true << 0 << 4;
    QTest::newRow("nobody logged in: settings") << QStringList {} << false << -1 << 4;
    QTest::newRow("reports asked for") << kAllSections << true << 2 << 2;
}

void TestUiShell::openingMenu()
{
    QFETCH(QStringList, sections);
    QFETCH(bool, loggedIn);
    QFETCH(int, selectedIndex);
    QFETCH(int, menu);

    // Either branch replaces the login made by init(), and does so before the shell picks its
    // opening menu.
    if (loggedIn)
        ShellFixture::loginCashier(sections);
    else
        ShellFixture::logout();
    QVERIFY(openShell(1400, 900, selectedIndex < 0 ? std::nullopt : std::optional<int>(selectedIndex)));
    QCOMPARE(route().selectedMenu(), menu);
    QWidget* body = slot(SlotId::body)->content();
    if (menu == 0) {
        QVERIFY(qobject_cast<StandardLayout*>(body));
    } else {
        // The empty first entry keeps the positions equal to the menu numbers; home is handled
        // above because its body is no PlaceholderPage.
        const QStringList screens { "", "Transactions", "Reports", "Info", "Settings" };
        QCOMPARE(qobject_cast<PlaceholderPage*>(body)->screenName(), screens.at(menu));
    }
}

void TestUiShell::selectedIndexArgument_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<int>("index"); // -1: none

    QTest::newRow("none") << QVariantMap {} << -1;
    QTest::newRow("an integer") << QVariantMap { { "selectedIndex", 4 } } << 4;
    QTest::newRow("a long integer") << QVariantMap { { "selectedIndex", qint64(1) } } << 1;
    QTest::newRow("null") << QVariantMap { { "selectedIndex", QVariant() } } << -1;
    // QVariant would readily turn "4" into 4, so the function has to look at the type held and not
    // just try a conversion.
    QTest::newRow("a text is no index") << QVariantMap { { "selectedIndex", "4" } } << -1;
}

void TestUiShell::selectedIndexArgument()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(int, index);
    // -1 can stand for "none" because no row expects it as a real index.
    QCOMPARE(HomeLayout::selectedIndexFrom(arguments).value_or(-1), index);
}

void TestUiShell::homeRouteReturnsToTheExistingShell_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<int>("menu");

    // The shell starts on menu 3, which no row expects at the end, so a shell that merely came
    // back to the top without changing its menu would fail.
    QTest::newRow("pushed from a menu screen") << false << QVariantMap {} << 0;
    QTest::newRow("replacing the screen on top") << true << QVariantMap {} << 0;
    QTest::newRow("asking for the settings") << true << QVariantMap { { "selectedIndex", 4 } } << 4;
}

void TestUiShell::homeRouteReturnsToTheExistingShell()
{
    QFETCH(bool, replace);
    QFETCH(QVariantMap, arguments);
    QFETCH(int, menu);

    QVERIFY(openShell(1400, 900, 3));
    QVERIFY(m_navigator->pushNamed(QStringLiteral("transactions")));
    QVERIFY(m_navigator->pushNamed(QStringLiteral("cardPin")));
    QCOMPARE(m_navigator->pageCount(), 3);

    if (replace)
        QVERIFY(m_navigator->pushReplacementNamed(QString(), arguments));
    else
        QVERIFY(m_navigator->pushNamed(QString(), arguments));
    // Three pages, the shell with two on top, must come down to one. The next check makes sure it
    // is the original shell and not a new one that replaced it.
    QTRY_COMPARE(m_navigator->pageCount(), 1);
    QCOMPARE(m_navigator->currentPage(), m_shell.data());
    QCOMPARE(route().selectedMenu(), menu);

    // Only the one shell hears the print key.
    QSignalSpy notified(&DataService::instance(), &DataService::changed);
    // A second shell left alive somewhere would answer the same tap too and bring the count to 2;
    // the wait at the end gives it time to do so.
    sendKey(slot(SlotId::body)->content(), QEvent::KeyPress, Qt::Key_F10, false);
    sendKey(slot(SlotId::body)->content(), QEvent::KeyRelease, Qt::Key_F10, false);
    QTRY_COMPARE(notified.count(), 1);
    QTest::qWait(300);
    QCOMPARE(notified.count(), 1);
}

void TestUiShell::asksForStatusWhenShown()
{
    QVERIFY(openShell(1400, 900));
    const auto frames = [this] { return m_fixture->sim().webSocketFramesReceived().join(QLatin1Char('\n')); };
    // Allows more than the five seconds QTRY_VERIFY gives by default, as the request has to travel
    // over the socket first.
    QTRY_VERIFY_WITH_TIMEOUT(frames().contains(QLatin1String("GetEfiQueueSize")), 15000);
    // Both positions are taken from one snapshot, as frames may keep arriving between two reads.
    const QString all = frames();
    QVERIFY(all.indexOf(QLatin1String("GetAlerts")) < all.indexOf(QLatin1String("GetEfiQueueSize")));
}

void TestUiShell::themeLogo_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("path");
    QTest::newRow("no THEME: the default theme's logo") << ""
                                                        << ":/assets/images/orange.png";
    QTest::newRow("a theme key") << "deepPurple"
                                 << ":/assets/images/deepPurple.png";
    // A name with path parts must never reach the resource path; it is treated like an unset
    // theme.
    QTest::newRow("not a plain name") << "../../etc/x"
                                      << ":/assets/images/orange.png";
    // The path follows the name even though there is no such picture. The logo must still have an
    // image, as the test asks for one in all rows, so the fallback happens on loading and not in
    // imagePath().
    QTest::newRow("a theme without a logo") << "unknownTheme"
                                            << ":/assets/images/unknownTheme.png";
}

void TestUiShell::themeLogo()
{
    QFETCH(QString, theme);
    QFETCH(QString, path);
    QCOMPARE(ThemeLogo::imagePath(theme), path);
    // Loaded before the logo is made, because the logo takes its theme from the environment. The
    // row with no theme gives the line "THEME=" with nothing after it.
    Env::loadText(QStringLiteral("THEME=%1\n").arg(theme).toUtf8());
    ThemeLogo logo;
    QVERIFY(logo.hasImage());
    QCOMPARE(logo.width(), 50);
    Env::clear();
}

void TestUiShell::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("menu");
    // The widths give one picture for each width class: 700 has the bottom bar, 900 the medium
    // rail and 1400 the large layout.
    QTest::newRow("700 home") << 700 << 0;
    QTest::newRow("900 home") << 900 << 0;
    QTest::newRow("1400 home") << 1400 << 0;
    QTest::newRow("1400 settings with the pane") << 1400 << 4;
}

void TestUiShell::screenshots()
{
    QFETCH(int, width);
    QFETCH(int, menu);

    QVERIFY(m_fixture->pushStatus(QStringLiteral("AlertsUpdate"),
        Json::parse(R"({"criticals": [], "warnings": [1, 2], "informations": [1]})")));
    QVERIFY(m_fixture->pushStatus(QStringLiteral("StatusUpdate"), Json("RunningOffline")));
    // The two entries of the warnings array above. Waiting for them before opening the shell puts
    // the counts in the picture from the start.
    QTRY_COMPARE(WsUtils::instance().values().warningsCount, 2);
    QVERIFY(openShell(width, 800, menu));
    if (menu != 0)
        route().push(
            slot(SlotId::body)->content(), new PlaceholderPage(QStringLiteral("CashiersForm"), QString()));
    QTest::qWait(50);
    const QImage image = m_navigator->grab().toImage();
    // A grabbed image is measured in device pixels, so this holds at a device pixel ratio of 1.
    QCOMPARE(image.width(), width);
    // Gives "/shell_700.png" for home and "/shell_1400_pane.png" for the settings; without the
    // suffix the two rows of width 1400 would write to the same file.
    const QString name
        = QStringLiteral("/shell_%1%2.png").arg(width).arg(menu ? QStringLiteral("_pane") : QString());
    QVERIFY(image.save(shellScreenshotDir() + name));
}

void TestUiShell::bodiesAndPanePagesAreSelectionAreas()
{
    // A body's text, a text added to it later, and a pane page's text can all be selected (and so
    // copied with the label's own menu); a button's face stays a button.
    MenuScreens::setFactory(2, [](bool) -> QWidget* {
        auto* body = new QWidget;
        auto* label = new QLabel(QStringLiteral("Promet 1.234,50"), body);
        label->setObjectName(QStringLiteral("bodyText"));
        return body;
    });
    QVERIFY(openShell(1400, 800, 2));
    QWidget* body = slot(SlotId::body)->content();
    auto* text = body->findChild<QLabel*>(QStringLiteral("bodyText"));
    QVERIFY(text);
    // Added once the shell is already showing the body, so a single pass over the labels when the
    // body is put in place would miss it.
    auto* later = new QLabel(QStringLiteral("kasnije"), body);
    later->show();
    auto* button = new QToolButton(body);
    // A label inside a button must be left out: if its text could be selected, it would take the
    // mouse presses meant for the button.
    auto* face = new QLabel(QStringLiteral("face"), button);
    button->show();
    auto* page = new QLabel(QStringLiteral("Stranica okna"));
    page->setObjectName(QStringLiteral("paneText"));
    route().push(body, page);
    QLabel* pane = nullptr;
    // The lookup is repeated on each poll and the assignment keeps its last result, so pane is set
    // once the wait succeeds.
    QTRY_VERIFY((pane = m_navigator->findChild<SecondaryPane*>()->findChild<QLabel*>(QStringLiteral("paneText")))
        != nullptr);
    QTRY_VERIFY(pane->isVisible());

    for (QLabel* label : { text, later, pane }) {
        QVERIFY2(label->textInteractionFlags() & Qt::TextSelectableByMouse, qPrintable(label->text()));
        // With the default policy a QLabel opens its own menu, the one with Copy; another policy
        // would take that away even though the text could be selected.
        QCOMPARE(label->contextMenuPolicy(), Qt::DefaultContextMenu);
        // Goes beyond the flag by really selecting: "kasnije" must give "kasni". All three texts
        // are longer than five characters.
        label->setSelection(0, 5);
        QCOMPARE(label->selectedText(), label->text().left(5));
    }
    QVERIFY(!(face->textInteractionFlags() & Qt::TextSelectableByMouse));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestUiShell)
#include "test_ui_shell.moc"
