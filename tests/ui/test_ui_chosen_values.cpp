// What a cashier chooses in a form is what the form sends: in the demo shop's window, every date
// field's presets and range picker, chosen by pointer and by key, show in the field and reach the
// request's dates as the simulator received them; and the forms' other choices (a report's invoice
// types, the receipt search's buyer code and type lists, the e-invoice search's statuses) reach
// their requests too.
#include "screens/reports/print_params.h"
#include "screens/reports/report_requests.h"
#include "screens/reports/reports_screen.h"
#include "screens/settings/printing/print_setup.h"
#include "screens/settings/settings_choice.h"
#include "screens/settings/settings_page.h"
#include "screens/transactions/e_invoices/e_invoice_search.h"
#include "screens/transactions/e_invoices/e_transactions.h"
#include "screens/transactions/number_search.h"
#include "screens/transactions/transaction_list.h"
#include "screens/transactions/transactions_screen.h"
#include "support/await_task.h"
#include "support/demo_shop_window.h"
#include "support/focus_walk.h"
#include "support/sim_harness.h"
#include "services/data_service.h"
#include "utils/builders_files.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/pos_mw_utils.h"
#include "utils/clock.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/text_controller.h"
#include "widgets/checkbox_list.h"
#include "widgets/date_dropdown_item.h"
#include "widgets/date_range_picker.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings_tap_row.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// The forms that send a date: a report's parameters, the two search forms, and the two lists' own
// date fields, which load as soon as a date is chosen.
enum class DateForm { dailyReport, receiptSearch, eInvoiceSearch, receiptList, eInvoiceList };
// How the menu entry is taken, and the picker's range confirmed.
enum class Pick { pointer, returnKey, keypadEnter };
// The forms whose other choices are checked.
enum class ChoiceForm { transactionsReport, receiptSearch, eInvoiceSearch, printSetup };

// Today, for every preset below.
const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0));
// The range taken in the picker.
const QDate kPickedFrom(2026, 2, 3);
const QDate kPickedTo(2026, 2, 20);

// A form on screen: its date field, how it sends, and the path its request goes to.
struct OpenForm {
    DateDropdownItem* date = nullptr;
    std::function<void()> send; // none: the choice itself sends
    QString path;
};

// The receipts (0) or incoming e-invoices (1) tab, by a click.
bool pickTab(Transactions* screen, int tab)
{
    QTabWidget* tabs = screen->tabs();
    if (!tabs)
        return false;
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    return QTest::qWaitFor([tabs, tab] { return tabs->currentIndex() == tab; }, 5000);
}

// Takes `action` from the menu that `item`'s arrow opens: by a click on the entry, or by the
// arrow keys and Return (or keypad Enter) as a cashier without a mouse does.
bool takeMenuEntry(DateDropdownItem* item, QAction* action, Pick pick)
{
    QMenu* menu = item->menu();
    if (pick == Pick::pointer) {
        QTest::mouseClick(item->menuButton(), Qt::LeftButton);
    } else {
        item->menuButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(item->menuButton(), Qt::Key_Space);
    }
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000))
        return false;
    // What the window system sent with the showing (the offscreen platform activates a pop-up)
    // arrives while the menu is open, as it does for a person, not once the keys below closed it.
    QCoreApplication::processEvents();
    if (pick == Pick::pointer) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    } else {
        // A menu opened by the keyboard may already stand on an entry: walk until the one wanted.
        for (qsizetype i = 0; i <= menu->actions().size() && menu->activeAction() != action; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        if (menu->activeAction() != action)
            return false;
        QTest::keyClick(menu, pick == Pick::keypadEnter ? Qt::Key_Enter : Qt::Key_Return,
                        pick == Pick::keypadEnter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 3000);
}

// The picker's range set on its two calendars, then OK by a click or by the key.
bool confirmPicker(DemoShopWindow& road, Pick pick)
{
    auto* picker = road.waitForShown<DateRangePicker>();
    if (!picker)
        return false;
    picker->startCalendar()->setSelectedDate(kPickedFrom);
    picker->endCalendar()->setSelectedDate(kPickedTo);
    if (pick == Pick::pointer) {
        QTest::mouseClick(picker->buttons()->okButton(), Qt::LeftButton);
    } else {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && picker->isAncestorOf(focus) ? focus : picker->endCalendar();
        QTest::keyClick(target, pick == Pick::keypadEnter ? Qt::Key_Enter : Qt::Key_Return,
                        pick == Pick::keypadEnter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    QPointer<DateRangePicker> guard(picker);
    return QTest::qWaitFor([guard] { return !guard || !guard->isVisible(); }, 3000);
}

// A tick given or taken: by a click on the box, or by Space with the keyboard on it.
void toggleBox(QCheckBox* box, bool byKey)
{
    if (byKey) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
        return;
    }
    QStyleOptionButton option;
    option.initFrom(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

// Item `index` of a drop-down taken from its open list: by a click on it, or by Return on it.
bool takeListItem(QComboBox* combo, int index, bool byKey)
{
    if (index < 0)
        return false;
    combo->setFocus(Qt::TabFocusReason);
    if (byKey)
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    else
        combo->showPopup();
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 3000))
        return false;
    QCoreApplication::processEvents();
    const QModelIndex item = combo->model()->index(index, combo->modelColumn());
    if (byKey) {
        list->setCurrentIndex(item);
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    }
    return QTest::qWaitFor([list] { return !list->isVisible(); }, 3000) && combo->currentIndex() == index;
}

QString shownDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString sentDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

class TestUiChosenValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void datesReachTheRequest_data();
    void datesReachTheRequest();
    void choicesReachTheRequest_data();
    void choicesReachTheRequest();

private:
    // The demo shop's window, logged in, made once for the suite.
    DemoShopWindow& road();
    template <class Screen> Screen* openScreen(int menu);
    Transactions* openTransactionsTab(int tab);
    // The receipt (0) or incoming e-invoice (1) search form, opened by its screen's search button.
    template <class Form> Form* openSearch(int tab);
    OpenForm openDateForm(DateForm form);
    // Waits until the simulator has heard nothing new for a moment, so that loads started by
    // opening a screen are not taken for what a choice sent.
    void settle();
    // The body of the last POST to `path` once one came, or null.
    Json sentBody(const QString& path);

    std::unique_ptr<SimHarness> m_sim;
    std::unique_ptr<DemoShopWindow> m_road;
};

void TestUiChosenValues::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    Clock::setSource([] { return kNow; });
    // The transactions report saves its spreadsheet nowhere.
    Reports::fileSaver() = [](QByteArray, QString) -> QCoro::Task<SaveOutcome> { co_return SaveOutcome { false, std::nullopt }; };
}

void TestUiChosenValues::cleanupTestCase()
{
    m_road.reset();
    Clock::setSource({});
    Reports::fileSaver() = [](QByteArray bytes, QString name) { return saveDialogOutcome(std::move(bytes), std::move(name)); };
}

void TestUiChosenValues::cleanup()
{
    if (!m_road)
        return;
    // What a row opened closes: sheets, dialogs and the pane's pages.
    Navigator* navigator = m_road->window->navigator();
    while (navigator->overlayCount() > 0)
        navigator->removeOverlay(navigator->overlays().constLast());
    AdaptiveLayoutRoute::instance().cleanHistory();
    QTest::qWait(20);
}

DemoShopWindow& TestUiChosenValues::road()
{
    if (!m_road) {
        m_road = std::make_unique<DemoShopWindow>(*m_sim, 900, 800);
        if (!m_road->loginByKeyboard(QStringLiteral("1234")))
            qWarning("the demo cashier could not log in");
    }
    return *m_road;
}

template <class Screen> Screen* TestUiChosenValues::openScreen(int menu)
{
    if (!road().openMenu(menu))
        return nullptr;
    return road().waitForShown<Screen>();
}

Transactions* TestUiChosenValues::openTransactionsTab(int tab)
{
    auto* screen = openScreen<Transactions>(MyNavigation::kTransactions);
    if (!screen || !pickTab(screen, tab))
        return nullptr;
    return screen;
}

template <class Form> Form* TestUiChosenValues::openSearch(int tab)
{
    Transactions* screen = openTransactionsTab(tab);
    if (!screen)
        return nullptr;
    QTest::mouseClick(screen->searchButton(), Qt::LeftButton);
    return road().waitForShown<Form>();
}

void TestUiChosenValues::settle()
{
    qsizetype heard = -1;
    for (int round = 0; round < 40 && heard != m_sim->journal().size(); ++round) {
        heard = m_sim->journal().size();
        QTest::qWait(100);
    }
}

Json TestUiChosenValues::sentBody(const QString& path)
{
    const auto posts = [this, path] {
        QList<mwsim::JournalEntry> out;
        for (const auto& entry : m_sim->journal(path)) {
            if (entry.method == QLatin1String("POST"))
                out.append(entry);
        }
        return out;
    };
    if (!QTest::qWaitFor([&] { return !posts().isEmpty(); }, 5000))
        return nullptr;
    settle();
    return Json::parse(posts().constLast().body.toStdString());
}

OpenForm TestUiChosenValues::openDateForm(DateForm form)
{
    OpenForm open;
    switch (form) {
    case DateForm::dailyReport: {
        auto* screen = openScreen<Reports>(MyNavigation::kReports);
        if (!screen)
            return open;
        QTest::mouseClick(screen->entry(report_requests::dailyReport), Qt::LeftButton);
        auto* params = road().waitForShown<PrintParams>();
        if (!params)
            return open;
        open.date = params->dateItem();
        open.send = [params] { QTest::mouseClick(params->confirmButton(), Qt::LeftButton); };
        open.path = QStringLiteral("financial/report/summary");
        break;
    }
    case DateForm::receiptSearch: {
        auto* search = openSearch<NumberSearch>(0);
        if (!search || !QTest::qWaitFor([search] { return search->checkLists().size() == 3; }, 5000))
            return open;
        open.date = search->findChild<DateDropdownItem*>();
        open.send = [search] { QTest::mouseClick(search->buttons()->okButton(), Qt::LeftButton); };
        open.path = QStringLiteral("invoices/search");
        break;
    }
    case DateForm::eInvoiceSearch: {
        auto* search = openSearch<EInvoiceSearch>(1);
        if (!search)
            return open;
        open.date = search->findChild<DateDropdownItem*>();
        open.send = [search] { QTest::mouseClick(search->buttons()->okButton(), Qt::LeftButton); };
        open.path = QStringLiteral("efaktura/purchase-invoice/search");
        break;
    }
    case DateForm::receiptList: {
        Transactions* screen = openTransactionsTab(0);
        if (!screen)
            return open;
        open.date = screen->list()->dateField();
        open.path = QStringLiteral("invoices/search");
        break;
    }
    case DateForm::eInvoiceList: {
        Transactions* screen = openTransactionsTab(1);
        if (!screen)
            return open;
        open.date = screen->incomingList()->dateField();
        open.path = QStringLiteral("efaktura/purchase-invoice/search");
        break;
    }
    }
    return open;
}

void TestUiChosenValues::datesReachTheRequest_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("fromDate");
    QTest::addColumn<QString>("toDate");
    struct Choice {
        const char* entry;
        QDate from;
        QDate to;
        bool single;
    };
    const QDate today = kNow.date();
    const QList<Choice> choices {
        { "today", today, today, true },
        { "yesterday", QDate(2026, 3, 14), QDate(2026, 3, 14), true },
        { "last7days", QDate(2026, 3, 9), today, false },
        { "last30days", QDate(2026, 2, 14), today, false },
        { "last90days", QDate(2025, 12, 16), today, false },
        { "thisMonth", QDate(2026, 3, 1), today, false },
        { "prevMonth", QDate(2026, 2, 1), QDate(2026, 2, 28), false },
        { "thisYear", QDate(2026, 1, 1), today, false },
        { "select", kPickedFrom, kPickedTo, false },
    };
    const QList<QPair<DateForm, const char*>> forms {
        { DateForm::dailyReport, "daily report" },
        { DateForm::receiptSearch, "receipt search" },
        { DateForm::eInvoiceSearch, "incoming e-invoice search" },
        { DateForm::receiptList, "receipt list" },
        { DateForm::eInvoiceList, "incoming e-invoice list" },
    };
    const QList<QPair<Pick, const char*>> picks { { Pick::pointer, "pointer" }, { Pick::returnKey, "Return" },
                                                  { Pick::keypadEnter, "keypad Enter" } };
    for (const auto& [form, formName] : forms) {
        for (const Choice& choice : choices) {
            for (const auto& [pick, pickName] : picks) {
                // Keypad Enter goes the way of Return; one preset and the picker show it.
                const QString entry = QString::fromLatin1(choice.entry);
                if (pick == Pick::keypadEnter && entry != QLatin1String("yesterday") && entry != QLatin1String("select"))
                    continue;
                const QString shown = choice.single ? shownDate(choice.from)
                                                    : shownDate(choice.from) + QLatin1Char('-') + shownDate(choice.to);
                QTest::addRow("%s, %s, %s", formName, choice.entry, pickName)
                    << int(form) << entry << int(pick) << shown << sentDate(choice.from) << sentDate(choice.to);
            }
        }
    }
}

void TestUiChosenValues::datesReachTheRequest()
{
    QFETCH(int, form);
    QFETCH(QString, entry);
    QFETCH(int, pick);
    QFETCH(QString, shown);
    QFETCH(QString, fromDate);
    QFETCH(QString, toDate);
    const OpenForm open = openDateForm(DateForm(form));
    QVERIFY(open.date);
    settle();
    m_sim->clearJournal();

    QAction* action = nullptr;
    for (QAction* candidate : open.date->menu()->actions()) {
        if (candidate->data().toString() == entry)
            action = candidate;
    }
    QVERIFY(action);
    QVERIFY2(takeMenuEntry(open.date, action, Pick(pick)), qPrintable(focus_walk::describe(QApplication::focusWidget())));
    if (entry == QLatin1String("select"))
        QVERIFY2(confirmPicker(road(), Pick(pick)), qPrintable(focus_walk::describe(QApplication::focusWidget())));
    // The picker hands its range on once it has gone.
    QTRY_COMPARE(open.date->field()->text(), shown);

    if (open.send)
        open.send();
    const Json body = sentBody(open.path);
    QVERIFY2(body.is_object(), qPrintable(open.path));
    QCOMPARE(QString::fromStdString(body.value("fromDate", std::string())), fromDate);
    QCOMPARE(QString::fromStdString(body.value("toDate", std::string())), toDate);
}

void TestUiChosenValues::choicesReachTheRequest_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("byKey"); // else by pointer
    // What the request carries, by JSON pointer into its body.
    QTest::addColumn<QString>("sent");
    const char* report = R"({"/fromDate": "2026-03-15", "/toDate": "2026-03-15", "/invoiceTypes": ["Normal", "Proforma"]})";
    const char* receipts = R"({"/invoiceTypes": ["Normal", "Proforma", "Training", "Advance"], "/transactionTypes": ["Sale"],
        "/buyerId": "11:123", "/paymentTypes": ["Cash", "Check", "Voucher", "WireTransfer", "MobileMoney", "Other"]})";
    const char* eInvoices = R"({"/statuses": ["New", "Reminded", "ReNotified", "Received", "Deleted", "Approved",
        "Rejected", "Cancelled", "Storno", "Unknown"]})";
    const char* printer = R"({"/printerSettings/1/receiptOpenCashDrawer": "M80_2"})";
    for (const bool byKey : { false, true }) {
        const char* how = byKey ? "keyboard" : "pointer";
        QTest::addRow("transactions report, invoice types, %s", how) << int(ChoiceForm::transactionsReport) << byKey << report;
        QTest::addRow("receipt search, buyer code and type lists, %s", how) << int(ChoiceForm::receiptSearch) << byKey << receipts;
        QTest::addRow("incoming e-invoice search, statuses, %s", how) << int(ChoiceForm::eInvoiceSearch) << byKey << eInvoices;
        QTest::addRow("printer settings, cash drawer list, %s", how) << int(ChoiceForm::printSetup) << byKey << printer;
    }
}

void TestUiChosenValues::choicesReachTheRequest()
{
    QFETCH(int, form);
    QFETCH(bool, byKey);
    QFETCH(QString, sent);
    QString path;
    std::function<void()> send;
    switch (ChoiceForm(form)) {
    case ChoiceForm::transactionsReport: {
        auto* screen = openScreen<Reports>(MyNavigation::kReports);
        QVERIFY(screen);
        QTest::mouseClick(screen->entry(report_requests::transactions), Qt::LeftButton);
        auto* params = road().waitForShown<PrintParams>();
        QVERIFY(params);
        settle();
        // Proforma ticked, Advance unticked: the types are Normal and Proforma.
        toggleBox(params->invoiceTypeBoxes().at(1), byKey);
        toggleBox(params->invoiceTypeBoxes().at(4), byKey);
        send = [params] { QTest::mouseClick(params->confirmButton(), Qt::LeftButton); };
        path = QStringLiteral("financial/report/transactions");
        break;
    }
    case ChoiceForm::receiptSearch: {
        auto* search = openSearch<NumberSearch>(0);
        QVERIFY(search);
        QTRY_COMPARE(search->checkLists().size(), 3);
        settle();
        QVERIFY(takeListItem(search->buyerCode(), search->buyerCode()->findData(11), byKey));
        search->buyerNumberController()->setText(QStringLiteral("123"));
        // Copy, Refund and Card left out.
        toggleBox(search->checkLists().at(0)->checkBoxes().at(2), byKey);
        toggleBox(search->checkLists().at(1)->checkBoxes().at(1), byKey);
        toggleBox(search->checkLists().at(2)->checkBoxes().at(1), byKey);
        send = [search] { QTest::mouseClick(search->buttons()->okButton(), Qt::LeftButton); };
        path = QStringLiteral("invoices/search");
        break;
    }
    case ChoiceForm::eInvoiceSearch: {
        auto* search = openSearch<EInvoiceSearch>(1);
        QVERIFY(search);
        settle();
        // "Seen" left out.
        toggleBox(search->statusList()->checkBoxes().at(1), byKey);
        send = [search] { QTest::mouseClick(search->buttons()->okButton(), Qt::LeftButton); };
        path = QStringLiteral("efaktura/purchase-invoice/search");
        break;
    }
    case ChoiceForm::printSetup: {
        DataService& data = DataService::instance();
        data.prefs->setString(QStringLiteral("prefPrintEnabled"), QStringLiteral("enabled"));
        // The map the settings screen reads as it opens.
        const OrError<Json> settings = awaitTask(PosMwUtils::getSettings());
        QVERIFY(std::holds_alternative<Json>(settings));
        data.deviceSettings = std::get<Json>(settings);
        auto* setup = new PrintSetup;
        startDetached(myModal(road().window->navigator(), new SettingsPage(QStringLiteral("printSetup"), setup)),
                      QStringLiteral("print setup"));
        QTRY_VERIFY(setup->isVisible());
        settle();
        QComboBox* drawer = setup->choice(QStringLiteral("receiptOpenCashDrawer"))->combo();
        QVERIFY(takeListItem(drawer, drawer->findData(QStringLiteral("M80_2")), byKey));
        send = [setup] { QTest::mouseClick(setup->okButton(), Qt::LeftButton); };
        path = QStringLiteral("settings");
        break;
    }
    }
    m_sim->clearJournal();
    send();
    const Json body = sentBody(path);
    QVERIFY2(body.is_object(), qPrintable(path));
    const Json expected = Json::parse(sent.toStdString());
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const Json::json_pointer at(it.key());
        QVERIFY2(body.contains(at), it.key().c_str());
        QCOMPARE(QString::fromStdString(body.at(at).dump()), QString::fromStdString(it.value().dump()));
    }
}

QTEST_MAIN(TestUiChosenValues)
#include "test_ui_chosen_values.moc"
