// The keyboard's round through the cashier's screens, in Serbian Cyrillic at the three widths: Tab
// visits every control and comes back, Shift+Tab visits the same stops in the reverse order, and
// each stop is a named control that shows that it holds the keyboard.
#include "layouts/tabs_container.h"
#include "localization/json_translator.h"
#include "screens/catalogue/clients/clients_list.h"
#include "screens/info/general_info.h"
#include "screens/info/info_screen.h"
#include "screens/invoice/current_invoice.h"
#include "screens/invoice/details_dialog.h"
#include "screens/invoice/discount_dialog.h"
#include "screens/invoice/invoice_sheets.h"
#include "screens/invoice/payment_dialog.h"
#include "screens/login/login.h"
#include "screens/reports/report_utils.h"
#include "screens/reports/reports_screen.h"
#include "screens/sales/input_bill.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_screen.h"
#include "screens/transactions/e_invoices/e_transactions.h"
#include "screens/transactions/number_search.h"
#include "screens/transactions/transaction_list.h"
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
#include "utils/tool_button_keys.h"
#include "widgets/articles/article_form.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_list_view.h"
#include "widgets/email_dialog.h"
#include "widgets/home/main_input.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/settings_tap_row.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QKeySequence>
#include <QListView>
#include <QSet>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The demo shop in Serbian Cyrillic, started as the application starts (first-start preferences).
class WalkRoad : public DemoShopWindow {
public:
    WalkRoad(SimHarness& sim, int width)
        : DemoShopWindow(sim, width, 800, [] {
            writeFirstStartPreferences(*DataService::instance().prefs, false);
            Translator::install(JsonTranslator::load(
                QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
        })
    {
    }
    ~WalkRoad() { Translator::install(nullptr); }
};

// Opens the main-menu screen `menu` as a cashier does: the rail's entry, or the bottom bar's.
bool openMenu(WalkRoad& road, int menu)
{
    if (auto* bar = road.waitForShown<MyNavigation>(0)) {
        QTest::mouseClick(bar->itemButton(menu), Qt::LeftButton);
    } else if (auto* rail = road.waitForShown<NavigationRail>()) {
        QTest::mouseClick(rail->destinationButton(menu), Qt::LeftButton);
    } else {
        return false;
    }
    return QTest::qWaitFor([menu] { return AdaptiveLayoutRoute::instance().selectedMenu() == menu; }, 5000);
}

// Taps the shown settings row named `key` ("settingsRow_" + key, or the tree's own entry).
bool tapSettingsRow(WalkRoad& road, const QString& key)
{
    SettingsTapRow* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (auto* row : road.window->findChildren<SettingsTapRow*>()) {
                if (row->isVisible()
                    && (row->objectName() == QStringLiteral("settingsRow_") + key
                        || row->objectName() == QStringLiteral("settingsEntry_") + key))
                    found = row;
            }
            if (!found) {
                if (auto* screen = road.waitForShown<Settings>(0);
                    screen && screen->entryRow(key) && screen->entryRow(key)->isVisible())
                    found = screen->entryRow(key);
            }
            return found != nullptr;
        },
        10000);
    if (!shown)
        return false;
    QTest::mouseClick(found, Qt::LeftButton);
    return true;
}

int width(WalkRoad& road)
{
    return road.window->width();
}

// Where a catalogue page opens from: the home screen, or on the wide layout (where pages open in
// the pane beside a menu screen) the transactions.
QWidget* menuScreen(WalkRoad& road)
{
    if (width(road) < 1000)
        return road.window->findChild<InputBill*>();
    return openMenu(road, MyNavigation::kTransactions) ? road.waitForShown<TransactionList>() : nullptr;
}

// Marks each article form that shows once its opening reads have answered: the form is made by
// the tap before it, and answers only on a later turn of the event loop, so none is missed.
void watchOpeningReads(QWidget* window)
{
    for (auto* form : window->findChildren<ArticleForm*>()) {
        if (form->property("walkWatched").toBool())
            continue;
        form->setProperty("walkWatched", true);
        QObject::connect(form, &ArticleForm::openingReadsFinished, form, [form] { form->setProperty("walkRead", true); });
    }
}

// What the keyboard could reach now: the shown, enabled controls that take Tab.
QList<QWidget*> possibleStops(QWidget* window)
{
    QList<QWidget*> stops;
    for (auto* widget : window->findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible())
            stops << widget;
    }
    return stops;
}

// Waits until the screen has its data: the simulator has had no new request and the controls the
// keyboard could reach stayed the same for a while, every article form has read what it opens
// with, the login its cashiers, and the receipt list its receipts. Under load (a sanitizer build)
// this takes longer; a fixed pause would walk half-built screens.
void settle(WalkRoad& road, SimHarness& sim)
{
    QWidget* window = road.window.get();
    watchOpeningReads(window);
    QDeadlineTimer quiet(400);
    qsizetype requests = -1;
    QList<QWidget*> stops;
    const bool settled = QTest::qWaitFor(
        [&] {
            const qsizetype nowRequests = sim.journal().size();
            const QList<QWidget*> nowStops = possibleStops(window);
            if (nowRequests != requests || nowStops != stops) {
                requests = nowRequests;
                stops = nowStops;
                quiet.setRemainingTime(400);
                return false;
            }
            for (auto* form : window->findChildren<ArticleForm*>()) {
                if (form->isVisible() && !form->property("walkRead").toBool())
                    return false;
            }
            for (auto* login : window->findChildren<Login*>()) {
                if (login->isVisible() && !login->cashiersLoaded())
                    return false;
            }
            for (auto* list : window->findChildren<TransactionList*>()) {
                if (list->isVisible() && list->view()->model() && list->view()->model()->rowCount() == 0)
                    return false;
            }
            return quiet.hasExpired();
        },
        20000);
    if (!settled)
        qWarning("the screen did not settle");
}

// One step of a path: a key ("@F3"), or the shown widget named `name` ("x*": the first whose name
// starts with "x") tapped as a person would: a list's first row and a pick list's field by Enter,
// anything else by a click.
bool step(WalkRoad& road, const QString& name)
{
    QWidget* window = road.window.get();
    if (name.startsWith(QLatin1Char('@'))) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        const QKeySequence key = QKeySequence::fromString(name.mid(1));
        QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
        return true;
    }
    const bool prefix = name.endsWith(QLatin1Char('*'));
    const QString stem = prefix ? name.chopped(1) : name;
    QWidget* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // A settings row first: a row and its section may share the name.
            for (auto* widget : window->findChildren<QWidget*>()) {
                const bool named = prefix ? widget->objectName().startsWith(stem) : widget->objectName() == stem;
                if (named && widget->isVisible()
                    && (!found || (qobject_cast<SettingsTapRow*>(widget) && !qobject_cast<SettingsTapRow*>(found))))
                    found = widget;
            }
            return found != nullptr;
        },
        10000);
    if (!shown)
        return false;
    if (auto* view = qobject_cast<QAbstractItemView*>(found)) {
        if (!QTest::qWaitFor([view] { return view->model() && view->model()->rowCount() > 0; }, 10000))
            return false;
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Return);
    } else if (auto* field = qobject_cast<QLineEdit*>(found) ? qobject_cast<QLineEdit*>(found)
                                                              : found->findChild<QLineEdit*>()) {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        QTest::mouseClick(found, Qt::LeftButton);
    }
    watchOpeningReads(window);
    return true;
}

bool waitForArticles(ArticlesListView* list)
{
    return list
        && QTest::qWaitFor([list] { return !list->isSearching() && list->model()->rowCount() > 0; }, 15000);
}

// The routes that the application opens as pages of the whole window, and those that stand for
// the main menus; every other route opens in the pane on the wide layout.
bool opensInPane(const QString& route)
{
    static const QStringList fullPages { QStringLiteral("login"), QStringLiteral("intro"), QStringLiteral("help"),
        QStringLiteral("cardPin") };
    return !fullPages.contains(route) && !AdaptiveLayoutRoute::menuItems().contains(route);
}

} // namespace

class TestUiFocusWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tabAndShiftTabVisitTheSameNamedStops_data();
    void tabAndShiftTabVisitTheSameNamedStops();

private:
    // Opens `screen` on a logged-in road; false when it did not show.
    bool open(WalkRoad& road, const QString& screen);

    std::unique_ptr<SimHarness> m_sim;
};

void TestUiFocusWalk::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    ToolButtonKeys::install();
}

void TestUiFocusWalk::tabAndShiftTabVisitTheSameNamedStops_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("width");
    // Each screen once per width: a later entry adds only the widths not walked yet.
    QSet<QString> rows;
    const auto add = [&rows](const QString& screen, const QList<int>& widths) {
        for (const int width : widths) {
            const QString row = QStringLiteral("%1 %2").arg(screen).arg(width);
            if (!rows.contains(row)) {
                rows.insert(row);
                QTest::newRow(qPrintable(row)) << screen << width;
            }
        }
    };
    for (const char* screen : { "home", "transactions", "reports", "info", "settings" })
        add(QString::fromLatin1(screen), { 450, 900, 1400 });
    for (const char* screen : { "login", "eInvoices", "settingsArticles", "settingsGeneral", "clients",
             "settingsCashiers", "articleForm", "clientsForm", "receiptSearch", "detailsDialog", "discountDialog" })
        add(QString::fromLatin1(screen), { 450, 1400 });
    // The home screen's own list of articles, a tab beside the bill.
    add(QStringLiteral("articlesList"), { 1400 });
    // Settings sections and reports, each opened by its row as a cashier does: "menu>row>row", a
    // row by its object name, "*" at its end taking the first row so named. On the narrow layout
    // the other sections are rows of the tree itself, and the cash panel stands inline.
    for (const char* entry : { "invoiceInput", "print", "eInvoices", "pfrSettings" })
        add(QStringLiteral("settings>settingsEntry_") + QLatin1String(entry), { 450, 1400 });
    for (const char* entry : { "order", "payment_terminal", "backup" })
        add(QStringLiteral("settings>settingsEntry_") + QLatin1String(entry), { 450 });
    add(QStringLiteral("settings>settingsEntry_others"), { 1400 });
    add(QStringLiteral("settings>settingsEntry_others>settingsRow_order"), { 1400 });
    add(QStringLiteral("settings>settingsEntry_others>settingsRow_payment_terminal"), { 1400 });
    add(QStringLiteral("reports>cashRegisterEntry"), { 1400 });
    add(QStringLiteral("reports>report_*"), { 450, 1400 });
    // The payment dialog opens from the bill: in its sheet on the narrow layout, beside the entry
    // from 900 pixels on.
    add(QStringLiteral("payment"), { 450, 900, 1280, 1400 });

    // Every route of the table, opened as the application opens it. "loading" replaces itself with
    // the screen its answers choose: nothing of its own stays to walk.
    for (const QString& route : RouteRegistry::routeNames()) {
        if (route != QLatin1String("loading"))
            add(route, opensInPane(route) ? QList<int> { 450, 1280, 1400 } : QList<int> { 450, 1280 });
    }

    // What the screens open over themselves: "screen>step>step", each step a control tapped by its
    // object name or a key ("@F3").
    add(QStringLiteral("bill>invoiceTableView"), { 450, 1280 });
    add(QStringLiteral("bill>clearInvoice"), { 450, 1280 });
    add(QStringLiteral("discountDialog"), { 1280 });
    add(QStringLiteral("detailsDialog"), { 1280 });
    add(QStringLiteral("detailsDialog>buyerSearch"), { 450, 1280 });
    add(QStringLiteral("email"), { 450, 1280 });
    add(QStringLiteral("receiptSearch"), { 1280 });
    add(QStringLiteral("eInvoices>@F3"), { 450, 1280 });
    add(QStringLiteral("articleForm>articleField_vatGroup"), { 450, 1280 });
    add(QStringLiteral("reports>cashRegisterEntry>cashAction_deposit"), { 1280 });
    add(QStringLiteral("reports>cashRegisterEntry>cashAction_withdraw"), { 1280 });
    add(QStringLiteral("settingsArticles>settingsRow_edit>articlesAdd"), { 1280, 1400 });
    add(QStringLiteral("settingsArticles>settingsRow_categories>categoriesAdd"), { 1280, 1400 });
    add(QStringLiteral("clients>clientsAdd"), { 1280, 1400 });
    add(QStringLiteral("settingsCashiers>cashierAdd"), { 1280, 1400 });
    add(QStringLiteral("settings>settingsEntry_print>settingsRow_printSetup"), { 450, 1280 });
    add(QStringLiteral("settings>settingsEntry_print>settingsRow_invoiceHead"), { 450, 1280 });
}

void TestUiFocusWalk::tabAndShiftTabVisitTheSameNamedStops()
{
    QFETCH(QString, screen);
    QFETCH(int, width);
    WalkRoad road(*m_sim, width);
    if (screen == QLatin1String("login")) {
        road.window->navigator()->pushNamed(QStringLiteral("login"));
        auto* login = qobject_cast<Login*>(road.window->navigator()->currentPage());
        QVERIFY(login);
        QTRY_VERIFY_WITH_TIMEOUT(login->cashiersLoaded(), 15000);
    } else {
        // The administrator: every settings section shows.
        InputBill* bill = road.loginByKeyboard(QStringLiteral("1234"));
        QVERIFY(bill);
        QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
        QVERIFY2(open(road, screen), qPrintable(screen + QStringLiteral(" did not open")));
    }
    // Answers that redraw the screen (status, lists) are in before the walk.
    settle(road, *m_sim);

    const QStringList faults = focus_walk::check(road.window.get());
    // Each on its own line: a failure message is cut short, and the walks are long.
    for (const QString& fault : faults)
        qInfo().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
}

bool TestUiFocusWalk::open(WalkRoad& road, const QString& screen)
{
    MainWindow* window = road.window.get();
    if (screen == QLatin1String("home"))
        return true;
    if (screen.contains(QLatin1Char('>'))) {
        QStringList steps = screen.split(QLatin1Char('>'));
        if (!open(road, steps.takeFirst()))
            return false;
        for (const QString& name : steps) {
            settle(road, *m_sim);
            if (!step(road, name))
                return false;
        }
        return true;
    }
    if (screen == QLatin1String("transactions"))
        return openMenu(road, MyNavigation::kTransactions) && road.waitForShown<TransactionList>();
    if (screen == QLatin1String("eInvoices")) {
        if (!openMenu(road, MyNavigation::kTransactions))
            return false;
        auto* transactions = road.waitForShown<Transactions>();
        if (!transactions || !transactions->tabs())
            return false;
        transactions->tabs()->setCurrentIndex(1);
        return road.waitForShown<ETransactions>(10000);
    }
    if (screen == QLatin1String("detailsDialog") || screen == QLatin1String("discountDialog")) {
        const bool details = screen == QLatin1String("detailsDialog");
        invoice_sheets::open(
            window, details ? QStringLiteral("DetailsDialog") : QStringLiteral("DiscountDialog"), QString());
        return details ? road.waitForShown<DetailsDialog>(10000) != nullptr
                       : road.waitForShown<DiscountDialog>(10000) != nullptr;
    }
    if (screen == QLatin1String("email")) {
        // As a report's preview asks for the address to send it to.
        report_utils::email(window, Json::object(), QStringLiteral("report/daily"));
        return road.waitForShown<EmailDialog>(10000);
    }
    if (screen == QLatin1String("reports"))
        return openMenu(road, MyNavigation::kReports) && road.waitForShown<Reports>();
    if (screen == QLatin1String("info")) {
        if (!openMenu(road, MyNavigation::kInfo) || !road.waitForShown<Info>())
            return false;
        // On the wide layout the fiscal panel moves into the pane once the status is read.
        return !AdaptiveLayoutRoute::instance().isLarge() || road.waitForShown<GeneralInfo>(15000);
    }
    if (screen.startsWith(QLatin1String("settings")) || screen == QLatin1String("clients")) {
        if (!openMenu(road, MyNavigation::kSettings))
            return false;
        auto* settings = road.waitForShown<Settings>();
        if (!settings)
            return false;
        if (screen == QLatin1String("settings"))
            return true;
        if (screen == QLatin1String("settingsArticles"))
            return tapSettingsRow(road, QStringLiteral("articles"));
        if (screen == QLatin1String("settingsGeneral")) {
            // A sheet on the wide layout, rows opening in place on the narrow one.
            if (!tapSettingsRow(road, QStringLiteral("generalSettings")))
                return false;
            return !AdaptiveLayoutRoute::instance().isLarge() || road.waitForShown<SettingsPage>(10000);
        }
        const bool wide = AdaptiveLayoutRoute::instance().isLarge();
        if (wide && !tapSettingsRow(road, QStringLiteral("others")))
            return false;
        if (screen == QLatin1String("settingsCashiers"))
            return tapSettingsRow(road, QStringLiteral("salesman"));
        // The clients: their section (a row of its own, or rows inline among the others) holds the
        // link to the list, which opens in the pane on the wide layout.
        if (!tapSettingsRow(road, QStringLiteral("clients")))
            return false;
        if (!road.waitForShown<ClientsList>(1000) && !tapSettingsRow(road, QStringLiteral("edit")))
            return false;
        return road.waitForShown<ClientsList>(10000);
    }
    if (screen == QLatin1String("articlesList")) {
        auto* tabs = road.waitForShown<TabsContainer>();
        if (!tabs)
            return false;
        tabs->tabBar()->setCurrentIndex(1);
        return waitForArticles(road.waitForShown<ArticlesListView>());
    }
    if (screen == QLatin1String("articles")) {
        AdaptiveLayoutRoute::instance().pushNamed(menuScreen(road), QStringLiteral("articles"));
        return waitForArticles(road.waitForShown<ArticlesListView>());
    }
    if (screen == QLatin1String("articleForm")) {
        AdaptiveLayoutRoute::instance().pushNamed(menuScreen(road), QStringLiteral("articleForm"));
        watchOpeningReads(window);
        return road.waitForShown<ArticleForm>();
    }
    if (screen == QLatin1String("clientsForm")) {
        AdaptiveLayoutRoute::instance().pushNamed(menuScreen(road), QStringLiteral("clients"));
        auto* list = road.waitForShown<ClientsList>();
        if (!list)
            return false;
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        return QTest::qWaitFor(
            [window] {
                auto* form = window->findChild<QWidget*>(QStringLiteral("clientForm"));
                return form && form->isVisible();
            },
            10000);
    }
    if (RouteRegistry::routeNames().contains(screen)) {
        // A page of the whole window.
        if (!window->navigator()->pushNamed(screen))
            return false;
        QWidget* page = window->navigator()->currentPage();
        return page && QTest::qWaitFor([page] { return page->isVisible(); }, 10000);
    }
    if (screen == QLatin1String("receiptSearch")) {
        if (!openMenu(road, MyNavigation::kTransactions) || !road.waitForShown<TransactionList>())
            return false;
        QTest::keyClick(window, Qt::Key_F3);
        return road.waitForShown<NumberSearch>(10000);
    }
    if (screen == QLatin1String("bill")) {
        // One article on the bill; on the narrow layout the bill opens in its sheet.
        QLineEdit* code = window->findChild<InputBill*>()->codeInput()->lineEdit();
        QTest::keyClicks(code, QStringLiteral("12"));
        QTest::keyClick(code, Qt::Key_Enter, Qt::KeypadModifier);
        if (!QTest::qWaitFor([] { return DataService::instance().invoice.items.size() == 1; }, 15000))
            return false;
        return road.waitForShown<CurrentInvoice>(width(road) < 900 ? 0 : 5000)
            || (step(road, QStringLiteral("mainButton")) && road.waitForShown<CurrentInvoice>());
    }
    if (screen == QLatin1String("payment"))
        return open(road, QStringLiteral("bill>shortcutOthers")) && road.waitForShown<PaymentDialog>();
    return false;
}

QTEST_MAIN(TestUiFocusWalk)
#include "test_ui_focus_walk.moc"
