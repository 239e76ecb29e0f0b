// Every page of the wide layout's secondary pane, found the way a cashier finds it: the route
// table's pages, and whatever the transactions and reports screens (and the pages they open) put
// into the pane when each of their controls is pressed with Return. Each page takes the keyboard on
// a named control of its own when it opens; Escape, and its back or close button pressed from the
// keyboard, close it and give the keyboard back to the control that opened it, never to the rail.
#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "localization/json_translator.h"
#include "screens/help/help_navigation.h"
#include "screens/reports/reports_screen.h"
#include "screens/transactions/transaction_list.h"
#include "screens/transactions/transactions_list_model.h"
#include "screens/transactions/transactions_screen.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "support/demo_shop_window.h"
#include "support/focus_walk.h"
#include "support/sim_harness.h"
#include "utils/first_start_preferences.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/route_registry.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings_tap_row.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The demo shop in Serbian Cyrillic, logged in as the administrator, a main menu other than home
// selected so that the pane shows.
class PaneRoad : public DemoShopWindow {
public:
    PaneRoad(SimHarness& sim, int width)
        : DemoShopWindow(sim, width, 800, [] {
            writeFirstStartPreferences(*DataService::instance().prefs, false);
            Translator::install(JsonTranslator::load(
                QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
        })
    {
    }
    ~PaneRoad() { Translator::install(nullptr); }

    bool openMenu(int menu)
    {
        auto* rail = waitForShown<NavigationRail>();
        if (!rail)
            return false;
        QTest::mouseClick(rail->destinationButton(menu), Qt::LeftButton);
        return QTest::qWaitFor([menu] { return AdaptiveLayoutRoute::instance().selectedMenu() == menu; }, 5000);
    }

    // The pane's current page, none while it is empty.
    static QWidget* page()
    {
        const auto current = AdaptiveLayoutRoute::instance().current();
        return current ? current->page.data() : nullptr;
    }

    // The pane's back or close button: in the pane's bar, or in a full page's own bar.
    QAbstractButton* paneButton() const
    {
        for (auto* button : window->findChildren<QAbstractButton*>()) {
            const QString name = button->objectName();
            if ((name == QLatin1String("paneBack") || name == QLatin1String("paneClose")) && button->isVisible())
                return button;
        }
        return nullptr;
    }

    QWidget* focused() const { return window->focusWidget(); }

    // The newest shown widget named `name`, waiting for one.
    QWidget* shownNamed(const QString& name)
    {
        QWidget* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget* candidate : window->findChildren<QWidget*>(name))
                    found = candidate->isVisible() ? candidate : found;
                return found != nullptr;
            },
            5000);
        return found;
    }
};

bool inNavigation(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const NavigationRail*>(w) || qobject_cast<const MyNavigation*>(w))
            return true;
    }
    return false;
}

void pressKey(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, key);
}

// The controls of `container` a cashier presses to open something: buttons (not switches, not
// those that drop a menu), tap rows, and lists with rows. In the order Tab meets them.
QList<QWidget*> pressables(QWidget* container)
{
    QList<QWidget*> result;
    for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        auto* button = qobject_cast<QAbstractButton*>(w);
        auto* tool = qobject_cast<QToolButton*>(w);
        auto* view = qobject_cast<QAbstractItemView*>(w);
        const bool plainButton = button && !button->isCheckable() && !(tool && tool->menu())
            && button->objectName() != QLatin1String("paneBack") && button->objectName() != QLatin1String("paneClose");
        const bool rows = view && view->model() && view->model()->rowCount() > 0;
        if ((plainButton || qobject_cast<SettingsTapRow*>(w) || rows) && !result.contains(w))
            result << w;
    }
    return result;
}

// Presses every control of `container` in turn and walks each pane page it opens: the page takes
// the keyboard, pages opened from its own controls are walked too (up to `depth`), then Escape
// closes it, and, opened once more, its back or close button does. The keyboard must land on the
// control pressed each time. Whatever else a press opens (a dialog, a menu) is closed with Escape.
class PaneCrawl {
public:
    explicit PaneCrawl(PaneRoad& road)
        : m_road(road)
    {
    }

    QStringList faults;
    QStringList met; // the pages walked, by class and name

    void crawl(QWidget* shown, int depth)
    {
        QSet<QString> done;
        const QPointer<QWidget> container(shown);
        for (int guard = 0; guard < 60 && container && container->isVisible(); ++guard) {
            QWidget* next = nullptr;
            for (QWidget* candidate : pressables(container)) {
                if (!done.contains(keyOf(candidate))) {
                    next = candidate;
                    break;
                }
            }
            if (!next)
                return;
            done.insert(keyOf(next));
            visit(QPointer<QWidget>(next), depth);
        }
    }

private:
    static QString keyOf(QWidget* control) { return focus_walk::describe(control); }

    // Return on `control`; true when a new pane page shows, with `page` set to it.
    bool press(QWidget* control, QPointer<QWidget>& page)
    {
        auto* view = qobject_cast<QAbstractItemView*>(control);
        if (view && !view->currentIndex().isValid())
            view->setCurrentIndex(view->model()->index(0, 0));
        control->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([control] { return control->hasFocus(); }, 2000))
            return false;
        const QPointer<QWidget> before = PaneRoad::page();
        const int overlays = m_road.window->navigator()->overlayCount();
        pressKey(Qt::Key_Return);
        (void)QTest::qWaitFor(
            [&] {
                return PaneRoad::page() != before || m_road.window->navigator()->overlayCount() > overlays
                    || QApplication::activePopupWidget();
            },
            800);
        // A spinner goes by itself, and may leave a page behind it.
        (void)QTest::qWaitFor(
            [&] { return PaneRoad::page() != before || m_road.window->navigator()->overlayCount() <= overlays; }, 3000);
        (void)QTest::qWaitFor([&] { return PaneRoad::page() != before; }, 300);
        // A dialog or a menu is no page of the pane: it goes with Escape.
        for (int i = 0; i < 3 && (QApplication::activePopupWidget() || m_road.window->navigator()->overlayCount() > overlays); ++i) {
            pressKey(Qt::Key_Escape);
            QTest::qWait(50);
        }
        page = PaneRoad::page();
        return page && page != before;
    }

    // The keyboard after a close: on `opener` while it shows, else on a named control beside the
    // pane, never on the rail.
    void checkLanding(const QString& how, const QString& what, const QPointer<QWidget>& opener)
    {
        const bool back = QTest::qWaitFor(
            [&] { return opener && opener->isVisible() ? m_road.focused() == opener.data() : m_road.focused() != nullptr; },
            3000);
        QWidget* landing = m_road.focused();
        const QString where = how + QStringLiteral(" of ") + what + QStringLiteral(": the keyboard went to ")
            + focus_walk::describe(landing) + QStringLiteral(", opened from ") + focus_walk::describe(opener.data());
        if (!back || !landing || inNavigation(landing) || !focus_walk::faultsOf(landing).isEmpty())
            faults << where;
    }

    void visit(QPointer<QWidget> control, int depth)
    {
        const QString opener = keyOf(control);
        QPointer<QWidget> page;
        if (!press(control, page))
            return;
        const QString what = QString::fromLatin1(page->metaObject()->className()) + QStringLiteral(" \"")
            + page->objectName() + QStringLiteral("\" (from ") + opener + QLatin1Char(')');
        met << what;
        // It opens with the keyboard on a named control of its own.
        (void)QTest::qWaitFor([&] { return page && page->isAncestorOf(m_road.focused()); }, 2000);
        QWidget* first = m_road.focused();
        if (!page || !page->isAncestorOf(first) || !focus_walk::faultsOf(first).isEmpty())
            faults << QStringLiteral("opening ") + what + QStringLiteral(": the keyboard is on ") + focus_walk::describe(first);
        if (depth > 1 && page)
            crawl(page, depth - 1);
        if (!page || PaneRoad::page() != page || !control)
            return; // a press inside replaced it (a report opening its document): walked as its own
        // Escape from wherever the keyboard rests in the page.
        if (!page->isAncestorOf(m_road.focused()))
            focus_return_into(page);
        pressKey(Qt::Key_Escape);
        if (!QTest::qWaitFor([&] { return PaneRoad::page() != page; }, 3000)) {
            faults << QStringLiteral("Escape does not close ") + what;
            return;
        }
        checkLanding(QStringLiteral("Escape"), what, control);
        // Once more, closed by its button pressed from the keyboard.
        if (!control || !press(control, page))
            return;
        QAbstractButton* button = m_road.paneButton();
        if (!button) {
            faults << QStringLiteral("no back or close button on ") + what;
            return;
        }
        button->setFocus(Qt::BacktabFocusReason);
        pressKey(Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return PaneRoad::page() != page; }, 3000)) {
            faults << QStringLiteral("its button does not close ") + what;
            return;
        }
        checkLanding(QStringLiteral("the button ") + focus_walk::describe(button), what, control);
    }

    static void focus_return_into(QWidget* page)
    {
        if (QWidget* proxy = page->focusProxy())
            proxy->setFocus(Qt::TabFocusReason);
        else
            page->setFocus(Qt::TabFocusReason);
    }

    PaneRoad& m_road;
};

} // namespace

class TestUiPanePages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void routeTablePages_data();
    void routeTablePages();
    void screensPages_data();
    void screensPages();
    void receiptFromTheListKeepsItsRow();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiPanePages::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
    // Nothing leaves the test: no browser for the help, no file dialog for a spreadsheet.
    setUrlLauncher([](QUrl) -> QCoro::Task<bool> { co_return false; });
    Reports::fileSaver() = [](QByteArray, QString) -> QCoro::Task<SaveOutcome> { co_return SaveOutcome {}; };
}

void TestUiPanePages::routeTablePages_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("route");
    // The start-up chain replaces the whole window and never opens in the pane; the menus select
    // a body. Every other name of the table is a pane page.
    const QStringList windowPages { QStringLiteral("intro"), QStringLiteral("login"), QStringLiteral("loading"),
                                    QStringLiteral("cardPin") };
    for (const QString& route : RouteRegistry::routeNames()) {
        if (windowPages.contains(route) || AdaptiveLayoutRoute::menuItems().contains(route))
            continue;
        for (const int width : { 1280, 1400 })
            QTest::addRow("%s %d", qPrintable(route), width) << width << route;
    }
}

// A route of the table opened from a control of the body, as the screens open them.
void TestUiPanePages::routeTablePages()
{
    QFETCH(int, width);
    QFETCH(QString, route);
    PaneRoad road(*m_sim, width);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    QVERIFY(road.openMenu(MyNavigation::kTransactions));
    auto* screen = road.waitForShown<Transactions>();
    QVERIFY(screen);
    QPointer<QWidget> opener = screen->searchButton();
    for (const QString& how : { QStringLiteral("Escape"), QStringLiteral("button") }) {
        opener->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(road.focused(), opener.data());
        QVERIFY(AdaptiveLayoutRoute::instance().pushNamed(opener, route));
        QPointer<QWidget> page = PaneRoad::page();
        QVERIFY(page);
        QTRY_VERIFY2(page->isAncestorOf(road.focused()), qPrintable(focus_walk::describe(road.focused())));
        const QStringList faults = focus_walk::faultsOf(road.focused());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        if (how == QLatin1String("button")) {
            QAbstractButton* button = road.paneButton();
            QVERIFY(button);
            button->setFocus(Qt::BacktabFocusReason);
            pressKey(Qt::Key_Return);
        } else {
            pressKey(Qt::Key_Escape);
        }
        QTRY_VERIFY(!PaneRoad::page());
        QTRY_VERIFY2(road.focused() == opener.data(),
                     qPrintable(how + QStringLiteral(": ") + focus_walk::describe(road.focused())));
    }
}

void TestUiPanePages::screensPages_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("menu");
    for (const int width : { 1280, 1400 }) {
        QTest::addRow("transactions %d", width) << width << int(MyNavigation::kTransactions);
        QTest::addRow("reports %d", width) << width << int(MyNavigation::kReports);
    }
}

// Every control of the screen pressed in turn, and every control of the pages that opens, one
// level down.
void TestUiPanePages::screensPages()
{
    QFETCH(int, width);
    QFETCH(int, menu);
    PaneRoad road(*m_sim, width);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    QVERIFY(road.openMenu(menu));
    QWidget* body = nullptr;
    if (menu == MyNavigation::kTransactions) {
        auto* screen = road.waitForShown<Transactions>();
        QVERIFY(screen);
        QTRY_VERIFY(screen->model()->rowCount() > 0);
        body = screen;
    } else {
        body = road.shownNamed(QStringLiteral("reportsScreen"));
    }
    QVERIFY(body);
    PaneCrawl crawl(road);
    // Each tab in turn: its list, and the screen's own buttons, which act on the tab shown.
    auto* tabs = body->findChild<QTabWidget*>();
    for (int tab = 0; tab < (tabs ? tabs->count() : 1); ++tab) {
        if (tabs) {
            tabs->setCurrentIndex(tab);
            auto* rows = tabs->currentWidget()->findChild<QAbstractItemView*>();
            QTRY_VERIFY(rows && rows->isVisible());
        }
        crawl.crawl(body, 2);
    }
    qInfo().noquote() << "pages walked:\n  " + crawl.met.join(QStringLiteral("\n  "));
    QVERIFY2(!crawl.met.isEmpty(), "no control of the screen opened a pane page");
    QVERIFY2(crawl.faults.isEmpty(), qPrintable(crawl.faults.join(QLatin1Char('\n'))));
}

// A receipt opened from the list and closed again: the list reloads (a copy made from the receipt
// shows) and its row stays current, so that the next arrow goes on from it.
void TestUiPanePages::receiptFromTheListKeepsItsRow()
{
    PaneRoad road(*m_sim, 1280);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    QVERIFY(road.openMenu(MyNavigation::kTransactions));
    auto* screen = road.waitForShown<Transactions>();
    QVERIFY(screen);
    QListView* rows = screen->list()->view();
    QTRY_VERIFY(screen->model()->rowCount() > 1);
    rows->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(road.focused(), static_cast<QWidget*>(rows));
    QSignalSpy searched(screen, &Transactions::searchFinished);
    rows->setFocus(Qt::TabFocusReason);
    rows->setCurrentIndex(screen->model()->index(1, 0));
    const QString line = rows->currentIndex().data(TransactionsListModel::LineRole).toString();
    pressKey(Qt::Key_Return);
    QTRY_VERIFY(PaneRoad::page());
    QTRY_VERIFY(PaneRoad::page()->isAncestorOf(road.focused()));
    searched.clear();
    pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!PaneRoad::page());
    QTRY_COMPARE(road.focused(), static_cast<QWidget*>(rows));
    QTRY_VERIFY(searched.count() > 0);
    QVERIFY(rows->currentIndex().isValid());
    QCOMPARE(rows->currentIndex().data(TransactionsListModel::LineRole).toString(), line);
}

QTEST_MAIN(TestUiPanePages)
#include "test_ui_pane_pages.moc"
