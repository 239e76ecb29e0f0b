#include "localization/json_translator.h"
#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "layouts/home_page.h"
#include "layouts/tabs_container.h"
#include "sales_road.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/legacy_input_bill.h"
#include "screens/sales/main_button.h"
#include "screens/sales/tiles/most_common.h"
#include "screens/sales/tiles/shortcut_grid_model.h"
#include "screens/sales/tiles/shortcut_grid_view.h"
#include "services/data_service.h"
#include "support/await_task.h"
#include "support/demo_shop_window.h"
#include "support/fake_translator.h"
#include "support/focus_walk.h"
#include "support/sim_harness.h"
#include "support/typed_line.h"
#include "utils/article_lookup.h"
#include "utils/first_start_preferences.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/toast_presenter.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_list_view.h"
#include "widgets/home/main_input.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/toast_bar.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QWindow>
#include <QLineEdit>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using sales_road::addBurek;
using sales_road::keyToWindow;
using sales_road::openTill;
using sales_road::scan;
using sales_road::setUpTill;
using sales_road::shownNamed;

int invoicePosts(SimHarness& sim)
{
    int posts = 0;
    for (const auto& entry : sim.journal(QStringLiteral("invoices")))
        posts += entry.method == QLatin1String("POST") ? 1 : 0;
    return posts;
}

// The small layout's total button opens the bill's sheet.
bool openBillSheet(DemoShopWindow& road)
{
    QWidget* total = shownNamed(road.window.get(), QStringLiteral("mainButton"));
    if (!total)
        return false;
    total->setFocus(Qt::TabFocusReason);
    keyToWindow(road.window.get(), Qt::Key_Return);
    return QTest::qWaitFor([&] { return road.window->navigator()->overlayCount() == 1; }, 5000);
}

bool chooseMenu(DemoShopWindow& road, int menu)
{
    QToolButton* entry = nullptr;
    if (auto* bar = road.waitForShown<MyNavigation>(0))
        entry = bar->itemButton(menu);
    else if (auto* rail = road.waitForShown<NavigationRail>())
        entry = rail->destinationButton(menu);
    if (!entry)
        return false;
    QTest::mouseClick(entry, Qt::LeftButton);
    return QTest::qWaitFor([menu] { return AdaptiveLayoutRoute::instance().selectedMenu() == menu; }, 5000);
}

} // namespace

// A sale typed at home after login, through the real home layout and without a mouse.
class TestUiSalesHome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void typedNumberAndEnterAddTheArticle_data();
    void typedNumberAndEnterAddTheArticle();
    void cyrillicScreens_data();
    void cyrillicScreens();
    void typedNumberEnterAndF10Fiscalise();
    void articleListAndKeypadShareTheKeyboard();
    void demoTilesShowTheirArticlesNames();
    void scanAfterADialogCloses_data();
    void scanAfterADialogCloses();
    void scanOnTheOtherPanels_data();
    void scanOnTheOtherPanels();
    void scanAfterACodeThatFoundNothing_data();
    void scanAfterACodeThatFoundNothing();
    void printKeysPrintAtOnce_data();
    void printKeysPrintAtOnce();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiSalesHome::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    // As the application does: Enter presses a focused tool button (the bill's details, clearing).
    keyboard::install();
}

void TestUiSalesHome::typedNumberAndEnterAddTheArticle_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("numberPadEnter");
    QTest::newRow("phone layout, Enter through the fields") << 450 << false;
    QTest::newRow("desktop layout, number pad Enter") << 1200 << true;
}

void TestUiSalesHome::typedNumberAndEnterAddTheArticle()
{
    QFETCH(int, width);
    QFETCH(bool, numberPadEnter);
    FakeTranslator::Scope translator;
    DemoShopWindow road(*m_sim, width, 800);
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    QCOMPARE(DataService::instance().cashier->name, QStringLiteral("Марко Петровић"));
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    // The number finds the article and fills the form; Enter moves on, and adds from the quantity.
    // The number pad's Enter is the same key.
    const int enter = numberPadEnter ? Qt::Key_Enter : Qt::Key_Return;
    const Qt::KeyboardModifiers modifiers = numberPadEnter ? Qt::KeypadModifier : Qt::NoModifier;
    for (int i = 0; i < 3; ++i) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key(enter), modifiers);
        QTRY_VERIFY(QApplication::focusWidget() != before || !DataService::instance().invoice.items.isEmpty());
    }
    QTRY_COMPARE(DataService::instance().invoice.items.size(), 1);
    const Item& line = DataService::instance().invoice.items.constFirst();
    QCOMPARE(line.plu, QStringLiteral("12"));
    QCOMPARE(line.quantity, 1.0);
    QCOMPARE(line.unitPrice, 1490.0);
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
    // The small layout's foot shows the total.
    if (auto* total = road.window->findChild<MainButton*>())
        QCOMPARE(total->amountText(), QStringLiteral(" (1.490,00 RSD)"));
    else
        QVERIFY(width >= 1020);
}

void TestUiSalesHome::cyrillicScreens_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("inputType");
    for (const int width : { 450, 900, 1400 }) {
        for (const char* type : { "standard", "legacy" })
            QTest::addRow("%d %s", width, type) << width << QString::fromLatin1(type);
    }
}

// The home screen in Serbian Cyrillic, the longest texts, at three widths: the pictures go to the
// build folder, and no key or button cuts its caption.
void TestUiSalesHome::cyrillicScreens()
{
    QFETCH(int, width);
    QFETCH(QString, inputType);
    DemoShopWindow road(*m_sim, width, 800);
    DataService::instance().prefs->setString(QStringLiteral("billInputType"), inputType);
    Translator::install(JsonTranslator::load(
        QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    if (inputType == QLatin1String("standard")) {
        QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(bill->entry()->article());
        QPushButton* confirm = bill->confirmButton();
        QVERIFY(confirm->fontMetrics().horizontalAdvance(confirm->text()) + confirm->iconSize().width()
            < confirm->width());
    } else {
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bill->legacyInput()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2x12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(DataService::instance().legacyInputData.showOld);
    }
    QTest::qWait(50);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/sales");
    QDir().mkpath(dir);
    road.window->grab().save(dir + QStringLiteral("/home_sr_") + inputType + QLatin1Char('_')
        + QString::number(width) + QStringLiteral(".png"));
    // The article list: the tab beside the tiles, or the third segment on the narrow layout.
    if (auto* tabs = road.window->findChild<TabsContainer*>())
        tabs->tabBar()->setCurrentIndex(1);
    else if (auto* page = road.window->findChild<HomePage*>())
        page->segments()->button(2)->click();
    ArticlesListView* list = nullptr;
    QTRY_VERIFY((list = road.window->findChild<ArticlesListView*>()) && list->isVisible() && !list->isSearching());
    QTRY_VERIFY(list->model()->rowCount() > 0);
    for (QWidget* control : std::initializer_list<QWidget*> { list->searchField(), list->sortByIdButton(),
             list->sortByNameButton(), list->addButton() })
        QVERIFY(control->isVisible() && control->width() > 0);
    QVERIFY(list->countLabel()->fontMetrics().horizontalAdvance(list->countLabel()->text())
        <= list->countLabel()->width());
    QTest::qWait(50);
    road.window->grab().save(dir + QStringLiteral("/home_list_sr_") + inputType + QLatin1Char('_')
        + QString::number(width) + QStringLiteral(".png"));
    Translator::install(nullptr);
}

// The whole sale from the keyboard: PIN, article number, Enter, F10; the middleware signs one receipt.
void TestUiSalesHome::typedNumberEnterAndF10Fiscalise()
{
    FakeTranslator::Scope translator;
    DemoShopWindow road(*m_sim, 1200, 800);
    DataService& data = DataService::instance();
    data.prefs->set(pref::prefPrintEnabled, true);
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
    QVERIFY(addTypedLine(bill->codeInput()->lineEdit(), QStringLiteral("12")));
    QTRY_COMPARE(data.invoice.items.size(), 1);
    m_sim->clearJournal();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY_WITH_TIMEOUT(data.invoice.items.isEmpty(), 10000);
    QList<mwsim::JournalEntry> posts;
    for (const auto& entry : m_sim->journal(QStringLiteral("invoices"))) {
        if (entry.method == QLatin1String("POST"))
            posts.append(entry);
    }
    QCOMPARE(posts.size(), qsizetype(1));
    QVERIFY(!data.lastInvoiceNumber.isEmpty());
    // The bill entry has the keyboard again for the next sale.
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
}

// The wide home screen in keypad mode: the list's search field takes the keyboard from the keypad,
// its rows are reached with the arrow keys and Enter adds; a tap outside the field gives the
// keyboard back to the keypad, which then takes the next article.
void TestUiSalesHome::articleListAndKeypadShareTheKeyboard()
{
    FakeTranslator::Scope translator;
    DemoShopWindow road(*m_sim, 1400, 800);
    DataService& data = DataService::instance();
    data.prefs->setString(QStringLiteral("billInputType"), QStringLiteral("legacy"));
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    QWidget* keypad = bill->legacyInput();
    QTRY_COMPARE(QApplication::focusWidget(), keypad);

    auto* tabs = road.window->findChild<TabsContainer*>();
    QVERIFY(tabs);
    tabs->tabBar()->setCurrentIndex(1);
    auto* list = tabs->findChild<ArticlesListView*>();
    QVERIFY(list && list->isVisible());
    QTRY_VERIFY(!list->isSearching() && list->model()->rowCount() > 0);
    QTest::mouseClick(list->searchField(), Qt::LeftButton);
    QTRY_VERIFY(!data.legacyInputFocus);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list->searchField()));
    // Typed key by key (keyClicks takes Latin-1 only).
    for (const QChar c : QStringLiteral("Кафа"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(list->searchField()->text(), QStringLiteral("Кафа"));
    QTRY_VERIFY(!list->isSearching() && list->model()->rowCount() > 0);
    const Article coffee = list->model()->article(0);
    QVERIFY(coffee.name.contains(QStringLiteral("Кафа")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(data.invoice.items.size(), 1);
    QCOMPARE(data.invoice.items.constFirst().unitPrice, coffee.price);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list->listView()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list->searchField()));
    QWidget* line = tabs->findChild<QWidget*>(QStringLiteral("tabsLine"));
    QVERIFY(line);
    QTest::mouseClick(line, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), keypad);
    QVERIFY(data.legacyInputFocus);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2x12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(data.invoice.items.size(), 2);
    QCOMPARE(data.invoice.items.at(1).plu, QStringLiteral("12"));
    QCOMPARE(data.invoice.items.at(1).quantity, 2.0);
}

// The demo shop's article tiles carry their articles' names, and the name is painted in white on
// the tile's colour above the price.
void TestUiSalesHome::demoTilesShowTheirArticlesNames()
{
    FakeTranslator::Scope translator;
    DemoShopWindow road(*m_sim, 1400, 800);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1111")));
    auto* grid = road.window->findChild<MostCommon*>();
    QVERIFY(grid);
    QTRY_VERIFY(grid->model()->tileAt(1));
    int articleTiles = 0;
    for (qint64 cell = 1; cell <= 9; ++cell) {
        const Shortcut* tile = grid->model()->tileAt(cell);
        if (!tile || !tile->article)
            continue;
        ++articleTiles;
        QCOMPARE(tile->name.value_or(QString()), tile->article->name);
        QCOMPARE(grid->model()->index(int(cell - 1)).data().toString(), tile->article->name);
    }
    QVERIFY(articleTiles >= 5);

    QTest::qWait(50);
    ShortcutGridView* view = grid->view();
    const QImage picture = view->viewport()->grab().toImage();
    // The name area of the first tile: above the price band, inside the rounded corners.
    const QRect cell = view->cellRect(0).adjusted(8, 8, -8, -30);
    int white = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 230 && c.green() > 230 && c.blue() > 230)
                ++white;
        }
    }
    QVERIFY2(white > 30, qPrintable(QStringLiteral("%1 white pixels").arg(white)));
}

void TestUiSalesHome::scanAfterADialogCloses_data()
{
    // opener: the control the dialog opens from, by Enter; typed: what the dialog is given before
    // its Enter, or "Escape" to close it without confirming; "menu:ACTION" picks from a pop-up menu.
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("emptied");
    for (const int width : { 450, 1280 }) {
        const auto row = [width](const char* name, const char* opener, const char* typed, bool emptied) {
            QTest::addRow("%s %d", name, width) << width << QString::fromLatin1(opener) << QString::fromLatin1(typed)
                                                << emptied;
        };
        row("payment confirmed", "shortcutOthers", "20000", false);
        row("payment escaped", "shortcutOthers", "Escape", false);
        row("line confirmed", "invoiceTableView", "", false);
        row("line escaped", "invoiceTableView", "Escape", false);
        row("bill discount confirmed", "detailsMenu", "menu:discount 10", false);
        row("bill discount escaped", "detailsMenu", "menu:discount Escape", false);
        row("printed", "printButton", "none", true);
        row("bill cleared", "clearInvoice", "", true);
        row("clearing refused", "clearInvoice", "Escape", false);
    }
}

// A barcode scanned after a dialog of the bill closed, confirmed or not, goes on the bill: the
// digits are never lost on a button or a list, and the Enter after them opens nothing. After a
// confirmation the keyboard is back in the code field, unless the bill's sheet still covers it.
void TestUiSalesHome::scanAfterADialogCloses()
{
    QFETCH(int, width);
    QFETCH(QString, opener);
    QFETCH(QString, typed);
    QFETCH(bool, emptied);
    DemoShopWindow road(*m_sim, width, 800, setUpTill);
    InputBill* bill = openTill(road);
    QVERIFY(bill);
    QWidget* window = road.window.get();
    Navigator* navigator = road.window->navigator();
    DataService& data = DataService::instance();
    QVERIFY(addBurek(window));
    const bool sheet = width < 900;
    if (sheet)
        QVERIFY(openBillSheet(road));

    QWidget* control = shownNamed(window, opener);
    QVERIFY2(control, qPrintable(opener));
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());
    keyToWindow(window, Qt::Key_Return);
    QStringList steps = typed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!steps.isEmpty() && steps.first().startsWith(QLatin1String("menu:"))) {
        QMenu* menu = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000));
        menu->setActiveAction(menu->findChild<QAction*>(steps.takeFirst().mid(5)));
        keyToWindow(window, Qt::Key_Return);
    }
    const int covers = sheet ? 1 : 0;
    if (typed != QLatin1String("none")) {
        // The dialog has the keyboard in one of its own controls.
        QTRY_COMPARE(navigator->overlayCount(), covers + 1);
        QTRY_VERIFY(navigator->overlays().constLast()->isAncestorOf(window->focusWidget()));
        if (steps.value(0) == QLatin1String("Escape")) {
            keyToWindow(window, Qt::Key_Escape);
        } else {
            for (const QString& step : std::as_const(steps)) {
                for (const QChar c : step)
                    QTest::keyClick(window->windowHandle(), c.toLatin1());
            }
            keyToWindow(window, Qt::Key_Return);
        }
    }
    if (emptied)
        QTRY_VERIFY_WITH_TIMEOUT(data.invoice.items.isEmpty(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(navigator->overlayCount(), emptied ? 0 : covers, 15000);
    QTest::qWait(50);
    const bool confirmed = typed != QLatin1String("Escape") && !typed.endsWith(QLatin1String("Escape"));
    if (confirmed && navigator->overlayCount() == 0)
        QTRY_COMPARE(window->focusWidget(), bill->codeInput()->lineEdit());

    const qsizetype lines = data.invoice.items.size();
    scan(window, QStringLiteral("8600000079192"));
    QTRY_COMPARE_WITH_TIMEOUT(data.invoice.items.size(), lines + 1, 15000);
    QCOMPARE(data.invoice.items.constLast().gtin.value_or(QString()), QStringLiteral("8600000079192"));
    QTest::qWait(100);
    QCOMPARE(navigator->overlayCount(), 0);
    QCOMPARE(window->focusWidget(), bill->codeInput()->lineEdit());
    QVERIFY(bill->codeInput()->lineEdit()->text().isEmpty());
}

void TestUiSalesHome::scanOnTheOtherPanels_data()
{
    // segment: the panel tapped in the small layout's segmented control; holder: what is given the
    // keyboard there ("segment" leaves it on the tapped segment).
    QTest::addColumn<int>("segment");
    QTest::addColumn<QString>("holder");
    QTest::addRow("tiles, on the segment") << 1 << QStringLiteral("segment");
    QTest::addRow("tiles, on a tile") << 1 << QStringLiteral("tiles");
    QTest::addRow("article list, on a row") << 2 << QStringLiteral("list");
}

// On the small layout the tiles and the article list take the place of the bill entry: a scan
// there brings the entry back and goes on the bill, and its Enter presses no tile.
void TestUiSalesHome::scanOnTheOtherPanels()
{
    QFETCH(int, segment);
    QFETCH(QString, holder);
    DemoShopWindow road(*m_sim, 450, 800, setUpTill);
    QVERIFY(openTill(road));
    QWidget* window = road.window.get();
    auto* home = road.waitForShown<HomePage>();
    QVERIFY(home);
    QTest::mouseClick(home->segments()->button(segment), Qt::LeftButton);
    QTRY_COMPARE(home->topIndex(), segment);
    QWidget* rows = nullptr;
    if (holder == QLatin1String("tiles")) {
        auto* grid = road.waitForShown<MostCommon>();
        QVERIFY(grid);
        QTRY_VERIFY(grid->model()->tileAt(1));
        rows = grid->view();
    } else if (holder == QLatin1String("list")) {
        auto* list = road.waitForShown<ArticlesListView>();
        QVERIFY(list);
        QTRY_VERIFY(list->listView()->model()->rowCount() > 0);
        rows = list->listView();
    }
    if (rows) {
        rows->setFocus(Qt::TabFocusReason);
        // Not the scanned article's own tile (the first one), so that a pressed tile shows.
        auto* view = qobject_cast<QAbstractItemView*>(rows);
        view->setCurrentIndex(view->model()->index(holder == QLatin1String("tiles") ? 1 : 0, 0));
    }
    QTRY_VERIFY(window->focusWidget() && !window->focusWidget()->testAttribute(Qt::WA_InputMethodEnabled));

    DataService& data = DataService::instance();
    scan(window, QStringLiteral("8600000079192"));
    QTRY_COMPARE_WITH_TIMEOUT(data.invoice.items.size(), 1, 15000);
    QCOMPARE(data.invoice.items.constLast().gtin.value_or(QString()), QStringLiteral("8600000079192"));
    QTest::qWait(100);
    QCOMPARE(data.invoice.items.size(), 1);
    QCOMPARE(home->topIndex(), 0);
    auto* bill = road.waitForShown<InputBill>();
    QVERIFY(bill);
    QCOMPARE(window->focusWidget(), bill->codeInput()->lineEdit());
    QVERIFY(bill->codeInput()->lineEdit()->text().isEmpty());

    // The segmented control follows the panel: the entry's segment is checked, and it is the one
    // stop that a round of the keyboard meets on the bar, read as checked.
    QAbstractButton* input = home->segments()->button(0);
    QCOMPARE(home->segments()->checkedButton(), input);
    const focus_walk::Round round = focus_walk::walk(bill->codeInput()->lineEdit(), false);
    QVERIFY2(round.fault.isEmpty(), qPrintable(round.fault));
    QList<QWidget*> onBar;
    for (const QPointer<QWidget>& stop : round.stops) {
        if (home->segments()->buttons().contains(qobject_cast<QAbstractButton*>(stop.data())))
            onBar << stop.data();
    }
    QCOMPARE(onBar, QList<QWidget*> { input });
    QVERIFY(QAccessible::queryAccessibleInterface(input)->state().checked);
}

void TestUiSalesHome::scanAfterACodeThatFoundNothing_data()
{
    // left: the code entered first, which finds nothing (or, "4", Бурек by its number, whose
    // price and quantity fill the form); holder: the control given the keyboard before the next
    // scan ("codeInput" keeps it in the field).
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("holder");
    for (const char* holder : { "printMenuButton", "codeInput" }) {
        QTest::addRow("no such article, then %s", holder) << QStringLiteral("00000079192") << QString::fromLatin1(holder);
        // Two scans run together after it: too long for a number.
        QTest::addRow("too long for a number, then %s", holder)
            << QStringLiteral("0000007919286000000791928600000079192") << QString::fromLatin1(holder);
    }
    QTest::addRow("an article found by number, then printMenuButton") << QStringLiteral("4") << QStringLiteral("printMenuButton");
}

// A code that found nothing stays in the field for the cashier to see, but it is no prefix of the
// next scan, wherever the keyboard is when that comes: the scan goes on the bill, at its own price.
void TestUiSalesHome::scanAfterACodeThatFoundNothing()
{
    QFETCH(QString, left);
    QFETCH(QString, holder);
    DemoShopWindow road(*m_sim, 1280, 800, setUpTill);
    InputBill* bill = openTill(road);
    QVERIFY(bill);
    QWidget* window = road.window.get();
    QLineEdit* code = bill->codeInput()->lineEdit();
    ToastPresenter* toasts = ToastPresenter::find(bill);
    QVERIFY(toasts);
    int refusals = 0;
    QObject counting;
    connect(toasts, &ToastPresenter::toastShown, &counting, [&refusals] { ++refusals; });
    scan(window, left);
    if (left == QLatin1String("4"))
        QTRY_VERIFY_WITH_TIMEOUT(bill->entry()->article(), 15000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(refusals, 1, 15000);
    QCOMPARE(code->text(), left);

    if (holder != QLatin1String("codeInput")) {
        QWidget* control = shownNamed(window, holder);
        QVERIFY2(control, qPrintable(holder));
        control->setFocus(Qt::TabFocusReason);
    }
    QTRY_VERIFY(window->focusWidget() == (holder == QLatin1String("codeInput") ? code : shownNamed(window, holder)));
    DataService& data = DataService::instance();
    scan(window, QStringLiteral("8600000079192"));
    QTRY_COMPARE_WITH_TIMEOUT(data.invoice.items.size(), 1, 15000);
    QCOMPARE(data.invoice.items.constLast().gtin.value_or(QString()), QStringLiteral("8600000079192"));
    const std::optional<Article> scanned = awaitTask(ArticleLookup::getByGtin(QStringLiteral("8600000079192")));
    QVERIFY(scanned);
    QCOMPARE(data.invoice.items.constLast().unitPrice, scanned->price);
    QTRY_VERIFY(code->text().isEmpty());
    QCOMPARE(window->focusWidget(), code);
}

void TestUiSalesHome::printKeysPrintAtOnce_data()
{
    // before: what the cashier has on screen when the key comes ("sheet": the small layout's bill
    // sheet; "menu": the transactions).
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("prints");
    QTest::newRow("450 F10") << 450 << int(Qt::Key_F10) << QString() << 1;
    QTest::newRow("450 F12") << 450 << int(Qt::Key_F12) << QString() << 1;
    QTest::newRow("450 F10 in the sheet") << 450 << int(Qt::Key_F10) << QStringLiteral("sheet") << 1;
    QTest::newRow("450 F10 in the transactions") << 450 << int(Qt::Key_F10) << QStringLiteral("menu") << 0;
    QTest::newRow("1280 F10") << 1280 << int(Qt::Key_F10) << QString() << 1;
    QTest::newRow("1280 F12") << 1280 << int(Qt::Key_F12) << QString() << 1;
    QTest::newRow("1280 F10 in the transactions") << 1280 << int(Qt::Key_F10) << QStringLiteral("menu") << 0;
}

// F10 and F12 print the bill at once wherever the home screen shows it, sheet or not, and print
// nothing where it does not show; nothing prints later on an unrelated step.
void TestUiSalesHome::printKeysPrintAtOnce()
{
    QFETCH(int, width);
    QFETCH(int, key);
    QFETCH(QString, before);
    QFETCH(int, prints);
    DemoShopWindow road(*m_sim, width, 800, setUpTill);
    QVERIFY(openTill(road));
    QWidget* window = road.window.get();
    Navigator* navigator = road.window->navigator();
    DataService& data = DataService::instance();
    QVERIFY(addBurek(window));
    if (before == QLatin1String("sheet"))
        QVERIFY(openBillSheet(road));
    else if (before == QLatin1String("menu"))
        QVERIFY(chooseMenu(road, MyNavigation::kTransactions));
    m_sim->clearJournal();

    keyToWindow(window, Qt::Key(key));
    QVERIFY(!data.isF10Pressed);
    if (prints > 0) {
        QTRY_VERIFY_WITH_TIMEOUT(data.invoice.items.isEmpty(), 15000);
        QTRY_COMPARE(navigator->overlayCount(), 0);
    } else {
        QTest::qWait(300);
    }
    QCOMPARE(invoicePosts(*m_sim), prints);

    // Later steps of the cashier's print nothing more: home again, a line, a look at the bill.
    if (before == QLatin1String("menu"))
        QVERIFY(chooseMenu(road, MyNavigation::kHome));
    InputBill* bill = road.waitForShown<InputBill>();
    QVERIFY(bill);
    bill->setFocus(Qt::OtherFocusReason);
    QVERIFY(addBurek(window));
    if (width < 900)
        QVERIFY(openBillSheet(road));
    QTest::qWait(300);
    QCOMPARE(invoicePosts(*m_sim), prints);
    QVERIFY(!data.invoice.items.isEmpty());
}

QTEST_MAIN(TestUiSalesHome)
#include "test_ui_sales_home.moc"
