// Where the keyboard goes when something closes, on the cashier's real window in Serbian Cyrillic:
// a dialog, sheet, pick list, search form or pane form opened from a control opens with the
// keyboard on its own first control, and Escape gives the keyboard back to that control, at every
// width (OK on a form that saves does the same). A tap on a rail entry or a tab leaves the
// keyboard on a control a screen reader can name. Keys that move the keyboard on before what closed
// has gone keep it where they put it.
#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "localization/json_translator.h"
#include "screens/catalogue/clients/client_form.h"
#include "screens/invoice/email_road_sheet.h"
#include "screens/sales/input_bill.h"
#include "screens/settings/cashier_form.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "support/demo_shop_window.h"
#include "support/focus_walk.h"
#include "support/sim_harness.h"
#include "support/typed_line.h"
#include "utils/detached_task.h"
#include "utils/file_choice.h"
#include "utils/first_start_preferences.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "widgets/articles/article_form.h"
#include "widgets/email_dialog.h"
#include "widgets/home/main_input.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/settings_tap_row.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The demo shop in Serbian Cyrillic, logged in as the administrator.
class ReturnRoad : public DemoShopWindow {
public:
    ReturnRoad(SimHarness& sim, int width)
        : DemoShopWindow(sim, width, 800, [] {
            writeFirstStartPreferences(*DataService::instance().prefs, false);
            Translator::install(JsonTranslator::load(
                QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
        })
    {
    }
    ~ReturnRoad() { Translator::install(nullptr); }

    // The newest shown widget named `name`, waiting for one.
    QWidget* shownNamed(const QString& name, int timeout = 10000)
    {
        QWidget* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                found = nullptr;
                for (QWidget* candidate : window->findChildren<QWidget*>(name)) {
                    if (candidate->isVisible() && candidate->isEnabled())
                        found = candidate;
                }
                return found != nullptr;
            },
            timeout);
        return found;
    }
};

bool clickMenu(ReturnRoad& road, int menu)
{
    if (auto* bar = road.waitForShown<MyNavigation>(0))
        QTest::mouseClick(bar->itemButton(menu), Qt::LeftButton);
    else if (auto* rail = road.waitForShown<NavigationRail>())
        QTest::mouseClick(rail->destinationButton(menu), Qt::LeftButton);
    else
        return false;
    return QTest::qWaitFor([menu] { return AdaptiveLayoutRoute::instance().selectedMenu() == menu; }, 5000);
}

Qt::Key keyNamed(const QString& name)
{
    if (name == QLatin1String("Space"))
        return Qt::Key_Space;
    if (name == QLatin1String("F3"))
        return Qt::Key_F3;
    if (name == QLatin1String("Escape"))
        return Qt::Key_Escape;
    return Qt::Key_Return;
}

// A bill of one line, as a cashier types it: the article's code, then Enter.
bool addLine(ReturnRoad& road)
{
    QLineEdit* code = road.window->findChild<InputBill*>()->codeInput()->lineEdit();
    return addTypedLine(code, QStringLiteral("12")) && DataService::instance().invoice.items.size() == 1;
}

} // namespace

class TestUiFocusReturn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void closingGivesTheKeyboardBackToTheOpener_data();
    void closingGivesTheKeyboardBackToTheOpener();
    void tapOnARailEntryOrTabLeavesANamedControl_data();
    void tapOnARailEntryOrTabLeavesANamedControl();
    void keysAfterAClosedListKeepTheKeyboard();
    void keysAfterAClosedFileDialogKeepTheKeyboard();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiFocusReturn::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
}

void TestUiFocusReturn::closingGivesTheKeyboardBackToTheOpener_data()
{
    // Steps, separated by spaces, done in order once logged in:
    //   bill          a bill of one line (and, below 900 pixels, its sheet opened by the total button)
    //   menu:N        the main menu N tapped
    //   tap:NAME      the shown control NAME tapped (a row, a button)
    //   menu@NAME:A   the shown pop-up menu NAME's action A chosen
    //   KEY@NAME      the shown control NAME given the keyboard, then KEY pressed (Return, Space, F3):
    //                 the last one is the opener of what is closed with Escape.
    //   Ending in "ok": a new article, client or cashier filled in and saved with Enter on OK
    //   instead of Escape. Ending in "pick": Down from the list's search field (Tab to it from a
    //   page tab), then Enter on its first row.
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("steps");
    const auto row = [](const char* name, std::initializer_list<int> widths, const char* steps) {
        for (const int width : widths)
            QTest::addRow("%s %d", name, width) << width << QString::fromLatin1(steps);
    };
    // The bill's dialogs: in its sheet on the narrow layout, beside the entry on the wide one.
    row("payment", { 450, 1280 }, "bill Return@shortcutOthers");
    row("clear bill", { 450, 1280 }, "bill Return@clearInvoice");
    row("line", { 450, 1280 }, "bill Return@invoiceTableView");
    row("invoice details", { 450, 1280 }, "bill Return@detailsMenu menu@detailsMenuPopup:invoiceDetails");
    row("discount", { 450, 1280 }, "bill Return@detailsMenu menu@detailsMenuPopup:discount");
    // Without a printer the print button sends the bill by e-mail.
    row("e-mail", { 450, 1280 }, "bill Return@printButton");
    row("client picker", { 450, 1280 },
        "bill Return@detailsMenu menu@detailsMenuPopup:invoiceDetails Return@buyerSearch");
    // The e-mail dialog's client list, closed from its search field.
    row("e-mail client list", { 450, 1280 }, "bill Return@printButton Return@emailClients");
    row("e-mail client chosen", { 450, 1280 }, "bill Return@printButton Return@emailClients pick");
    row("client picker chosen", { 450, 1280 },
        "bill Return@detailsMenu menu@detailsMenuPopup:invoiceDetails Return@buyerSearch pick");
    // The receipt search, by its button and by F3 from the list.
    row("receipt search button", { 450, 1280 }, "menu:1 Return@transactionsSearch");
    row("receipt search F3", { 450, 1280 }, "menu:1 F3@transactionRows");
    // The settings forms, in the pane on the wide layout.
    row("cashier form", { 450 }, "menu:4 tap:settingsEntry_salesman tap:settingsRow_change Return@cashierAdd");
    row("article form", { 450, 1280, 1400 }, "menu:4 tap:settingsEntry_articles tap:settingsRow_edit Return@articlesAdd");
    row("article form saved", { 450, 1280 },
        "menu:4 tap:settingsEntry_articles tap:settingsRow_edit Return@articlesAdd ok");
    row("category form", { 450, 1280, 1400 },
        "menu:4 tap:settingsEntry_articles tap:settingsRow_categories Return@categoriesAdd");
    row("client form", { 1280, 1400 }, "menu:4 tap:settingsEntry_others tap:settingsRow_clients Return@clientsAdd");
    row("client form", { 450 }, "menu:4 tap:settingsEntry_clients tap:settingsRow_edit Return@clientsAdd");
    row("client form saved", { 1280 }, "menu:4 tap:settingsEntry_others tap:settingsRow_clients Return@clientsAdd ok");
    row("client form saved", { 450 }, "menu:4 tap:settingsEntry_clients tap:settingsRow_edit Return@clientsAdd ok");
    row("cashier form", { 1280 }, "menu:4 tap:settingsEntry_others tap:settingsRow_salesman Return@cashierAdd");
    row("cashier form saved", { 450 }, "menu:4 tap:settingsEntry_salesman tap:settingsRow_change Return@cashierAdd ok");
    row("cashier form saved", { 1280 },
        "menu:4 tap:settingsEntry_others tap:settingsRow_salesman Return@cashierAdd ok");
}

void TestUiFocusReturn::closingGivesTheKeyboardBackToTheOpener()
{
    QFETCH(int, width);
    QFETCH(QString, steps);
    ReturnRoad road(*m_sim, width);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));

    QPointer<QWidget> opener;
    QStringList todo = steps.split(QLatin1Char(' '));
    const bool save = todo.constLast() == QLatin1String("ok");
    const bool pick = todo.constLast() == QLatin1String("pick");
    if (save || pick)
        todo.removeLast();
    for (const QString& step : todo) {
        if (step == QLatin1String("bill")) {
            QVERIFY(addLine(road));
            if (width < 900) {
                QWidget* total = road.shownNamed(QStringLiteral("mainButton"));
                QVERIFY(total);
                total->setFocus();
                QTest::keyClick(total, Qt::Key_Return);
                QTRY_COMPARE(road.window->navigator()->overlayCount(), 1);
                // The sheet opens with the keyboard on a control of the bill, not on the sheet.
                QTRY_VERIFY(QApplication::focusWidget());
                const QStringList faults = focus_walk::faultsOf(QApplication::focusWidget());
                QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            }
        } else if (step.startsWith(QLatin1String("menu:"))) {
            QVERIFY(clickMenu(road, step.mid(5).toInt()));
        } else if (step.startsWith(QLatin1String("tap:"))) {
            QWidget* target = road.shownNamed(step.mid(4));
            QVERIFY2(target, qPrintable(step.mid(4) + QStringLiteral(" is not shown")));
            QTest::mouseClick(target, Qt::LeftButton);
        } else if (step.startsWith(QLatin1String("menu@"))) {
            const QStringList parts = step.mid(5).split(QLatin1Char(':'));
            QMenu* menu = nullptr;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    for (QMenu* candidate : road.window->findChildren<QMenu*>(parts.at(0)))
                        menu = candidate->isVisible() ? candidate : menu;
                    return menu != nullptr;
                },
                5000));
            QAction* action = menu->findChild<QAction*>(parts.at(1));
            QVERIFY2(action, qPrintable(parts.at(1)));
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            const QStringList parts = step.split(QLatin1Char('@'));
            opener = road.shownNamed(parts.at(1));
            QVERIFY2(opener, qPrintable(parts.at(1) + QStringLiteral(" is not shown")));
            opener->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(opener->hasFocus());
            QTest::keyClick(opener, keyNamed(parts.at(0)));
        }
    }
    QVERIFY(opener);

    // It opens with the keyboard on a control of its own, which a screen reader can name.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() && QApplication::focusWidget() != opener, 10000);
    QWidget* inside = QApplication::focusWidget();
    const QStringList faults = focus_walk::faultsOf(inside);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    if (save) {
        QPointer<QWidget> form;
        QPushButton* ok = nullptr;
        if (auto* article = road.waitForShown<ArticleForm>(0)) {
            article->lineEdit(ArticleForm::Field::name)->setText(QStringLiteral("Проба"));
            article->lineEdit(ArticleForm::Field::price)->setText(QStringLiteral("10,00"));
            article->lineEdit(ArticleForm::Field::articleId)->setText(QStringLiteral("9001"));
            article->chooseTaxLabel(QStringLiteral("Ђ"));
            form = article;
            ok = article->okButton();
        } else if (auto* client = road.waitForShown<ClientForm>(0)) {
            client->lineEdit(ClientForm::Field::name)->setText(QStringLiteral("Купац"));
            form = client;
            ok = client->okButton();
        } else if (auto* cashier = road.waitForShown<CashiersForm>()) {
            cashier->nameEdit()->setText(QStringLiteral("Нова"));
            cashier->pinEdit()->setText(QStringLiteral("4321"));
            cashier->confirmEdit()->setText(QStringLiteral("4321"));
            form = cashier;
            ok = cashier->confirmButton();
        }
        QVERIFY(form && ok);
        ok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ok, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!form || !form->isVisible(), 10000);
    } else if (pick) {
        // Keys go where the window has the keyboard, as a real one's do. The offscreen platform may
        // leave a closed pop-up menu as the active window, where a real one gives it back.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QApplication::setActiveWindow(road.window.get());
                QWidget* focused = road.window->focusWidget();
                if (!focused)
                    return false;
                // From a page tab, Tab on to the list's search field.
                QTest::keyClick(focused, qobject_cast<QTabBar*>(focused) ? Qt::Key_Tab : Qt::Key_Down);
                auto* rows = qobject_cast<QAbstractItemView*>(road.window->focusWidget());
                return rows && rows->currentIndex().isValid();
            }(),
            10000);
        QTest::keyClick(road.window->focusWidget(), Qt::Key_Return);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // The window's own focus: the offscreen platform may leave a closed pop-up menu as the active
    // window, which a real one does not.
    QTRY_VERIFY2_WITH_TIMEOUT(road.window->focusWidget() == opener.data(),
        qPrintable(QStringLiteral("the keyboard went to ") + focus_walk::describe(road.window->focusWidget())),
        5000);
}

void TestUiFocusReturn::tapOnARailEntryOrTabLeavesANamedControl_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("tab");
    for (const int width : { 450, 1280 }) {
        QTest::addRow("menu entry %d", width) << width << QString();
        QTest::addRow("transactions tab %d", width) << width << QStringLiteral("qt_tabwidget_tabbar");
    }
    QTest::addRow("home tab 1280") << 1280 << QStringLiteral("homeTabs");
}

void TestUiFocusReturn::tapOnARailEntryOrTabLeavesANamedControl()
{
    QFETCH(int, width);
    QFETCH(QString, tab);
    ReturnRoad road(*m_sim, width);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    if (tab != QLatin1String("homeTabs"))
        QVERIFY(clickMenu(road, MyNavigation::kTransactions));
    if (!tab.isEmpty()) {
        auto* bar = qobject_cast<QTabBar*>(road.shownNamed(tab));
        QVERIFY(bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(bar->count() - 1).center());
    }
    QTest::qWait(50);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    const QStringList faults = focus_walk::faultsOf(focused);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The receipt's e-mail sheet, its client list opened from "Клијенти" and closed by Escape, with
// Shift+Tab, Ctrl+A and an address typed before the list has gone: the list's give-back to
// "Клијенти" comes once it has gone, after those keys, and must not take the keyboard from the
// address, nor the keys typed after it.
void TestUiFocusReturn::keysAfterAClosedListKeepTheKeyboard()
{
    ReturnRoad road(*m_sim, 450);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    startDetached(openEmailSheetForRoad(road.window.get(),
                      [](QString, QPointer<QWidget>) -> QCoro::Task<void> { co_return; }),
        QStringLiteral("the e-mail sheet"));
    QPointer<EmailDialog> dialog = road.waitForShown<EmailDialog>();
    QVERIFY(dialog);
    QLineEdit* field = dialog->field();
    QTRY_VERIFY(field->hasFocus());
    Navigator* navigator = road.window->navigator();
    const int below = navigator->overlayCount();
    dialog->clientsButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog->clientsButton(), Qt::Key_Return);
    QTRY_VERIFY(navigator->overlayCount() == below + 1
        && navigator->overlays().constLast()->isAncestorOf(QApplication::focusWidget()));
    // Sent straight to the control that has the keyboard: the list goes only once the event loop
    // comes round, after them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kupac@example"));
    QTRY_COMPARE(navigator->overlayCount(), below);
    QTest::qWait(50);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(".rs"));
    QCOMPARE(field->text(), QStringLiteral("kupac@example.rs"));
    QVERIFY2(field->hasFocus(), qPrintable(QStringLiteral("the keyboard went to ") + focus_walk::describe(QApplication::focusWidget())));
}

// The file dialog's caller goes on only once the event loop comes round: a Tab that a screen
// reader's bridge held behind the Escape may already have moved the keyboard on by then, and there
// it stays.
void TestUiFocusReturn::keysAfterAClosedFileDialogKeepTheKeyboard()
{
    QWidget window;
    auto* opener = new QPushButton(QStringLiteral("Увези"), &window);
    auto* next = new QPushButton(QStringLiteral("Врати из облака"), &window);
    next->move(0, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    opener->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(opener->hasFocus());
    QTemporaryDir folder;
    bool done = false;
    startDetached(
        [](QPointer<QWidget> opener, QString folder, bool* done) -> QCoro::Task<void> {
            (void)co_await chooseExistingFile(opener, {}, folder);
            *done = true;
        }(opener, folder.path(), &done),
        QStringLiteral("the file dialog"));
    QPointer<QFileDialog> dialog;
    QTRY_VERIFY((dialog = window.findChild<QFileDialog*>()) && dialog->isVisible());
    dialog->reject();
    // In the same turn: the keyboard is back on its opener, and the Tab moves it on.
    QCOMPARE(window.focusWidget(), opener);
    QTest::keyClick(opener, Qt::Key_Tab);
    QCOMPARE(window.focusWidget(), next);
    QTRY_VERIFY(done);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY2(next->hasFocus(), qPrintable(QStringLiteral("the keyboard went to ") + focus_walk::describe(QApplication::focusWidget())));
}

QTEST_MAIN(TestUiFocusReturn)
#include "test_ui_focus_return.moc"
