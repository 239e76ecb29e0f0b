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
#include "utils/tool_button_keys.h"
#include "widgets/articles/article_form.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_list_view.h"
#include "widgets/home/main_input.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/settings_tap_row.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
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

// Taps the shown row named `name` ("x*": the first whose name starts with "x") once it shows.
bool tapRowNamed(WalkRoad& road, const QString& name)
{
    const bool prefix = name.endsWith(QLatin1Char('*'));
    const QString stem = prefix ? name.chopped(1) : name;
    SettingsTapRow* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (auto* row : road.window->findChildren<SettingsTapRow*>()) {
                if (row->isVisible()
                    && (prefix ? row->objectName().startsWith(stem) : row->objectName() == stem)) {
                    found = row;
                    return true;
                }
            }
            return false;
        },
        10000);
    if (!shown)
        return false;
    QTest::mouseClick(found, Qt::LeftButton);
    // What the row opens reads its answers before it is walked.
    QTest::qWait(500);
    return true;
}

bool waitForArticles(ArticlesListView* list)
{
    return list
        && QTest::qWaitFor([list] { return !list->isSearching() && list->model()->rowCount() > 0; }, 15000);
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
    for (const char* screen : { "home", "transactions", "reports", "info", "settings" }) {
        for (const int width : { 450, 900, 1400 })
            QTest::addRow("%s %d", screen, width) << QString::fromLatin1(screen) << width;
    }
    for (const char* screen : { "login", "eInvoices", "settingsArticles", "settingsGeneral",
             "settingsClients", "settingsCashiers", "articlesList", "articleForm", "clientForm",
             "receiptSearch", "detailsDialog", "discountDialog" }) {
        for (const int width : { 450, 1400 })
            QTest::addRow("%s %d", screen, width) << QString::fromLatin1(screen) << width;
    }
    // Settings sections and reports, each opened by its row as a cashier does: "menu>row>row", a
    // row by its object name, "*" at its end taking the first row so named. On the narrow layout
    // the other sections are rows of the tree itself, and the cash panel stands inline.
    const auto path = [](const char* walk, std::initializer_list<int> widths) {
        for (const int width : widths)
            QTest::addRow("%s %d", walk, width) << QString::fromLatin1(walk) << width;
    };
    for (const char* entry : { "invoiceInput", "print", "eInvoices", "pfrSettings" }) {
        const QByteArray walk = QByteArrayLiteral("settings>settingsEntry_") + entry;
        path(walk.constData(), { 450, 1400 });
    }
    for (const char* entry : { "order", "payment_terminal", "backup" }) {
        const QByteArray walk = QByteArrayLiteral("settings>settingsEntry_") + entry;
        path(walk.constData(), { 450 });
    }
    path("settings>settingsEntry_others", { 1400 });
    path("settings>settingsEntry_others>settingsRow_order", { 1400 });
    path("settings>settingsEntry_others>settingsRow_payment_terminal", { 1400 });
    path("reports>cashRegisterEntry", { 1400 });
    path("reports>report_*", { 450, 1400 });
    // The payment dialog opens from the bill, which stands beside the entry from 900 pixels on.
    QTest::newRow("payment 900") << QStringLiteral("payment") << 900;
    QTest::newRow("payment 1400") << QStringLiteral("payment") << 1400;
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
    QTest::qWait(300);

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
        QStringList rows = screen.split(QLatin1Char('>'));
        const QString menu = rows.takeFirst();
        if (!openMenu(
                road, menu == QLatin1String("settings") ? MyNavigation::kSettings : MyNavigation::kReports))
            return false;
        for (const QString& name : rows) {
            if (!tapRowNamed(road, name))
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
    if (screen == QLatin1String("reports"))
        return openMenu(road, MyNavigation::kReports) && road.waitForShown<Reports>();
    if (screen == QLatin1String("info")) {
        if (!openMenu(road, MyNavigation::kInfo) || !road.waitForShown<Info>())
            return false;
        // On the wide layout the fiscal panel moves into the pane once the status is read.
        return !AdaptiveLayoutRoute::instance().isLarge() || road.waitForShown<GeneralInfo>(15000);
    }
    if (screen.startsWith(QLatin1String("settings"))) {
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
        if (auto* tabs = road.waitForShown<TabsContainer>(0)) {
            tabs->tabBar()->setCurrentIndex(1);
        } else {
            AdaptiveLayoutRoute::instance().pushNamed(
                window->findChild<InputBill*>(), QStringLiteral("articles"));
        }
        return waitForArticles(road.waitForShown<ArticlesListView>());
    }
    if (screen == QLatin1String("articleForm")) {
        AdaptiveLayoutRoute::instance().pushNamed(menuScreen(road), QStringLiteral("articleForm"));
        auto* form = road.waitForShown<ArticleForm>();
        if (!form)
            return false;
        QSignalSpy done(form, &ArticleForm::openingReadsFinished);
        return done.wait(15000);
    }
    if (screen == QLatin1String("clientForm")) {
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
    if (screen == QLatin1String("receiptSearch")) {
        if (!openMenu(road, MyNavigation::kTransactions) || !road.waitForShown<TransactionList>())
            return false;
        QTest::keyClick(window, Qt::Key_F3);
        return road.waitForShown<NumberSearch>(10000);
    }
    if (screen == QLatin1String("payment")) {
        QLineEdit* code = window->findChild<InputBill*>()->codeInput()->lineEdit();
        QTest::keyClicks(code, QStringLiteral("12"));
        QTest::keyClick(code, Qt::Key_Enter, Qt::KeypadModifier);
        if (!QTest::qWaitFor([] { return DataService::instance().invoice.items.size() == 1; }, 15000))
            return false;
        auto* invoice = road.waitForShown<CurrentInvoice>();
        auto* others
            = invoice ? invoice->findChild<QAbstractButton*>(QStringLiteral("shortcutOthers")) : nullptr;
        if (!others)
            return false;
        QTest::mouseClick(others, Qt::LeftButton);
        return road.waitForShown<PaymentDialog>();
    }
    return false;
}

QTEST_MAIN(TestUiFocusWalk)
#include "test_ui_focus_walk.moc"
