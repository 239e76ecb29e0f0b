/*
 * Checks the home screens from bare arithmetic up to whole widgets. The geometry tests pass plain
 * numbers to home_geometry; further tests store preferences or routing state, build the layouts,
 * pages or tab containers and compare what they show, and the last one catches the article handed
 * to the bill. Widths from the geometry tables come back as box widths in the widget tests, so a
 * change to the arithmetic touches both. The order is a fresh fixture for each data row, then the
 * preferences, then the widgets.
 */
#include "layouts/home_geometry.h"
#include "layouts/home_page.h"
#include "layouts/home_panels.h"
#include "layouts/large_home_screen.h"
#include "layouts/standard_layout.h"
#include "layouts/tabs_container.h"
#include "services/data_service.h"
#include "shell_fixture.h"
#include "utils/large_route.h"
#include "utils/preference_keys.h"

#include <QButtonGroup>
#include <QFrame>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The fixture's constructor opens these preferences, so this may be called only once init() has
// run.
Preferences& prefs()
{
    return *DataService::instance().prefs;
}

// A missing frame gives -1, which matches no expected width, so the comparison fails with a
// readable number instead of crashing on a null pointer.
int boxWidth(const PanelFrame* frame)
{
    return frame ? frame->box()->width() : -1;
}

} // namespace

// The home screens: the column arithmetic, the tabbed lists, the narrow page's segments and swipes,
// and the new-article rule.
class TestUiHomeLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void standardColumns_data();
    void standardColumns();
    void expandableColumns_data();
    void expandableColumns();
    void footerSizes_data();
    void footerSizes();
    void standardLayoutPlacesThePanels_data();
    void standardLayoutPlacesThePanels();
    void tabsFollowPositionsAndInputBill_data();
    void tabsFollowPositionsAndInputBill();
    void startTabs_data();
    void startTabs();
    void hideArrowOnlyOnTheLargeLayout_data();
    void hideArrowOnlyOnTheLargeLayout();
    void hideArrowTogglesTheBillEntry();
    void updatesInPlace();
    void swipes_data();
    void swipes();
    void dragDetection_data();
    void dragDetection();
    void createdArticleGoesOnTheBill_data();
    void createdArticleGoesOnTheBill();

private:
    // Held by pointer so that it can be made and destroyed around each test, not once for the
    // whole class.
    std::unique_ptr<ShellFixture> m_fixture;
};

// Qt Test calls this before each data row as well as each plain test, so a row does not see the
// preferences or routes that the row before it left.
void TestUiHomeLayout::init()
{
    m_fixture = std::make_unique<ShellFixture>();
}

// The old fixture has to go before the next init(). Otherwise make_unique would build the new one
// first, and the old one's destructor would then reset the shared services that the new one had
// just set up.
void TestUiHomeLayout::cleanup()
{
    m_fixture.reset();
}

void TestUiHomeLayout::standardColumns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QSizeF>("invoice");
    QTest::addColumn<QSizeF>("inputBill");
    QTest::addColumn<QSizeF>("lists");

    // Three boxes of 375 take 1125 of the 1200, so 75 stays outside them.
    QTest::newRow("three equal columns at 1200")
        << 1200.0 << 700.0 << true << QSizeF(375, 700) << QSizeF(375, 700) << QSizeF(375, 700);
    // The boxes share 345 + 319.5 + 319.5 = 984. An equal third of that would be 328, below the
    // invoice's 345, so the invoice keeps 345 and the other two split the remaining 639.
    QTest::newRow("invoice held at 345 at 1050")
        << 1050.0 << 700.0 << true << QSizeF(345, 700) << QSizeF(319.5, 700) << QSizeF(319.5, 700);
    // Side by side the boxes take 410 + 445 = 855, which is 45 less than the width. The stacked
    // pair takes 436 + 320 = 756, which is 44 less than the height, and the invoice alone is 30
    // less than the height.
    QTest::newRow("two columns, short window")
        << 900.0 << 800.0 << false << QSizeF(410, 770) << QSizeF(445, 436) << QSizeF(445, 320);
    // The widths are those of the row above, since only the height differs. The stacked pair again
    // ends 44 short: 556 + 800 = 1356 of 1400.
    QTest::newRow("two columns, tall window")
        << 900.0 << 1400.0 << false << QSizeF(410, 1370) << QSizeF(445, 556) << QSizeF(445, 800);
    // With the invoice at 345 the right column gets 310, and the sum of 655 is again 45 short of
    // the width.
    QTest::newRow("two columns, invoice held at 345")
        << 700.0 << 1000.0 << false << QSizeF(345, 970) << QSizeF(310, 456) << QSizeF(310, 500);
}

void TestUiHomeLayout::standardColumns()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, desktop);
    QFETCH(QSizeF, invoice);
    QFETCH(QSizeF, inputBill);
    QFETCH(QSizeF, lists);

    const auto columns = home_geometry::standardColumns(width, height, desktop);
    QCOMPARE(columns.threeColumns, desktop);
    QCOMPARE(columns.invoice, invoice);
    QCOMPARE(columns.inputBill, inputBill);
    QCOMPARE(columns.lists, lists);
}

void TestUiHomeLayout::expandableColumns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("showInputBill");
    QTest::addColumn<bool>("showLists");
    QTest::addColumn<double>("invoice");
    QTest::addColumn<double>("inputBill"); // -1: hidden
    QTest::addColumn<double>("lists"); // -1: hidden

    // The three boxes add up to 1450, 50 less than the width.
    QTest::newRow("both panels") << 1500.0 << true << true << 420.0 << 420.0 << 610.0;
    // The same 1450 is halved between the two boxes that remain.
    QTest::newRow("no lists") << 1500.0 << true << false << 725.0 << 725.0 << -1.0;
    // The invoice stays at 420 and the lists take over the freed room: 420 + 1048 = 1468, so 32 is
    // left outside the boxes here, not 50. The same 1048 is expected in
    // hideArrowTogglesTheBillEntry().
    QTest::newRow("no bill entry") << 1500.0 << false << true << 420.0 << -1.0 << 1048.0;
    // Both held widths come out of the lists' share: 948 - 50 - 345 - 300 = 253.
    QTest::newRow("narrow: entry held at 300, invoice at 345")
        << 948.0 << true << true << 345.0 << 300.0 << 253.0;
    // The invoice does not grow into the empty room. It keeps the half it would have beside the
    // bill entry: (1200 - 50) / 2 = 575.
    QTest::newRow("invoice alone") << 1200.0 << false << false << 575.0 << -1.0 << -1.0;
}

void TestUiHomeLayout::expandableColumns()
{
    QFETCH(double, width);
    QFETCH(bool, showInputBill);
    QFETCH(bool, showLists);
    QFETCH(double, invoice);
    QFETCH(double, inputBill);
    QFETCH(double, lists);

    const auto columns = home_geometry::expandableColumns(width, showInputBill, showLists);
    QCOMPARE(columns.invoice, invoice);
    // A hidden column comes back as an empty optional; -1 stands for it in the table because no
    // real width is negative.
    QCOMPARE(columns.inputBill.value_or(-1), inputBill);
    QCOMPARE(columns.lists.value_or(-1), lists);
}

void TestUiHomeLayout::footerSizes_data()
{
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<double>("windowHeight");
    QTest::addColumn<bool>("horeca");
    QTest::addColumn<double>("mainButton");
    QTest::addColumn<double>("horecaHeight");

    QTest::newRow("plain") << 400.0 << 800.0 << false << 360.0 << 50.0;
    // The positions take 82 from the main button: 360 - 278.
    QTest::newRow("with positions") << 400.0 << 800.0 << true << 278.0 << 50.0;
    QTest::newRow("short window holds 38") << 400.0 << 500.0 << true << 278.0 << 38.0;
    // Heights of 500 and 800 give 38 and 50, and 620 lands between them at 44, so this row is the
    // one that sees the height follow the window.
    QTest::newRow("between the bounds") << 400.0 << 620.0 << true << 278.0 << 44.0;
}

void TestUiHomeLayout::footerSizes()
{
    QFETCH(double, windowWidth);
    QFETCH(double, windowHeight);
    QFETCH(bool, horeca);
    QFETCH(double, mainButton);
    QFETCH(double, horecaHeight);

    QCOMPARE(home_geometry::mainButtonWidth(windowWidth, horeca), mainButton);
    QCOMPARE(home_geometry::horecaButtonHeight(windowHeight), horecaHeight);
}

void TestUiHomeLayout::standardLayoutPlacesThePanels_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("arrangement");
    QTest::addColumn<QList<int>>("boxWidths"); // invoice, bill entry, lists

    QTest::newRow("three columns") << "standard" << 1200 << 700
                                   << static_cast<int>(StandardLayout::Arrangement::threeColumns)
                                   << QList<int> { 375, 375, 375 };
    // The expandable theme is stored here too, but at a width of 900 it gives way to two columns.
    QTest::newRow("two columns below 1020")
        << "expandableOnLarge" << 900 << 800 << static_cast<int>(StandardLayout::Arrangement::twoColumns)
        << QList<int> { 410, 445, 445 };
    QTest::newRow("expandable") << "expandableOnLarge" << 1500 << 800
                                << static_cast<int>(StandardLayout::Arrangement::expandable)
                                << QList<int> { 420, 420, 610 };
}

void TestUiHomeLayout::standardLayoutPlacesThePanels()
{
    QFETCH(QString, theme);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, arrangement);
    QFETCH(QList<int>, boxWidths);

    // Stored before the layout is made, so that its first arrangement already follows the theme.
    prefs().set(pref::homeThemeName, theme);
    StandardLayout layout;
    layout.resize(width, height);
    layout.show();
    QCOMPARE(static_cast<int>(layout.arrangement()), arrangement);
    // In the expandable arrangement the frames belong to the inner large screen, so they are read
    // from there and the checks on the layout's own frames are skipped.
    if (LargeHomeScreen* large = layout.largeHomeScreen()) {
        QCOMPARE(boxWidth(large->invoiceFrame()), boxWidths.at(0));
        QCOMPARE(boxWidth(large->inputBillFrame()), boxWidths.at(1));
        QCOMPARE(boxWidth(large->listsFrame()), boxWidths.at(2));
        return;
    }
    QCOMPARE(boxWidth(layout.invoiceFrame()), boxWidths.at(0));
    QCOMPARE(boxWidth(layout.inputBillFrame()), boxWidths.at(1));
    QCOMPARE(boxWidth(layout.listsFrame()), boxWidths.at(2));
    if (arrangement == static_cast<int>(StandardLayout::Arrangement::twoColumns)) {
        // Lists above the bill entry, both right of the invoice.
        QCOMPARE(layout.listsFrame()->x(), layout.invoiceFrame()->width());
        QCOMPARE(layout.inputBillFrame()->y(), layout.listsFrame()->height());
    }
}

void TestUiHomeLayout::tabsFollowPositionsAndInputBill_data()
{
    QTest::addColumn<bool>("horeca");
    QTest::addColumn<bool>("showInputBill");
    QTest::addColumn<QStringList>("tabs");

    QTest::newRow("positions with the bill entry shown")
        << true << true << QStringList { "mostCommon", "list" };
    // The open accounts get a tab only when positions are on and the bill entry is hidden; either
    // condition alone, as in the other two rows, leaves two tabs.
    QTest::newRow("positions with the bill entry hidden")
        << true << false << QStringList { "mostCommon", "list", "openAccountsTab" };
    QTest::newRow("no positions") << false << false << QStringList { "mostCommon", "list" };
}

void TestUiHomeLayout::tabsFollowPositionsAndInputBill()
{
    QFETCH(bool, horeca);
    QFETCH(bool, showInputBill);
    QFETCH(QStringList, tabs);

    prefs().set(pref::openAccounts, horeca);
    prefs().set(pref::showInputBill, showInputBill);
    TabsContainer container;
    QStringList labels;
    // The fixture's translator shows keys, so the expected labels are keys and do not depend on a
    // language.
    for (int i = 0; i < container.tabCount(); ++i)
        labels << container.tabBar()->tabText(i);
    QCOMPARE(labels, tabs);
    // Each tab needs its own view; a label without one would leave the two indexes out of step.
    QCOMPARE(container.views()->count(), tabs.size());
}

void TestUiHomeLayout::startTabs_data()
{
    QTest::addColumn<int>("stored"); // -1: absent
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("segment");

    QTest::newRow("absent") << -1 << 0 << 0;
    QTest::newRow("bill entry") << 0 << 0 << 0;
    // One stored number drives two widgets that count differently. The container has no tab for
    // the bill entry, so 1 means its tab 0 and 2 its tab 1, while the narrow page uses the number
    // as its segment unchanged.
    QTest::newRow("tiles") << 1 << 0 << 1;
    QTest::newRow("article list") << 2 << 1 << 2;
}

void TestUiHomeLayout::startTabs()
{
    QFETCH(int, stored);
    QFETCH(int, tab);
    QFETCH(int, segment);

    // The absent case must leave the key unwritten, since storing -1 would test a bad value and
    // not a missing one.
    if (stored >= 0)
        prefs().set(pref::homeTabIndex, stored);
    TabsContainer container;
    container.show();
    QCOMPARE(container.currentTab(), tab);
    QCOMPARE(container.views()->currentIndex(), tab);

    HomePage page;
    page.show();
    QCOMPARE(page.topIndex(), segment);
    QVERIFY(page.panel());
    // The order is that of the segments, so the segment number picks the expected panel name.
    const QStringList panels { "panel_InputBill", "panel_MostCommon", "panel_ArticlesList" };
    QCOMPARE(page.panel()->objectName(), panels.at(segment));
    QCOMPARE(page.segments()->checkedId(), segment);
}

void TestUiHomeLayout::hideArrowOnlyOnTheLargeLayout_data()
{
    QTest::addColumn<bool>("large");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("arrow");

    QTest::newRow("large, expandable") << true << "expandableOnLarge" << true;
    // The arrow needs both the large layout and the expandable theme; this row and the next each
    // take one of them away.
    QTest::newRow("medium, expandable") << false << "expandableOnLarge" << false;
    QTest::newRow("large, standard") << true << "standard" << false;
}

void TestUiHomeLayout::hideArrowOnlyOnTheLargeLayout()
{
    QFETCH(bool, large);
    QFETCH(QString, theme);
    QFETCH(bool, arrow);

    prefs().set(pref::homeThemeName, theme);
    // Set before the container is made, because the arrow is looked for straight after
    // construction with no event in between.
    AdaptiveLayoutRoute::instance().setIsLarge(large);
    TabsContainer container;
    QCOMPARE(container.hideArrow() != nullptr, arrow);
}

void TestUiHomeLayout::hideArrowTogglesTheBillEntry()
{
    // The bill entry preference is not written here: the fixture's new preferences folder has
    // none, and the screen has to show the entry by default.
    prefs().set(pref::homeThemeName, QStringLiteral("expandableOnLarge"));
    prefs().set(pref::openAccounts, true);
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    LargeHomeScreen screen(1500);
    screen.resize(1500, 800);
    screen.show();
    QVERIFY(screen.inputBillFrame());
    auto* tabs = qobject_cast<TabsContainer*>(screen.listsFrame()->panel());
    QVERIFY(tabs && tabs->hideArrow());
    // Open accounts are on, but the bill entry is showing, so their tab is not there yet.
    QCOMPARE(tabs->tabCount(), 2);

    QTest::mouseClick(tabs->hideArrow(), Qt::LeftButton);
    QCOMPARE(prefs().get(pref::showInputBill), false);
    QVERIFY(!screen.inputBillFrame());
    // The lists are made anew and bring the open accounts.
    QVERIFY(screen.listsFrame()->panel() != tabs);
    // The second click has to go to the arrow of the new container; the old pointer is used only
    // for the comparison above and must not be followed again.
    auto* fresh = qobject_cast<TabsContainer*>(screen.listsFrame()->panel());
    QVERIFY(fresh);
    QCOMPARE(fresh->tabCount(), 3);
    // The width of the "no bill entry" row in expandableColumns_data(), now measured on the real
    // box.
    QCOMPARE(boxWidth(screen.listsFrame()), 1048);

    QTest::mouseClick(fresh->hideArrow(), Qt::LeftButton);
    QCOMPARE(prefs().get(pref::showInputBill), true);
    QVERIFY(screen.inputBillFrame());
    QCOMPARE(qobject_cast<TabsContainer*>(screen.listsFrame()->panel())->tabCount(), 2);
}

void TestUiHomeLayout::updatesInPlace()
{
    // The state service notifies (and the window changes size): the home screens keep their panels
    // and buttons, and only size them.
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    prefs().set(pref::homeThemeName, QStringLiteral("expandableOnLarge"));
    LargeHomeScreen screen(1500);
    screen.resize(1500, 800);
    screen.show();
    // Keeping the addresses lets the checks below tell a resized widget from one that was rebuilt
    // to look the same.
    const QList<QWidget*> frames { screen.invoiceFrame(), screen.inputBillFrame(), screen.listsFrame() };
    QWidget* lists = screen.listsFrame()->panel();
    DataService::instance().notifyListeners();
    // The outer parentheses keep the commas in the braced list from being read as separate macro
    // arguments.
    QCOMPARE((QList<QWidget*> { screen.invoiceFrame(), screen.inputBillFrame(), screen.listsFrame() }), frames);
    QCOMPARE(screen.listsFrame()->panel(), lists);

    QWidget window;
    window.resize(600, 900);
    auto* page = new HomePage(&window);
    page->resize(600, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* panel = page->panel();
    auto* mainButton = page->findChild<QWidget*>(QStringLiteral("panel_MainButton"));
    QVERIFY(panel && mainButton);
    const int width = mainButton->width();
    DataService::instance().notifyListeners();
    window.resize(700, 900);
    // The page is a bare child with no layout around it, so resizing the window does not resize
    // it.
    page->resize(700, 900);
    // The page grew from 600 to 700, and the button has to take up the whole 100. The check waits
    // because the new size may arrive with a later event.
    QTRY_COMPARE(mainButton->width(), width + 100);
    QCOMPARE(page->findChild<QWidget*>(QStringLiteral("panel_MainButton")), mainButton);
    QCOMPARE(page->panel(), panel);
}

void TestUiHomeLayout::swipes_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<int>("to");

    // A negative speed means a leftward swipe and moves one segment up; a positive one moves one
    // down. The ends do not wrap: 0 stays at 0 going right and 2 stays at 2 going left.
    QTest::newRow("bill entry, leftward") << 0 << -800.0 << 1;
    QTest::newRow("bill entry, rightward") << 0 << 800.0 << 0;
    QTest::newRow("tiles, leftward") << 1 << -800.0 << 2;
    QTest::newRow("tiles, rightward") << 1 << 800.0 << 0;
    QTest::newRow("article list, leftward does nothing") << 2 << -800.0 << 2;
    QTest::newRow("article list, rightward") << 2 << 800.0 << 1;
    QTest::newRow("no speed, no change") << 1 << 0.0 << 1;
    // An index outside 0 to 2 is kept as it is, neither clamped nor moved by the swipe.
    QTest::newRow("unknown panel stays") << 5 << -800.0 << 5;
}

void TestUiHomeLayout::swipes()
{
    QFETCH(int, from);
    QFETCH(double, velocity);
    QFETCH(int, to);

    HomePage page;
    page.show();
    page.setTopIndex(from);
    // Called directly with a speed, so only the choice of segment is tested here; dragDetection()
    // covers the way from mouse events to that choice.
    page.onHorizontalDragEnd(velocity);
    QCOMPARE(page.topIndex(), to);
    // Any other index shows the bill entry.
    QCOMPARE(page.panel()->objectName(),
        to == 1       ? QStringLiteral("panel_MostCommon")
            : to == 2 ? QStringLiteral("panel_ArticlesList")
                      : QStringLiteral("panel_InputBill"));
}

void TestUiHomeLayout::dragDetection_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("to");

    // 150 pixels in 100 ms is 1500 pixels a second, and the sign gives the direction: from segment
    // 1 leftward to 2, rightward to 0.
    QTest::newRow("quick leftward drag") << -150 << 100 << 2;
    QTest::newRow("quick rightward drag") << 150 << 100 << 0;
    // 10 pixels in 20 ms is still 500 pixels a second, so it is the short distance, not a lack of
    // speed, that keeps the segment.
    QTest::newRow("too short to be a drag") << -10 << 20 << 1;
}

void TestUiHomeLayout::dragDetection()
{
    QFETCH(int, dx);
    QFETCH(int, ms);
    QFETCH(int, to);

    HomePage page;
    page.resize(400, 700);
    page.show();
    // Starts in the middle segment, the one from which both directions can move.
    page.setTopIndex(1);
    QWidget* target = page.panel();
    const QPoint start(200, 200);
    // The events are built by hand because they need chosen timestamps: the duration of the drag
    // then comes from the table and not from how fast the test runs.
    const auto send = [target](QEvent::Type type, QPoint pos, ulong time, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, start, 1000, Qt::LeftButton);
    // Five even steps, as a real drag would send. For -150 in 100 ms the first move is at x 170
    // and time 1020, the last at x 50 and time 1100.
    for (int step = 1; step <= 5; ++step)
        send(QEvent::MouseMove, start + QPoint(dx * step / 5, 0), 1000 + static_cast<ulong>(ms * step / 5),
            Qt::LeftButton);
    // No button is down any more once the release arrives. sendEvent delivers at once, so the
    // segment can be compared without waiting.
    send(QEvent::MouseButtonRelease, start + QPoint(dx, 0), 1000 + static_cast<ulong>(ms), Qt::NoButton);
    QCOMPARE(page.topIndex(), to);
}

void TestUiHomeLayout::createdArticleGoesOnTheBill_data()
{
    QTest::addColumn<QString>("typedPrice");
    QTest::addColumn<QString>("typedQuantity");
    QTest::addColumn<QString>("typedDiscount");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("discount"); // -1: none

    // With nothing typed the article's own price of 250 counts, the quantity is 1 and there is no
    // discount.
    QTest::newRow("nothing typed") << ""
                                   << ""
                                   << "" << 250.0 << 1.0 << -1.0;
    // Typed values win over the article's own, and the decimal comma is understood: "199,90"
    // becomes 199.9 in place of 250.
    QTest::newRow("everything typed") << "199,90"
                                      << "2,5"
                                      << "10" << 199.9 << 2.5 << 10.0;
    QTest::newRow("quantity only") << ""
                                   << "3"
                                   << "" << 250.0 << 3.0 << -1.0;
}

void TestUiHomeLayout::createdArticleGoesOnTheBill()
{
    QFETCH(QString, typedPrice);
    QFETCH(QString, typedQuantity);
    QFETCH(QString, typedDiscount);
    QFETCH(double, price);
    QFETCH(double, quantity);
    QFETCH(double, discount);

    // Each setter's result is assigned back, and a field left empty in the table is not set at
    // all, which keeps "not typed" apart from an empty text.
    LegacyInputData typed;
    if (!typedPrice.isEmpty())
        typed = typed.setPrice(typedPrice);
    if (!typedQuantity.isEmpty())
        typed = typed.setQuantity(typedQuantity);
    if (!typedDiscount.isEmpty())
        typed = typed.setDiscount(typedDiscount);
    DataService::instance().legacyInputData = typed;

    struct Call {
        QString uuid;
        std::optional<double> discount;
        double price;
        double quantity;
    };
    // Stays empty until the factory runs, so a call that never came shows up as such and not as
    // wrong numbers.
    std::optional<Call> call;
    // This stands in for the real way onto the bill and writes to a local variable by reference,
    // so it must not be called after this function returns. The next fixture puts the default
    // factories back.
    HomePanels::factories().addArticle
        = [&call](const Article& a, std::optional<double> d, double p, double q) {
              call = Call { a.uuid, d, p, q };
          };
    Article article;
    article.uuid = QStringLiteral("a-1");
    article.price = 250;
    HomePanels::addCreatedArticle(article);

    QVERIFY(call.has_value());
    QCOMPARE(call->uuid, QStringLiteral("a-1"));
    QCOMPARE(call->price, price);
    QCOMPARE(call->quantity, quantity);
    // No discount must arrive as an empty optional; a discount of 0 would fail against the -1 in
    // the table.
    QCOMPARE(call->discount.value_or(-1), discount);
}

// Creates the application object before the first init(), which the fixture needs to apply the
// theme.
QTEST_MAIN(TestUiHomeLayout)
#include "test_ui_home_layout.moc"
