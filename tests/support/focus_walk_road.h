#pragma once

// The cashier's road to each screen for the focus walk: the demo shop in Serbian Cyrillic with the
// administrator logged in, a screen opened as a cashier opens it, and its data waited for before
// the walk. Header-only: it needs the widgets, which only the widget suites link.
//
// A screen is named by a key ("transactions", a route of the table, "detailsDialog", ...) or by a
// path "screen>step>step": each step a control tapped by its object name, an entry of a button's
// menu ("button#1") or a key ("@F3"); see step().

#include "keyboard/tool_button_keys.h"
#include "layouts/tabs_container.h"
#include "localization/json_translator.h"
#include "screens/catalogue/clients/clients_list.h"
#include "screens/info/general_info.h"
#include "screens/info/info_screen.h"
#include "screens/intro/intro_page.h"
#include "screens/intro/terms_of_use_dialog.h"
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
#include "screens/transactions/e_invoices/e_invoice_actions.h"
#include "screens/transactions/e_invoices/e_invoice_comment.h"
#include "screens/transactions/e_invoices/e_transaction_item.h"
#include "screens/transactions/e_invoices/e_transactions.h"
#include "screens/transactions/number_search.h"
#include "screens/transactions/transaction_list.h"
#include "screens/transactions/transactions_screen.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "support/demo_shop_window.h"
#include "support/focus_walk.h"
#include "support/sim_harness.h"
#include "support/typed_line.h"
#include "utils/first_start_preferences.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/route_registry.h"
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
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace focus_walk {

// The demo shop in Serbian Cyrillic, started as the application starts (first-start preferences),
// in the theme of the colour table's key `theme` (the default one when empty).
class WalkRoad : public DemoShopWindow {
public:
    WalkRoad(SimHarness& simulator, int width, const QString& theme = {})
        : DemoShopWindow(simulator, width, 800,
            [&theme] {
                if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && !theme.isEmpty())
                    theme_applier::apply(*app, getTheme(themeColorsFor(theme)));
                writeFirstStartPreferences(*DataService::instance().prefs, false);
                Translator::install(JsonTranslator::load(
                    QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
            })
        , sim(simulator)
    {
    }
    ~WalkRoad() { Translator::install(nullptr); }
    WalkRoad(const WalkRoad&) = delete;
    WalkRoad& operator=(const WalkRoad&) = delete;

    SimHarness& sim;
};

// Opens the main-menu screen `menu` as a cashier does: the rail's entry, or the bottom bar's.
inline bool openMenu(WalkRoad& road, int menu)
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
inline bool tapSettingsRow(WalkRoad& road, const QString& key)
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

inline int width(WalkRoad& road)
{
    return road.window->width();
}

// Where a catalogue page opens from: the home screen, or on the wide layout (where pages open in
// the pane beside a menu screen) the transactions.
inline QWidget* menuScreen(WalkRoad& road)
{
    if (width(road) < 1000)
        return road.window->findChild<InputBill*>();
    return openMenu(road, MyNavigation::kTransactions) ? road.waitForShown<TransactionList>() : nullptr;
}

// Marks each article form that shows once its opening reads have answered: the form is made by
// the tap before it, and answers only on a later turn of the event loop, so none is missed.
inline void watchOpeningReads(QWidget* window)
{
    for (auto* form : window->findChildren<ArticleForm*>()) {
        if (form->property("walkWatched").toBool())
            continue;
        form->setProperty("walkWatched", true);
        QObject::connect(
            form, &ArticleForm::openingReadsFinished, form, [form] { form->setProperty("walkRead", true); });
    }
}

// What the keyboard could reach now: the shown, enabled controls that take Tab.
inline QList<QWidget*> possibleStops(QWidget* window)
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
inline void settle(WalkRoad& road)
{
    constexpr int kQuietMs = 300;
    QWidget* window = road.window.get();
    watchOpeningReads(window);
    QDeadlineTimer quiet(kQuietMs);
    qsizetype requests = -1;
    QList<QWidget*> stops;
    const bool settled = QTest::qWaitFor(
        [&] {
            const qsizetype nowRequests = road.sim.journal().size();
            const QList<QWidget*> nowStops = possibleStops(window);
            if (nowRequests != requests || nowStops != stops) {
                requests = nowRequests;
                stops = nowStops;
                quiet.setRemainingTime(kQuietMs);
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

// One step of a path: a key ("@F3"), an entry of a button's menu ("button#2"), or the shown widget
// named `name` ("x*": the first whose name starts with "x") tapped as a person would: a list's
// first row and a pick list's field by Enter, a choice's next entry by Down, anything else by a
// click.
enum class Step { missing, tapped, chosen };

inline Step step(WalkRoad& road, const QString& name)
{
    QWidget* window = road.window.get();
    if (name.startsWith(QLatin1Char('@'))) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        const QKeySequence key = QKeySequence::fromString(name.mid(1));
        QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
        return Step::tapped;
    }
    // "button#n": the n-th entry of the button's menu (a menu that pops up would hold the test).
    const qsizetype hash = name.indexOf(QLatin1Char('#'));
    const QString widgetName = hash < 0 ? name : name.left(hash);
    const bool prefix = widgetName.endsWith(QLatin1Char('*'));
    const QString stem = prefix ? widgetName.chopped(1) : widgetName;
    QWidget* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // A settings row first: a row and its section may share the name.
            for (auto* widget : window->findChildren<QWidget*>()) {
                const bool named
                    = prefix ? widget->objectName().startsWith(stem) : widget->objectName() == stem;
                if (named && widget->isVisible()
                    && (!found
                        || (qobject_cast<SettingsTapRow*>(widget) && !qobject_cast<SettingsTapRow*>(found))))
                    found = widget;
            }
            return found != nullptr;
        },
        10000);
    if (!shown)
        return Step::missing;
    if (hash >= 0) {
        auto* button = qobject_cast<QToolButton*>(found);
        const int entry = name.mid(hash + 1).toInt();
        if (!button || !button->menu() || entry >= button->menu()->actions().size())
            return Step::missing;
        button->menu()->actions().at(entry)->trigger();
    } else if (auto* view = qobject_cast<QAbstractItemView*>(found)) {
        if (!QTest::qWaitFor([view] { return view->model() && view->model()->rowCount() > 0; }, 10000))
            return Step::missing;
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Return);
    } else if (auto* combo = qobject_cast<QComboBox*>(found) ? qobject_cast<QComboBox*>(found)
                                                             : found->findChild<QComboBox*>()) {
        // A choice takes its next entry from the keyboard, as Down on it does.
        if (!QTest::qWaitFor([combo] { return combo->isEnabled() && combo->count() > 1; }, 10000))
            return Step::missing;
        combo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(combo, Qt::Key_Down);
        return Step::chosen;
    } else if (auto* field = qobject_cast<QLineEdit*>(found) ? qobject_cast<QLineEdit*>(found)
                                                             : found->findChild<QLineEdit*>()) {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        QTest::mouseClick(found, Qt::LeftButton);
    }
    watchOpeningReads(window);
    return Step::tapped;
}

inline bool waitForArticles(ArticlesListView* list)
{
    return list
        && QTest::qWaitFor([list] { return !list->isSearching() && list->model()->rowCount() > 0; }, 15000);
}

// The routes that the application opens as pages of the whole window, and those that stand for
// the main menus; every other route opens in the pane on the wide layout.
inline bool opensInPane(const QString& route)
{
    static const QStringList fullPages { QStringLiteral("login"), QStringLiteral("intro"),
        QStringLiteral("help"), QStringLiteral("cardPin") };
    return !fullPages.contains(route) && !AdaptiveLayoutRoute::menuItems().contains(route);
}

// Opens `screen` on a logged-in road as a cashier does; false when it did not show.
inline bool open(WalkRoad& road, const QString& screen)
{
    MainWindow* window = road.window.get();
    if (screen == QLatin1String("home"))
        return true;
    if (screen.contains(QLatin1Char('>'))) {
        QStringList steps = screen.split(QLatin1Char('>'));
        if (!open(road, steps.takeFirst()))
            return false;
        settle(road);
        for (const QString& name : steps) {
            // Each tap shows something new: a path that taps nothing real walks the screen before.
            const QList<QWidget*> before = possibleStops(road.window.get());
            const Step done = step(road, name);
            if (done == Step::missing) {
                qWarning().noquote() << "no" << name << "to tap";
                return false;
            }
            settle(road);
            if (done == Step::tapped && possibleStops(road.window.get()) == before) {
                qWarning().noquote() << "tapping" << name << "showed nothing new";
                return false;
            }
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
    if (screen == QLatin1String("eInvoiceReject")) {
        // The comment a purchase invoice is rejected with, asked for over the list.
        if (!open(road, QStringLiteral("eInvoices")))
            return false;
        auto* list = road.waitForShown<ETransactions>();
        auto item = std::make_shared<ETransactionItem>(EInvoice {}, QStringLiteral("purchase"), list);
        EInvoiceActions::openCommentForm(item, QStringLiteral("reject"), list);
        return road.waitForShown<EInvoiceComment>(10000);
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
    if (screen == QLatin1String("termsOfUse")) {
        // The intro of a first start asks for the terms of use over itself.
        if (!window->navigator()->pushNamed(QStringLiteral("intro")))
            return false;
        auto* intro = qobject_cast<IntroPage*>(window->navigator()->currentPage());
        return intro
            && QTest::qWaitFor(
                [intro] { return intro->termsDialog() && intro->termsDialog()->isVisible(); }, 10000);
    }
    if (screen == QLatin1String("intro")) {
        // Once the terms are accepted the intro shows its login button.
        DataService::instance().prefs->set(pref::termsOfUseAccepted, true);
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
        if (!addTypedLine(code, QStringLiteral("12")))
            return false;
        return road.waitForShown<CurrentInvoice>(width(road) < 900 ? 0 : 5000)
            || (step(road, QStringLiteral("mainButton")) == Step::tapped
                && road.waitForShown<CurrentInvoice>());
    }
    if (screen == QLatin1String("payment"))
        return open(road, QStringLiteral("bill>shortcutOthers")) && road.waitForShown<PaymentDialog>();
    return false;
}

// Opens `screen` at `width` in `theme` (a key of the colour table; the default when empty) and
// walks it: what is wrong, or nothing.
inline QStringList walkScreen(SimHarness& sim, const QString& screen, int width, const QString& theme = {})
{
    WalkRoad road(sim, width, theme);
    if (screen == QLatin1String("login")) {
        road.window->navigator()->pushNamed(QStringLiteral("login"));
    } else {
        // The administrator: every settings section shows.
        InputBill* bill = road.loginByKeyboard(QStringLiteral("1234"));
        if (!bill)
            return { QStringLiteral("the login did not reach the bill") };
        if (!QTest::qWaitFor([bill] { return QApplication::focusWidget() == bill->codeInput()->lineEdit(); }))
            return { QStringLiteral("the bill entry did not take the keyboard") };
        if (!open(road, screen))
            return { screen + QStringLiteral(" did not open") };
    }
    // Answers that redraw the screen (status, lists) are in before the walk (a path waits for
    // them after each step).
    if (!screen.contains(QLatin1Char('>')))
        settle(road);
    return check(road.window.get());
}

} // namespace focus_walk
