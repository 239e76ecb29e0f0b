/*
 * Drives a navigator that keeps a stack of pages and, above it, a list of overlays, and checks
 * visibility, ownership, keyboard focus and signals as they change. Each test gets a new, shown
 * 800 by 600 navigator from init(), which also puts the shared route registry back to its
 * defaults; cleanup() deletes the navigator. Pages and overlays are identified by widget pointer,
 * and the navigator deletes those it drops, so tests watch them through QPointer. The later tests
 * go through the registry, which turns route names into widgets.
 */
#include "utils/navigator.h"
#include "utils/route_registry.h"
#include "widgets/placeholder_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestUiNavigator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pagesPushPopAndReplace();
    void removePageByIdentity();
    void overlaysRemovedByIdentity();
    void overlayGoesWhenItsContentIsDeleted();
    void barrierClickDismissesOnlyWhenAllowed();
    void overlayBlocksThePageAndTakesFocus();
    void closedOverlayWhoseOpenerHidGoesNearIt();
    void namedRoutes_data();
    void namedRoutes();
    void unknownRouteOpensNothing();
    void registryReplacesPlaceholders();
    void navigatorOfFindsTheEnclosingOne();

private:
    Navigator* m_navigator = nullptr;
};

void TestUiNavigator::init()
{
    // The registry is a process-wide singleton, so a route replaced by one test would otherwise
    // still be there in the next.
    RouteRegistry::instance().restoreDefaults();
    m_navigator = new Navigator;
    m_navigator->resize(800, 600);
    m_navigator->show();
    // The window has to be on screen before a test runs, since isVisible() and keyboard focus
    // depend on a shown parent.
    QVERIFY(QTest::qWaitForWindowExposed(m_navigator));
}

void TestUiNavigator::cleanup()
{
    delete m_navigator;
    m_navigator = nullptr;
}

void TestUiNavigator::pagesPushPopAndReplace()
{
    QSignalSpy changed(m_navigator, &Navigator::pagesChanged);
    auto* first = new QLabel("first");
    auto* second = new QLabel("second");
    m_navigator->push(first);
    m_navigator->push(second);
    QCOMPARE(m_navigator->currentPage(), second);
    QVERIFY(second->isVisible());
    QVERIFY(!first->isVisible());

    // Only a guarded pointer can tell that the popped page was deleted; the check below retries,
    // so the deletion may come later from the event loop.
    QPointer<QWidget> gone(second);
    m_navigator->pop();
    QCOMPARE(m_navigator->currentPage(), first);
    QVERIFY(first->isVisible());
    QTRY_VERIFY(gone.isNull());

    // The last page stays.
    m_navigator->pop();
    QCOMPARE(m_navigator->pageCount(), 1);

    auto* third = new QLabel("third");
    QPointer<QWidget> replaced(first);
    m_navigator->pushReplacement(third);
    QCOMPARE(m_navigator->pages(), QList<QWidget*>({ third }));
    QTRY_VERIFY(replaced.isNull());
    // Four changes are two pushes, one pop and one replacement. The refused pop of the last page
    // emits nothing, and the replacement counts once, not as a removal plus a push.
    QCOMPARE(changed.count(), 4);
}

void TestUiNavigator::removePageByIdentity()
{
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    auto* c = new QLabel("c");
    m_navigator->push(a);
    m_navigator->push(b);
    m_navigator->push(c);
    QVERIFY(m_navigator->removePage(b));
    QCOMPARE(m_navigator->pages(), QList<QWidget*>({ a, c }));
    QCOMPARE(m_navigator->currentPage(), c);
    // A widget that was never pushed is refused, and being on the stack it must not be taken over
    // or deleted by the navigator.
    QLabel stranger("x");
    QVERIFY(!m_navigator->removePage(&stranger));
}

void TestUiNavigator::overlaysRemovedByIdentity()
{
    m_navigator->push(new QLabel("page"));
    auto* alert = new QLabel("alert");
    auto* spinner = new QLabel("spinner");
    m_navigator->showOverlay(alert);
    m_navigator->showOverlay(spinner, { OverlayPlacement::Fill });
    QCOMPARE(m_navigator->overlays(), QList<QWidget*>({ alert, spinner }));
    // Fill stretches the content over the navigator's whole 800 by 600 area, whatever the label's
    // own size hint is.
    QCOMPARE(spinner->geometry(), QRect(0, 0, 800, 600));

    // Hiding the spinner leaves the alert that was opened under it.
    QPointer<QWidget> spinnerAlive(spinner);
    QVERIFY(m_navigator->removeOverlay(spinner));
    QCOMPARE(m_navigator->overlays(), QList<QWidget*>({ alert }));
    QTRY_VERIFY(spinnerAlive.isNull());
    // The label is already deleted here, so the pointer serves only as an identity to look up, and
    // a second removal reports false.
    QVERIFY(!m_navigator->removeOverlay(spinner));

    // And the other way round: an alert above the spinner.
    auto* spinner2 = new QLabel("spinner");
    m_navigator->showOverlay(spinner2, { OverlayPlacement::Fill });
    auto* alert2 = new QLabel("alert 2");
    m_navigator->showOverlay(alert2);
    QVERIFY(m_navigator->removeOverlay(spinner2));
    QCOMPARE(m_navigator->overlays(), QList<QWidget*>({ alert, alert2 }));
    QCOMPARE(m_navigator->pageCount(), 1);
}

void TestUiNavigator::overlayGoesWhenItsContentIsDeleted()
{
    QSignalSpy changed(m_navigator, &Navigator::overlaysChanged);
    auto* sheet = new QLabel("sheet");
    m_navigator->showOverlay(sheet, { OverlayPlacement::Bottom });
    // QRect::bottom() is top + height - 1, so content resting on the lower edge of a 600 pixel
    // high navigator ends at 599.
    QCOMPARE(sheet->geometry().bottom(), 599);
    delete sheet;
    // Compared without retrying: the overlay must leave the list during the delete itself. The two
    // signals counted next are the showing and this removal.
    QCOMPARE(m_navigator->overlayCount(), 0);
    QCOMPARE(changed.count(), 2);
}

void TestUiNavigator::barrierClickDismissesOnlyWhenAllowed()
{
    auto* fixed = new QLabel("fixed");
    m_navigator->showOverlay(fixed, { OverlayPlacement::Center, false });
    // The content's parent is the barrier that receives clicks beside it. The point (5, 5) is in
    // its corner, away from the centred label.
    QWidget* barrier = fixed->parentWidget();
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_navigator->overlayCount(), 1);
    m_navigator->removeOverlay(fixed);

    auto* loose = new QLabel("loose");
    m_navigator->showOverlay(loose, { OverlayPlacement::Center, true });
    QTest::mouseClick(loose->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_navigator->overlayCount(), 0);
}

void TestUiNavigator::overlayBlocksThePageAndTakesFocus()
{
    auto* page = new QPushButton("page button");
    page->setFocusPolicy(Qt::StrongFocus);
    m_navigator->push(page);
    QSignalSpy pageClicked(page, &QPushButton::clicked);
    page->setFocus();
    QTRY_VERIFY(page->hasFocus());

    auto* card = new QPushButton("card");
    m_navigator->showOverlay(card);
    QTRY_VERIFY(card->hasFocus());
    // childAt() picks whatever lies on top at that point. With the overlay up that must not be the
    // page button, otherwise its clicked count would rise.
    QTest::mouseClick(m_navigator->childAt(10, 10), Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(pageClicked.count(), 0);
    // Tab stays inside the overlay.
    QTest::keyClick(card, Qt::Key_Tab);
    // The card is the overlay's one focusable control, so Tab has to wrap round to it instead of
    // reaching the page button beneath.
    QVERIFY(card->hasFocus());

    m_navigator->removeOverlay(card);
    QTRY_VERIFY(page->hasFocus());
}

// The opener hid while its overlay was up (its work is done): the keyboard goes to the nearest
// part of the page around it, not to the page's first control.
void TestUiNavigator::closedOverlayWhoseOpenerHidGoesNearIt()
{
    // The neighbour shares the opener's bar while "first" sits outside it and comes earlier, so
    // the two possible destinations of the focus can be told apart.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* first = new QPushButton("first", page);
    auto* bar = new QWidget(page);
    auto* row = new QHBoxLayout(bar);
    auto* neighbour = new QPushButton("neighbour", bar);
    auto* opener = new QPushButton("opener", bar);
    row->addWidget(neighbour);
    row->addWidget(opener);
    column->addWidget(first);
    column->addWidget(bar);
    m_navigator->push(page);
    opener->setFocus();
    QTRY_VERIFY(opener->hasFocus());

    auto* card = new QPushButton("card");
    m_navigator->showOverlay(card);
    QTRY_VERIFY(card->hasFocus());
    // Hidden before the overlay is removed, so that the opener can no longer take the focus back
    // when the overlay closes.
    opener->hide();
    m_navigator->removeOverlay(card);
    QTRY_VERIFY(neighbour->hasFocus());
}

void TestUiNavigator::namedRoutes_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("screen");
    QTest::newRow("intro") << "intro" << "IntroPage";
    QTest::newRow("loading") << "loading" << "Loader";
    QTest::newRow("cardPin") << "cardPin" << "CardPin";
    // Opened by name, the two form routes lead to their edit screens; buildForPane() gives a
    // different screen for the same name, as checked in registryReplacesPlaceholders().
    QTest::newRow("articleForm") << "articleForm" << "ArticleEdit";
    QTest::newRow("clientsForm") << "clientsForm" << "ClientEdit";
    QTest::newRow("home") << "" << "HomeLayout";
}

void TestUiNavigator::namedRoutes()
{
    QFETCH(QString, route);
    QFETCH(QString, screen);
    QVERIFY(m_navigator->pushNamed(route, { { "selectedIndex", 4 } }));
    auto* page = qobject_cast<PlaceholderPage*>(m_navigator->currentPage());
    QVERIFY(page);
    QCOMPARE(page->screenName(), screen);
    QCOMPARE(page->routeName(), route);
    QVERIFY(page->findChildren<QLabel*>().first()->text() == screen);
}

void TestUiNavigator::unknownRouteOpensNothing()
{
    // The expected warning has to be announced before the call that logs it; the test also fails
    // if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no route named"));
    QVERIFY(!m_navigator->pushNamed("noSuchRoute"));
    QCOMPARE(m_navigator->pageCount(), 0);
    // The count is exact, so adding or removing a named route means changing it here.
    QCOMPARE(RouteRegistry::routeNames().size(), 13);
    QVERIFY(!RouteRegistry::instance().contains(""));
}

void TestUiNavigator::registryReplacesPlaceholders()
{
    QVariantMap seen;
    // The builder holds a reference to the local "seen", so it may run only during this test;
    // init() drops it before the next one.
    RouteRegistry::instance().registerRoute("login", [&seen](const RouteArguments& args) {
        seen = args;
        return new QLabel("real login");
    });
    QVERIFY(m_navigator->pushNamed("login", { { "a", 1 } }));
    QCOMPARE(qobject_cast<QLabel*>(m_navigator->currentPage())->text(), QString("real login"));
    QCOMPARE(seen.value("a").toInt(), 1);

    // The pane shows the forms, not their edit screens.
    std::unique_ptr<QWidget> pane(RouteRegistry::instance().buildForPane("articleForm"));
    QCOMPARE(qobject_cast<PlaceholderPage*>(pane.get())->screenName(), QString("ArticleForm"));
    // Widgets built for a pane are not pushed, so the caller owns them, here through unique_ptr.
    std::unique_ptr<QWidget> plain(RouteRegistry::instance().buildForPane("help"));
    QCOMPARE(qobject_cast<PlaceholderPage*>(plain.get())->screenName(), QString("HelpPage"));
    QVERIFY(!RouteRegistry::instance().buildForPane("nothing"));
}

void TestUiNavigator::navigatorOfFindsTheEnclosingOne()
{
    auto* page = new QWidget;
    auto* inner = new QLabel("inner", page);
    m_navigator->push(page);
    QCOMPARE(Navigator::of(inner), m_navigator);
    // With the root cleared, a widget outside any navigator finds none; once a root is set, the
    // same lookup falls back to it.
    Navigator::setRoot(nullptr);
    QLabel outside("outside");
    QCOMPARE(Navigator::of(&outside), nullptr);
    Navigator::setRoot(m_navigator);
    QCOMPARE(Navigator::of(&outside), m_navigator);
    // The root is static and outlives the test, so it is cleared before cleanup() deletes the
    // navigator it points to.
    Navigator::setRoot(nullptr);
}

QTEST_MAIN(TestUiNavigator)
#include "test_ui_navigator.moc"
