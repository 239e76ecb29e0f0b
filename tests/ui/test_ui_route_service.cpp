/*
 * Checks the singleton AdaptiveLayoutRoute against a small widget tree: a Navigator as root, one
 * body page on it and a pane slot made for that body. On the large layout pushes go to the pane
 * history and leave the navigator at one page, while on the small one they go to the navigator and
 * the history stays empty. What a push or pop does depends on the widget that asks, so the tests
 * pass the body, or a control inside a page, on purpose. The `changed` signal is counted along
 * with the resulting state. As the route outlives each test, it is reset before and after every
 * one.
 */
#include "adaptive_scaffold/slot_layout.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "widgets/placeholder_page.h"

#include <QLabel>
#include <QToolButton>
#include <QTest>

// The route service on the large layout, with a pane slot and a main body to push from.
class TestUiRouteService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void paneHistory_data();
    void paneHistory();
    void replacedPagesAreDeleted();
    void menuSelection_data();
    void menuSelection();
    void pushNamedOnLarge_data();
    void pushNamedOnLarge();
    void smallLayoutUsesTheNavigator();
    void backButtonFollowsTheHistory();
    void popClosesThePageThatAsks();

private:
    // The instance is shared by the whole process, so selected menu, history and layout would leak
    // from one test into the next without the resets.
    AdaptiveLayoutRoute& route() { return AdaptiveLayoutRoute::instance(); }
    Navigator* m_navigator = nullptr;
    QWidget* m_body = nullptr;
    SlotLayout* m_pane = nullptr;
};

// Qt runs this before each test function and each data row. It leaves exactly one page on the
// navigator, the body, which is why later checks expect a page count of 1 when only the pane was
// used.
void TestUiRouteService::init()
{
    route().reset();
    RouteRegistry::instance().restoreDefaults();
    m_navigator = new Navigator;
    Navigator::setRoot(m_navigator);
    m_body = new QWidget;
    m_navigator->push(m_body);
    m_pane = new SlotLayout(AdaptiveLayoutRoute::secondaryBodyKey(), m_body);
}

void TestUiRouteService::cleanup()
{
    route().reset();
    // The root is cleared before the navigator is deleted, so the static pointer never refers to a
    // destroyed object.
    Navigator::setRoot(nullptr);
    delete m_navigator;
}

// Steps: "push" from the body, "pushInPane" from a control inside the current pane page,
// "pushSecond" from the body with isSecond, "pop" from a control of the current page, "popOutside"
// from the body (no page holds it: the page on top closes), "clean".
void TestUiRouteService::paneHistory_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("pages");
    // The number of `changed` signals over all steps, not just the last: "push", "pushInPane",
    // "pop" gives 3 while one page remains.
    QTest::addColumn<int>("notifications");
    QTest::newRow("push into an empty pane") << QStringList { "push" } << 1 << 1;
    QTest::newRow("push from inside the page stacks") << QStringList { "push", "pushInPane" } << 2 << 2;
    QTest::newRow("pop returns to the first page") << QStringList { "push", "pushInPane", "pop" } << 1 << 3;
    // The pane goes from 1 page to 2 and back to 1: a push from the body starts the history anew
    // instead of adding to it.
    QTest::newRow("push from the body replaces two pages") << QStringList { "push", "pushInPane", "push" } << 1 << 3;
    QTest::newRow("isSecond from the body stacks") << QStringList { "push", "pushSecond" } << 2 << 2;
    QTest::newRow("pop with one page empties") << QStringList { "push", "pop" } << 0 << 2;
    QTest::newRow("pop from the body closes the top page") << QStringList { "push", "pushInPane", "popOutside" } << 1 << 3;
    // The signal is sent even though the history was empty and stays so.
    QTest::newRow("pop with none still notifies") << QStringList { "popOutside" } << 0 << 1;
    QTest::newRow("clean empties") << QStringList { "push", "pushInPane", "clean" } << 0 << 3;
}

void TestUiRouteService::paneHistory()
{
    QFETCH(QStringList, steps);
    QFETCH(int, pages);
    QFETCH(int, notifications);
    route().setIsLarge(true);
    // Created after the layout is set, so a signal from that call would not be counted.
    QSignalSpy changed(&route(), &AdaptiveLayoutRoute::changed);
    QWidget* last = nullptr;
    for (const QString& step : steps) {
        // A label is made for each step, whether needed or not. Steps that push nothing delete it
        // again below.
        auto* page = new QLabel(step);
        if (step == "push") {
            route().push(m_body, page);
        } else if (step == "pushInPane") {
            // The pane shows its current page inside the keyed slot.
            QWidget* current = route().current()->page;
            // The test has no scaffold to show the page, so it places it in the slot by hand. The
            // control's chain of parents then leads through the pane, which sets this push apart
            // from one made by the body.
            current->setParent(m_pane);
            auto* control = new QToolButton(current);
            route().push(control, page);
        } else if (step == "pushSecond") {
            // The last two arguments are fullPage, false here, and isSecond, true, which makes a
            // push from the body stack instead of replace.
            route().push(m_body, page, false, true);
        } else {
            delete page;
            page = nullptr;
            // The pop comes from a fresh button on the current page, so that page is the one
            // asking. Any step name not recognised ends up in the last branch and cleans the
            // history, so a misspelt step would not be reported.
            if (step == "pop")
                route().pop(new QToolButton(route().current()->page));
            else if (step == "popOutside")
                route().pop(m_body);
            else
                route().cleanHistory();
        }
        if (page)
            last = page;
    }
    QCOMPARE(route().history().size(), pages);
    QCOMPARE(changed.count(), notifications);
    QCOMPARE(route().current().has_value(), pages > 0);
    // Checked only after a final push. After "push", "pushInPane", "pop" the variable still holds
    // the second label, while the current page is the first.
    if (pages > 0 && steps.last().startsWith("push"))
        QCOMPARE(route().current()->page.data(), last);
    QCOMPARE(m_navigator->pageCount(), 1);
}

void TestUiRouteService::replacedPagesAreDeleted()
{
    route().setIsLarge(true);
    auto* first = new QLabel("first");
    route().push(m_body, first, true);
    QVERIFY(route().current()->fullPage);
    // Becomes null when the label is destroyed, which lets the test watch the deletion without
    // touching the object.
    QPointer<QWidget> gone(first);
    route().push(m_body, new QLabel("second"));
    // The full-page flag belongs to the page, not to the pane: the second push does not ask for
    // it, so it is off again.
    QVERIFY(!route().current()->fullPage);
    // Polled, so the old page may also be deleted later from the event loop instead of within
    // push.
    QTRY_VERIFY(gone.isNull());
}

void TestUiRouteService::menuSelection_data()
{
    QTest::addColumn<bool>("mayOpenHome");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("notifications");
    // Start: menu 4 selected, one page in the pane.
    QTest::newRow("set the same menu keeps the pane") << true << "set" << 4 << 4 << 1 << 0;
    // "set" and "changed" differ in two ways. Setting menu 1 empties the pane without a signal and
    // setting menu 4 again leaves it alone, while "changed" empties it and signals once even for
    // the same menu.
    QTest::newRow("set another menu empties silently") << true << "set" << 1 << 1 << 0 << 0;
    QTest::newRow("changed to the same menu empties") << true << "changed" << 4 << 4 << 0 << 1;
    QTest::newRow("changed to another menu") << true << "changed" << 2 << 2 << 0 << 1;
    QTest::newRow("home with the invoice right") << true << "changed" << 0 << 0 << 0 << 1;
    // A refusal leaves everything as it was: menu 4, one page, no signal.
    QTest::newRow("home without the right is refused") << false << "changed" << 0 << 4 << 1 << 0;
}

void TestUiRouteService::menuSelection()
{
    QFETCH(bool, mayOpenHome);
    QFETCH(QString, call);
    QFETCH(int, index);
    QFETCH(int, menu);
    QFETCH(int, pages);
    QFETCH(int, notifications);
    route().setIsLarge(true);
    route().setHomeAccess([mayOpenHome] { return mayOpenHome; });
    // Selected before the page is pushed, because a switch to another menu empties the pane and
    // would take the page along.
    route().setSelectedMenu(4);
    route().push(m_body, new QLabel("page"));
    QSignalSpy changed(&route(), &AdaptiveLayoutRoute::changed);
    if (call == "set")
        route().setSelectedMenu(index);
    else
        route().selectedMenuChanged(index);
    QCOMPARE(route().selectedMenu(), menu);
    QCOMPARE(route().history().size(), pages);
    QCOMPARE(changed.count(), notifications);
}

void TestUiRouteService::pushNamedOnLarge_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("mayOpenHome");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("menu");
    // The screen expected in the pane; an empty text means that the pane must be empty.
    QTest::addColumn<QString>("paneScreen");
    // Start: menu 1 selected, one page in the pane.
    QTest::newRow("settings selects menu 4") << "settings" << true << true << 4 << "";
    QTest::newRow("info selects menu 3") << "info" << true << true << 3 << "";
    QTest::newRow("home with the right") << "" << true << true << 0 << "";
    // The name is known, so the call returns true although the menu stays at 1 and the Start page
    // remains. Only an unknown name returns false.
    QTest::newRow("home without the right") << "" << false << true << 1 << "Start";
    QTest::newRow("articleForm shows the form") << "articleForm" << true << true << 1 << "ArticleForm";
    QTest::newRow("clientsForm shows the form") << "clientsForm" << true << true << 1 << "ClientForm";
    QTest::newRow("help is a pane page") << "help" << true << true << 1 << "HelpPage";
    QTest::newRow("unknown name changes nothing") << "nowhere" << true << false << 1 << "Start";
}

void TestUiRouteService::pushNamedOnLarge()
{
    QFETCH(QString, name);
    QFETCH(bool, mayOpenHome);
    QFETCH(bool, opened);
    QFETCH(int, menu);
    QFETCH(QString, paneScreen);
    route().setIsLarge(true);
    route().setHomeAccess([mayOpenHome] { return mayOpenHome; });
    route().setSelectedMenu(1);
    route().push(m_body, new PlaceholderPage("Start", "start"));
    // Must be registered before the call that warns. Qt also fails the test if the announced
    // warning does not come, so it is set only for the unknown name.
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no route named"));
    QCOMPARE(route().pushNamed(m_body, name, { { "title", "" } }), opened);
    QCOMPARE(route().selectedMenu(), menu);
    if (paneScreen.isEmpty()) {
        QVERIFY(route().history().isEmpty());
    } else {
        // One page, not two: a form named from the body replaces the Start page.
        QCOMPARE(route().history().size(), 1);
        auto* page = qobject_cast<PlaceholderPage*>(route().current()->page.data());
        QVERIFY(page);
        QCOMPARE(page->screenName(), paneScreen);
    }
    QCOMPARE(m_navigator->pageCount(), 1);
}

void TestUiRouteService::smallLayoutUsesTheNavigator()
{
    route().setIsLarge(false);
    QSignalSpy changed(&route(), &AdaptiveLayoutRoute::changed);
    auto* page = new QLabel("page");
    // Both flags are set to show that they do not bring the pane into play here: the page still
    // lands on the navigator.
    route().push(m_body, page, true, true);
    QCOMPARE(m_navigator->currentPage(), page);
    QVERIFY(route().pushNamed(page, "settings"));
    QCOMPARE(qobject_cast<PlaceholderPage*>(m_navigator->currentPage())->screenName(), QString("Settings"));
    QVERIFY(route().pushNamed(page, "articleForm", { { "title", "" } }));
    // The same name leads to another screen than on the large layout, where the pane shows
    // "ArticleForm".
    QCOMPARE(qobject_cast<PlaceholderPage*>(m_navigator->currentPage())->screenName(), QString("ArticleEdit"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no route named"));
    QVERIFY(!route().pushNamed(page, "nowhere"));
    // The body, the label, Settings and ArticleEdit; the unknown name added none.
    QCOMPARE(m_navigator->pageCount(), 4);
    route().pop(m_navigator->currentPage());
    QCOMPARE(m_navigator->pageCount(), 3);
    QCOMPARE(changed.count(), 0);
    QVERIFY(route().history().isEmpty());
    QCOMPARE(route().selectedMenu(), 0);
}

void TestUiRouteService::backButtonFollowsTheHistory()
{
    route().setIsLarge(true);
    route().push(m_body, new QLabel("one"));
    // The test owns the buttons it gets, and they are gone before cleanup deletes the navigator.
    std::unique_ptr<QToolButton> close(route().backButton(m_body));
    QCOMPARE(close->objectName(), QString("paneClose"));
    route().push(m_body, new QLabel("two"), false, true);
    std::unique_ptr<QToolButton> back(route().backButton(m_body));
    // The kind of button follows the history at the time it is made: one page gives a close
    // button, two give a back button.
    QCOMPARE(back->objectName(), QString("paneBack"));
    back->click();
    QCOMPARE(route().history().size(), 1);
    // Made when "one" was the only page, the button still works after a page was pushed above it
    // and popped again.
    close->click();
    QVERIFY(route().history().isEmpty());
}

void TestUiRouteService::popClosesThePageThatAsks()
{
    // A form that closes itself while pages sit above it takes those pages along, and leaves the
    // pages below it; once it has left, a second close touches nothing.
    route().setIsLarge(true);
    auto* first = new QLabel("first");
    auto* form = new QWidget;
    auto* button = new QToolButton(form);
    route().push(m_body, first);
    route().push(m_body, form, false, true);
    route().push(m_body, new QLabel("above"), false, true);
    QSignalSpy changed(&route(), &AdaptiveLayoutRoute::changed);
    // The button sits in the middle of three pages. The form and the page above it leave together,
    // so the history drops from 3 to 1 with a single signal.
    route().pop(button);
    QCOMPARE(route().history().size(), 1);
    QCOMPARE(route().current()->page.data(), first);
    QCOMPARE(changed.count(), 1);
    // The button is used again, so the first pop must not destroy the form at once; no event loop
    // runs in between. Unlike the body, which closes the top page, a control of a page that has
    // left must close nothing.
    route().pop(button);
    QCOMPARE(route().history().size(), 1);
    QCOMPARE(changed.count(), 1);
}

QTEST_MAIN(TestUiRouteService)
#include "test_ui_route_service.moc"
