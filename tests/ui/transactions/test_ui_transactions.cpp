// The transactions screen against the in-process simulator: the receipt list by date and its
// order, the search body and its checks, the exact-number path, the options per receipt and
// right, and the actions that end in requests (copy, e-mail copy, refund, advance and final,
// delivery note).

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/transactions/number_search.h"
#include "screens/transactions/preview_utils.h"
#include "screens/transactions/receipt_search.h"
#include "screens/transactions/transaction_list.h"
#include "screens/transactions/transaction_preview.h"
#include "screens/transactions/transactions_list_model.h"
#include "screens/transactions/transactions_screen.h"
#include "simulator/sim_test_data.h"
#include "support/state_sim_fixture.h"
#include "utils/clock.h"
#include "utils/date_presets.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/detached_task.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "screens/help/help_navigation.h"
#include "widgets/checkbox_list.h"
#include "widgets/count_badge.h"
#include "widgets/date_dropdown_item.h"
#include <QPushButton>
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "utils/toast_presenter.h"
#include "widgets/alert_dialog.h"
#include "widgets/email_dialog.h"
#include "widgets/modal_sheet.h"
#include "widgets/toast_bar.h"
#include "localization/localization.h"
#include "utils/ws_utils.h"
#include "widgets/primitives/action_buttons.h"
#include <QDir>
#include <QTabWidget>
#include "widgets/viewers/pdf_view_page.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Base of the test cases: logs a cashier in, points the app's state at the simulator and shows a
// real main window. A test then drives a screen through the navigator and reads the outcome from
// the simulator's request journal, from the overlays and toasts, or from the shared state behind
// ds().
class Fixture : public StateSimFixture {
public:
    Fixture()
    {
        Scale::setFactor(1.0);
        ds().setMiddleware(StateMiddleware::fromMiddleware());
        // Set before the window exists, so that whatever a screen sends from its first moment on
        // goes to the simulator and can be read back from the journal.
        ds().mwApiUrl = sim().baseUrl();
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        // The route is one object for the whole process, so a wide layout set by one test would
        // otherwise still hold in the next.
        AdaptiveLayoutRoute::instance().reset();
        loginCashier(true);
        window = std::make_unique<MainWindow>();
        window->resize(900, 800);
        window->show();
        // Visibility and focus checks need a window that is really on the screen. A missed
        // exposure is logged and the test goes on, so look for this warning first when a focus
        // check fails.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the test window was not exposed");
    }
    ~Fixture()
    {
        // The window goes first, while the base's simulator is still alive, because a base
        // destructor runs after this body.
        window.reset();
        AdaptiveLayoutRoute::instance().reset();
        // Runs the event loop once more, so that deferred deletes and answers still under way are
        // dealt with before the base is torn down.
        QTest::qWait(50);
    }

    // Replaces the whole cashier in the shared state, which lets a test change rights while a
    // screen is open. A right not listed is absent from the object, not false: loginCashier(true,
    // { "Sale" }) leaves invoice with the single key Sale.
    static void loginCashier(bool overview, const QStringList& invoiceRights = { "Normal", "Copy", "Advance", "Sale", "Refund", "Proforma" })
    {
        Cashier cashier;
        cashier.id = 3;
        cashier.name = QStringLiteral("Ana");
        cashier.isAdmin = false;
        Json invoice = Json::object();
        for (const QString& right : invoiceRights)
            invoice[right.toStdString()] = true;
        cashier.accessRights = Json::object();
        cashier.accessRights["invoice"] = invoice;
        // The e-invoice right stays off here; the tabs test switches it on itself.
        cashier.accessRights["transactions"] = Json { { "invoiceOverview", overview }, { "eInvoiceOverview", false } };
        ds().cashier = cashier;
    }

    // Fiscalises `invoice` on the simulator and gives its number.
    QString sell(const Json& invoice)
    {
        // Posts straight to the API and waits for the answer, so the receipt is stored before the
        // test opens a screen. The POST lands in the journal too: a test that counts requests
        // clears the journal after selling or reads the last entry.
        const HttpResponse response = await(HttpUtils::postFromApi(PosMwUtils::address(QStringLiteral("invoices")),
                                                                   sim_test_data::submission(invoice)));
        // The body is read for a number whatever the status was, so the refusal's text is logged
        // first to explain a failure there.
        if (!response.isSuccess())
            qWarning() << "sale refused" << response.text();
        return QString::fromStdString(Json::parse(response.text().toStdString())["invoiceNumber"].get<std::string>());
    }

    // Pushes a new screen and returns once its first search has ended. It suits cases where a load
    // is due; without one it would wait the full 15 seconds and then warn.
    Transactions* openScreen()
    {
        auto* screen = new Transactions(false);
        // The spy is attached before the push and checked before waiting, since wait() sees just
        // the signals that come after it starts and would miss a search that ended during the
        // push.
        QSignalSpy done(screen, &Transactions::searchFinished);
        navigator()->push(screen);
        if (done.isEmpty() && !done.wait(15000))
            qWarning("the screen's load did not finish");
        return screen;
    }

    Navigator* navigator() { return window->navigator(); }

    // Finds the first open overlay of type T, either the overlay itself or the content of a sheet,
    // so a test need not know whether the layout wrapped the widget. Gives null when there is
    // none, which lets QTRY_VERIFY poll for opening and closing alike.
    template <class T>
    T* overlay()
    {
        for (QWidget* w : navigator()->overlays()) {
            if (auto* hit = qobject_cast<T*>(w))
                return hit;
            // Asked for ModalSheet, the cast above has already matched the sheet itself; this
            // branch serves the types that sit inside one. An empty sheet is passed over, as a
            // qobject_cast of null gives null.
            if (auto* sheet = qobject_cast<ModalSheet*>(w))
                if (auto* hit = qobject_cast<T*>(sheet->content()))
                    return hit;
        }
        return nullptr;
    }

    // Gives an empty string while there is no presenter or no bar, so that QTRY_COMPARE can poll
    // until the expected text appears.
    QString currentToast()
    {
        ToastPresenter* presenter = ToastPresenter::find(navigator());
        return presenter && presenter->currentBar() ? presenter->currentBar()->message() : QString();
    }

    // The bodies of the invoice POSTs in journal order, so last() is the newest. Sales made
    // through sell() are among them unless the journal was cleared.
    QList<Json> invoiceBodies()
    {
        QList<Json> out;
        for (const auto& entry : requests(QStringLiteral("invoices"), QStringLiteral("POST")))
            out.append(bodyOf(entry));
        return out;
    }

    std::unique_ptr<MainWindow> window;
};

// Keeps the model's row order, so comparing the result checks the sorting as well as the content.
QStringList rowNumbers(const TransactionsListModel* model)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row).data(TransactionsListModel::NumberRole).toString();
    return out;
}

// Joins key and label, as in "copyEmail=CopyToMail", so that one list comparison checks which
// options are offered, how they are labelled and in what order.
QStringList keys(const QList<PreviewOption>& options)
{
    QStringList out;
    for (const PreviewOption& option : options)
        out << option.key + QLatin1Char('=') + option.label;
    return out;
}

// A receipt with its two types and a number, the other fields left at their defaults. A test sets
// the fields its case turns on, such as the advance totals or the verification link.
TransactionResponse receipt(InvoiceType invoiceType, TransactionType transactionType)
{
    TransactionResponse t;
    t.invoiceRequest.invoiceType = invoiceType;
    t.invoiceRequest.transactionType = transactionType;
    t.invoiceResponse.invoiceNumber = QStringLiteral("AAAA-BBBB-7");
    return t;
}

} // namespace

// Qt Test runs the private slots one after another. Nearly all build their own Fixture, so a test
// starts with a new window and a new login and must not count on what an earlier one left behind.
class TestUiTransactions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A slot ending in _data is not a test: Qt Test calls it to fill the table for the slot of the
    // same name, which then runs once per row.
    void lineMapping_data();
    void lineMapping();
    void searchBodyOfAFilledForm();
    void validationOrder();
    void modelUnderTester();
    void listByDateAndOrderToggle();
    void overviewRightCheckedOnEverySearch();
    void failedSearchShowsItsError();
    void formOpensWithPrefixAndSearches();
    void periodReadsAsTheDateFieldWritesIt();
    void exactNumberFoundAndNotFound();
    void hostileNumberStaysOneSegment();
    void optionsPerReceiptAndRight();
    void copyEndsInACopyRequest();
    void emailCopyToasts();
    void refundLoadsTheReceipt();
    void advanceAndFinalChain();
    void tableBillSurvivesANewInvoice();
    void deliveryNoteAsImageAndPdf();
    void verificationLinkOnlyWeb();
    void tabsByRightsAndBadge();
    void keyboardOpensAndCloses();
    void panePreviewCloseRerunsTheSearch_data();
    void panePreviewCloseRerunsTheSearch();
    void screenshots();
};

// A line holds number, invoice type code, transaction type code, time and amount. The rows check
// that known codes become names and that the rest of the line passes through as it came.
void TestUiTransactions::lineMapping_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("mapped");
    // Code 4 in the second field becomes Advance and code 0 in the third becomes Sale; number,
    // time and amount stay as they are.
    QTest::newRow("advance sale") << "A-B-1,4,0,2024-05-01T10:00:00Z,1500.00" << "A-B-1,Advance,Sale,2024-05-01T10:00:00Z,1500.00";
    QTest::newRow("copy refund") << "A-B-2,2,1,t,1" << "A-B-2,Copy,Refund,t,1";
    // Codes without a name, here 9 and 7, are kept rather than dropped or blanked, so the line
    // keeps its number of fields.
    QTest::newRow("unknown code stays") << "A-B-3,9,7,t,1" << "A-B-3,9,7,t,1";
    QTest::newRow("text stays") << "A-B-4,x,y,t,1" << "A-B-4,x,y,t,1";
    QTest::newRow("extra fields kept") << "A-B-5,0,0,t,1,extra" << "A-B-5,Normal,Sale,t,1,extra";
    // With two fields the line is too short to map and comes back whole, its code 1 included.
    QTest::newRow("short line untouched") << "A-B-6,1" << "A-B-6,1";
}

void TestUiTransactions::lineMapping()
{
    // No Fixture here: the mapping works on the text alone and needs neither window nor simulator.
    QFETCH(QString, line);
    QFETCH(QString, mapped);
    QCOMPARE(receipt_search::mapLine(line), mapped);
}

// Fills a form by hand and compares the whole request body, then goes the other way and reads the
// form's texts back from that body.
void TestUiTransactions::searchBodyOfAFilledForm()
{
    Fixture f;
    receipt_search::SearchForm form;
    form.dateRange = QStringLiteral("01.05.2024-31.05.2024");
    // Typed in the local way, with a dot for thousands and a comma for decimals; the body must
    // carry the number 1234.5. The empty upper bound below becomes null, not 0, which would be a
    // real limit.
    form.amountFrom = QStringLiteral("1.234,50");
    form.amountTo = QString();
    form.invoiceTypes = receipt_search::invoiceTypeEntries(std::nullopt);
    // Index 2 is Copy, so the expected list has the other four types in their order: Normal,
    // Proforma, Training, Advance.
    form.invoiceTypes[2]->insert(QStringLiteral("isChecked"), false);
    form.transactionTypes = receipt_search::transactionTypeEntries(std::nullopt);
    // Built from an earlier body that names Card alone, so Card is the one ticked entry and the
    // one value sent.
    form.paymentTypes = receipt_search::paymentTypeEntries(Json { { "paymentTypes", Json::array({ "Card" }) } });
    // The bare prefix, with nothing after its last dash, counts as not filled in; the expected
    // body has null for it.
    form.referentDocumentNumber = QStringLiteral("AAAA-BBBB-");
    form.buyerId = QStringLiteral("11:123");
    const Json body = receipt_search::searchBody(form);
    const Json expected = Json::parse("{\"fromDate\":\"2024-05-01\",\"toDate\":\"2024-05-31\","
        "\"invoiceTypes\":[\"Normal\",\"Proforma\",\"Training\",\"Advance\"],\"transactionTypes\":[\"Sale\",\"Refund\"],"
        "\"amountFrom\":1234.5,\"amountTo\":null,\"referentDocumentNumber\":null,\"buyerId\":\"11:123\",\"paymentTypes\":[\"Card\"]}");
    // Compared as text so that a failure prints both bodies.
    QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(expected.dump()));
    // The form shows the amount again as it was typed.
    QCOMPARE(receipt_search::rangeText(body), QStringLiteral("01.05.2024-31.05.2024"));
    QCOMPARE(receipt_search::paymentTypeEntries(body)[1]->value(QStringLiteral("label")).toString(), QStringLiteral("card"));
}

// A new form breaks three rules at once. The test mends them one by one, in the order in which
// validate() names them: transaction types, invoice types, payment types. An empty result means
// that the form may be sent.
void TestUiTransactions::validationOrder()
{
    Fixture f;
    receipt_search::SearchForm form;
    QCOMPARE(receipt_search::validate(form).value_or(QString()), QStringLiteral("atLeastOneTransType"));
    // Entries built without an earlier body start ticked, which is why this one line settles the
    // rule just named.
    form.transactionTypes = receipt_search::transactionTypeEntries(std::nullopt);
    QCOMPARE(receipt_search::validate(form).value_or(QString()), QStringLiteral("atLeastOneInvoiceType"));
    form.invoiceTypes = receipt_search::invoiceTypeEntries(std::nullopt);
    QCOMPARE(receipt_search::validate(form).value_or(QString()), QStringLiteral("atLeastOnePaymentType"));
    form.paymentTypes = receipt_search::paymentTypeEntries(std::nullopt);
    QVERIFY(!receipt_search::validate(form));

    // In the form: unticking both transaction types shows the toast and keeps the form.
    auto* screen = f.openScreen();
    screen->openSearch();
    NumberSearch* search = nullptr;
    QTRY_VERIFY((search = f.overlay<NumberSearch>()) != nullptr);
    // Attached as soon as the form is found. The lists have to be loaded before they are toggled,
    // so the test waits for the signal first.
    QSignalSpy loaded(search, &NumberSearch::loaded);
    QVERIFY(loaded.wait(15000));
    // List 1 holds the transaction types. Both start ticked, so toggling entries 0 and 1 leaves
    // none.
    search->checkLists()[1]->toggle(0);
    search->checkLists()[1]->toggle(1);
    search->submit();
    QTRY_COMPARE(f.currentToast(), QStringLiteral("atLeastOneTransType"));
    // A refused submit must not close the form, or the user's input would be lost with it.
    QVERIFY(f.overlay<NumberSearch>());
}

void TestUiTransactions::modelUnderTester()
{
    Fixture f;
    TransactionsListModel model;
    // Watches the model's signals and checks them against its rows and indexes on each change. In
    // QtTest mode a broken rule fails this test instead of just being logged.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The second line has no commas: its whole text must serve as the number and its amount must
    // read as empty, without an index running past the fields.
    model.setLines({ QStringLiteral("A-B-1,Advance,Sale,2024-05-01T10:00:00Z,1500.00"), QStringLiteral("broken") });
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0).data(TransactionsListModel::AmountTextRole).toString(), QStringLiteral("1.500,00"));
    QCOMPARE(model.index(0).data(TransactionsListModel::TypesTextRole).toString(), QStringLiteral("Advance Sale"));
    QCOMPARE(model.index(1).data(TransactionsListModel::NumberRole).toString(), QStringLiteral("broken"));
    QCOMPARE(model.index(1).data(TransactionsListModel::AmountTextRole).toString(), QString());
    // Emptying is a change of its own and passes under the tester as well.
    model.setLines({});
    QCOMPARE(model.rowCount(), 0);
}

void TestUiTransactions::listByDateAndOrderToggle()
{
    Fixture f;
    // Both sales are made before the screen opens, so the screen's first load must already contain
    // them.
    const QString first = f.sell(sim_test_data::invoice());
    const QString second = f.sell(sim_test_data::invoice("Proforma"));
    auto* screen = f.openScreen();
    // The demo shop's own receipts of today come first in ascending order, after ours in descending.
    QCOMPARE(rowNumbers(screen->model()).mid(0, 2), (QStringList { second, first }));
    // Kept to find the end of the list once the order is turned round.
    const int count = screen->model()->rowCount();
    // Opening the screen must cost exactly one search. Its body holds just the two dates, while
    // the order travels in the query.
    const auto load = f.requests(QStringLiteral("invoices/search"));
    QCOMPARE(load.size(), 1);
    QCOMPARE(load[0].query, QStringLiteral("order=desc"));
    const Json body = Fixture::bodyOf(load[0]);
    QCOMPARE(body.size(), 2u);
    QVERIFY(body.contains("fromDate") && body.contains("toDate"));
    QVERIFY(screen->list()->view()->isVisible());

    QSignalSpy done(screen, &Transactions::searchFinished);
    QTest::mouseClick(screen->list()->orderButton(), Qt::LeftButton);
    QVERIFY(done.wait(15000));
    // In ascending order the newest receipts stand last, so ours are the last two rows: with 5
    // rows, those from index 3.
    QCOMPARE(rowNumbers(screen->model()).mid(count - 2), (QStringList { first, second }));
    QTest::mouseClick(screen->list()->orderButton(), Qt::LeftButton);
    // The same spy serves again, since wait() asks for a new signal and does not count the earlier
    // ones.
    QVERIFY(done.wait(15000));
    const auto searches = f.requests(QStringLiteral("invoices/search"));
    QCOMPARE(searches.size(), 3);
    QCOMPARE(searches[1].query, QStringLiteral("order=asc"));
    QCOMPARE(searches[2].query, QStringLiteral("order=desc"));
    // Toggling changes the query alone; the body must equal the one of the first load.
    QCOMPARE(Fixture::bodyOf(searches[2]), body);

    // A day with no receipts shows the empty text.
    screen->dateController()->setText(QStringLiteral("01.01.2001"));
    // The screen's own load, started directly, reads the period from the date field set above.
    Fixture::await(screen->getTransactions());
    QCOMPARE(screen->model()->rowCount(), 0);
    QVERIFY(screen->list()->emptyLabel()->isVisible());
}

// The right is taken away while the screen is already open. Refreshing and opening a row must then
// both stay silent, so the right has to be read at the time of the action and not remembered from
// when the screen opened.
void TestUiTransactions::overviewRightCheckedOnEverySearch()
{
    Fixture f;
    auto* screen = f.openScreen();
    f.sim().clearJournal();
    Fixture::loginCashier(false);
    QTest::mouseClick(screen->list()->refreshButton(), Qt::LeftButton);
    Fixture::await(screen->openLine(QStringLiteral("A-B-1,Normal,Sale,t,1")));
    // Proving that nothing was sent takes time: a stray request gets 100 ms to reach the journal
    // before it is checked.
    QTest::qWait(100);
    QVERIFY(f.requests(QStringLiteral("invoices/search")).isEmpty());
    QVERIFY(f.sim().journal().isEmpty());

    // Nobody logged in: no load when the screen opens.
    Fixture::ds().cashier.reset();
    // Pushed directly and not through openScreen(), which waits up to 15 seconds for a finished
    // search, and here none is due.
    auto* other = new Transactions(false);
    f.navigator()->push(other);
    QTest::qWait(100);
    QVERIFY(f.sim().journal().isEmpty());
    QCOMPARE(other->model()->rowCount(), 0);
}

void TestUiTransactions::failedSearchShowsItsError()
{
    Fixture f;
    f.sell(sim_test_data::invoice());
    auto* screen = f.openScreen();
    const int count = screen->model()->rowCount();
    QVERIFY(count > 0);
    // Hits the next search alone, which is the one the refresh button starts.
    f.sim().failNextWithText(QStringLiteral("invoices/search"), 500, QStringLiteral("search broke"));
    QSignalSpy done(screen, &Transactions::searchFinished);
    QTest::mouseClick(screen->list()->refreshButton(), Qt::LeftButton);
    QVERIFY(done.wait(15000));
    // A failed search empties the list, so that rows of an older search are not taken for its
    // result.
    QCOMPARE(screen->model()->rowCount(), 0);
    QTRY_VERIFY(f.overlay<AlertDialog>() != nullptr);

    // Only the latest answer counts: a slow first search does not overwrite a later one.
    f.overlay<AlertDialog>()->okButton()->click();
    // Holds back one answer for 300 ms. The first of the two searches below takes it, the second
    // is answered at once.
    f.sim().delay(QStringLiteral("invoices/search"), 300, 1);
    // Started without waiting, so that the second search can overtake it. It asks for a day
    // without receipts, so its late answer would empty the list if it were accepted.
    startDetached(screen->searchTransaction(Json { { "fromDate", "2001-01-01" }, { "toDate", "2001-01-01" } }), "old");
    // Lets the first request leave before the second one starts; otherwise the delay might fall on
    // the wrong search.
    QTest::qWait(50);
    Fixture::await(screen->searchTransaction(Json::object()));
    const int all = screen->model()->rowCount();
    QVERIFY(all >= count);
    // Longer than the 300 ms delay, so the outdated answer has arrived by the time the rows are
    // counted again.
    QTest::qWait(400);
    QCOMPARE(screen->model()->rowCount(), all);
}

// The period of the last search reads as the date field writes a choice: choosing the same range
// again changes no character, and its preset is the menu's current entry.
void TestUiTransactions::periodReadsAsTheDateFieldWritesIt()
{
    Fixture f;
    // With today fixed at 17 December 2026, the preset thisMonth runs from the 1st to the 17th,
    // exactly the range given to the form below.
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 17), QTime(12, 0)); });
    // A failed check returns from the function at once; the guard puts the clock back even then,
    // so the fixed date does not reach the next test.
    const auto restoreClock = qScopeGuard([] { Clock::setSource({}); });
    auto* search = new NumberSearch(Json { { "fromDate", "2026-12-01" }, { "toDate", "2026-12-17" } }, {});
    f.navigator()->push(search);
    Fixture::await(search->load());
    const QString opened = search->dateController()->text();
    QCOMPARE(opened, QStringLiteral("01.12.2026-17.12.2026"));
    auto* date = search->findChild<DateDropdownItem*>();
    QVERIFY(date);
    date->openMenu();
    // The menu lists its presets in the order of datePresetKeys(), so a key's position there is
    // also the position of its action.
    QAction* current = date->menu()->actions().at(datePresetKeys().indexOf(QStringLiteral("thisMonth")));
    QVERIFY(current->isChecked());
    date->menu()->hide();
    // Choosing the entry that is already current must write the very same text.
    current->trigger();
    QCOMPARE(search->dateController()->text(), opened);
    // A single day reads as its preset writes it.
    QCOMPARE(receipt_search::rangeText(Json { { "fromDate", "2026-12-17" } }), *datePresetRange(QStringLiteral("today"), Clock::today()));
}

void TestUiTransactions::formOpensWithPrefixAndSearches()
{
    Fixture f;
    const QString number = f.sell(sim_test_data::invoice());
    auto* screen = f.openScreen();
    screen->openSearch();
    NumberSearch* search = nullptr;
    QTRY_VERIFY((search = f.overlay<NumberSearch>()) != nullptr);
    QSignalSpy loaded(search, &NumberSearch::loaded);
    QVERIFY(loaded.wait(15000));
    // The first two parts of the number with a closing dash: "AAAA-BBBB-7" gives "AAAA-BBBB-".
    const QString prefix = number.section(QLatin1Char('-'), 0, 1) + QLatin1Char('-');
    QCOMPARE(search->numberController()->text(), prefix);
    QCOMPARE(search->referenceController()->text(), prefix);
    QVERIFY(!search->dateController()->text().isEmpty());
    // The three check lists start with all entries ticked; a form sent unchanged therefore leaves
    // no type out.
    for (int section = 0; section < 3; ++section)
        QVERIFY(receipt_search::checkedValues(search->entries(section)).size() == search->entries(section).size());
    f.sim().clearJournal();
    QSignalSpy done(screen, &Transactions::searchFinished);
    // Return on the closed buyer-code box runs the search, as Return in the form's fields does.
    auto* code = search->findChild<QComboBox*>(QStringLiteral("buyerCode"));
    QVERIFY(code);
    code->setFocus();
    // A key sent before the box has the focus could be handled elsewhere, so the test waits for
    // it.
    QTRY_VERIFY(code->hasFocus());
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(done.wait(15000));
    const auto searches = f.requests(QStringLiteral("invoices/search"));
    // The number field still holds the bare prefix, and that must lead to a search and not to a
    // look-up of a single receipt.
    QCOMPARE(searches.size(), 1);
    const Json body = Fixture::bodyOf(searches[0]);
    // The untouched prefix goes out as null. Sent as it stands, it would look for receipts that
    // refer to a document of that name.
    QVERIFY(body["referentDocumentNumber"].is_null());
    QVERIFY(body["buyerId"].is_null());
    QCOMPARE(body["invoiceTypes"].size(), 5u);
    // The date field is emptied because the list now follows the form's filter, which the screen
    // keeps word for word as it was sent.
    QCOMPARE(screen->dateController()->text(), QString());
    QCOMPARE(screen->filter().value_or(Json()), body);
    QVERIFY(rowNumbers(screen->model()).contains(number));
}

void TestUiTransactions::exactNumberFoundAndNotFound()
{
    Fixture f;
    const QString number = f.sell(sim_test_data::invoice());
    auto* screen = f.openScreen();
    receipt_search::SearchForm form;
    form.invoiceNumber = number;
    // Started without waiting for its end, so that the test can look at the preview while it is
    // open.
    startDetached(screen->onNumberSearch(form), QStringLiteral("exact number"));
    QTRY_VERIFY(f.overlay<TransactionPreview>() != nullptr);
    QCOMPARE(f.overlay<TransactionPreview>()->transaction().invoiceResponse.invoiceNumber.value_or(QString()), number);
    QVERIFY(!f.overlay<TransactionPreview>()->image()->pixmap().isNull());

    // Two more digits make a number that no receipt has. This path opens no preview, so the call
    // can simply be awaited, and the toast names the number asked for.
    form.invoiceNumber = number + QStringLiteral("99");
    Fixture::await(screen->onNumberSearch(form));
    QTRY_COMPARE(f.currentToast(), QStringLiteral("noTransaction(p=%1)").arg(form.invoiceNumber));
}

void TestUiTransactions::hostileNumberStaysOneSegment()
{
    Fixture f;
    auto* screen = f.openScreen();
    f.sim().clearJournal();
    receipt_search::SearchForm form;
    // Holds characters with a meaning of their own in a URL: slashes and dots for the path, "?",
    // "&", "=" and "+" for the query.
    form.invoiceNumber = QStringLiteral("A-B-1/../../device?x=1&y=+2");
    Fixture::await(screen->onNumberSearch(form));
    const auto journal = f.sim().journal();
    QCOMPARE(journal.size(), 1);
    // The simulator's journal shows the path decoded; the query proves that "?", "&" and "+" did
    // not leave the number's segment.
    QCOMPARE(journal[0].path, QStringLiteral("/api/invoices/A-B-1/../../device?x=1&y=+2"));
    // Just the parameters the app adds itself; neither x nor y from the number has joined them.
    QCOMPARE(journal[0].query, QStringLiteral("includeHeaderAndFooter=false&receiptLayout=Slip&imageFormat=Png"));
}

// Walks through receipt types, advance amounts and rights with receipts built by hand, since the
// options are worked out from the receipt and the logged-in cashier without a request.
void TestUiTransactions::optionsPerReceiptAndRight()
{
    Fixture f;
    auto sale = receipt(InvoiceType::Normal, TransactionType::Sale);
    sale.invoiceResponse.verificationUrl = QStringLiteral("https://verify.example/v?x=1");
    // The full list for an ordinary sale with a verification link. Comparing all of it fixes the
    // order of the entries too.
    QCOMPARE(keys(PreviewUtils::getPreviewOptions(sale)),
             (QStringList { "copy=copyTrans", "copyEmail=CopyToMail", "dispatch=Dispatch", "save=save", "refund=Refund",
                            "duplicate=duplicate", "pursLinkLabel=pursLinkLabel" }));
    QCOMPARE(keys(PreviewUtils::getPreviewOptions(receipt(InvoiceType::Copy, TransactionType::Sale))).contains("refund=Refund"), false);
    QCOMPARE(keys(PreviewUtils::getPreviewOptions(receipt(InvoiceType::Normal, TransactionType::Refund))).contains("refund=Refund"), false);
    QVERIFY(keys(PreviewUtils::getPreviewOptions(receipt(InvoiceType::Proforma, TransactionType::Sale)))
                .contains("createAdvance=createAdvance"));
    auto advance = receipt(InvoiceType::Advance, TransactionType::Sale);
    // Paid 100 with 250 remaining: both a further advance and the final invoice are possible. With
    // 0 remaining just the final invoice is left, and without a paid total neither is offered.
    advance.advancePaidTotalAmount = 100;
    advance.advanceRemainingAmount = 250;
    QStringList got = keys(PreviewUtils::getPreviewOptions(advance));
    QVERIFY(got.contains("createAdvance=createNextAdvance") && got.contains("createFinal=createFinal"));
    advance.advanceRemainingAmount = 0;
    got = keys(PreviewUtils::getPreviewOptions(advance));
    QVERIFY(!got.contains("createAdvance=createNextAdvance") && got.contains("createFinal=createFinal"));
    advance.advancePaidTotalAmount.reset();
    got = keys(PreviewUtils::getPreviewOptions(advance));
    // Both keys and both labels begin with "create", so one search in the joined text rules out
    // the two options together.
    QVERIFY(!got.join(',').contains("create"));

    // Without the type rights: no copy, no refund, no advance, no final, no duplicate.
    Fixture::loginCashier(true, { "Sale" });
    got = keys(PreviewUtils::getPreviewOptions(receipt(InvoiceType::Proforma, TransactionType::Sale)));
    QCOMPARE(got, (QStringList { "dispatch=Dispatch", "save=save" }));
    // An action not offered does nothing, even when asked for by key.
    f.sim().clearJournal();
    // The receipt offered a copy under the earlier login; the rights in force now decide. The null
    // widget shows that run() must turn back before it needs a preview.
    Fixture::await(PreviewUtils::run(nullptr, QStringLiteral("copy"), sale, {}));
    QVERIFY(f.sim().journal().isEmpty());
}

void TestUiTransactions::copyEndsInACopyRequest()
{
    Fixture f;
    const QString number = f.sell(sim_test_data::invoice());
    // Read back from the simulator rather than built by hand, so the copy starts from a receipt as
    // the server stores it.
    const TransactionResponse stored = Fixture::await(PosMwUtils::getTransaction(number));
    auto* preview = new TransactionPreview(stored);
    f.navigator()->push(preview);
    bool done = false;
    // Drops the sale's own POST, so that the single body counted below can be no other than the
    // copy's.
    f.sim().clearJournal();
    Fixture::await(PreviewUtils::run(preview, QStringLiteral("copy"), stored, [&done] { done = true; }));
    QVERIFY(done);
    const QList<Json> bodies = f.invoiceBodies();
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(QString::fromStdString(bodies[0]["invoiceRequest"]["invoiceType"].get<std::string>()), QStringLiteral("Copy"));
    // A copy must name the receipt it was made from.
    QCOMPARE(QString::fromStdString(bodies[0]["invoiceRequest"]["referentDocumentNumber"].get<std::string>()), number);
    QCOMPARE(Fixture::ds().invoice.invoiceType, InvoiceType::Normal); // cleared again
}

void TestUiTransactions::emailCopyToasts()
{
    Fixture f;
    const QString number = f.sell(sim_test_data::invoice());
    const TransactionResponse stored = Fixture::await(PosMwUtils::getTransaction(number));
    auto* preview = new TransactionPreview(stored);
    f.navigator()->push(preview);
    int done = 0;
    // The address has a "+", which must arrive unchanged in the request body as well as in the
    // toast.
    Fixture::await(PreviewUtils::emailCopy(preview, stored, QStringLiteral("a+b@shop.rs"), [&done] { ++done; }));
    QCOMPARE(done, 1);
    QTRY_COMPARE(f.currentToast(), QStringLiteral("invoiceAction_CopyEmailSuccess(email=a+b@shop.rs)"));
    // The journal was not cleared, so the sale's POST is in the list as well; the copy is the last
    // one.
    const QList<Json> bodies = f.invoiceBodies();
    QCOMPARE(QString::fromStdString(bodies.last()["invoiceRequest"]["email"].get<std::string>()), QStringLiteral("a+b@shop.rs"));

    auto* again = new TransactionPreview(stored);
    f.navigator()->push(again);
    // Turns null when the preview is deleted, which is how the test sees below that it was closed.
    QPointer<QWidget> againRef(again);
    // Limited to POST, so that reading a receipt is not affected and the print alone is refused.
    f.sim().failNext(QStringLiteral("invoices"), 400, Json { { "message", "no" } }, 1, QStringLiteral("POST"));
    Fixture::await(PreviewUtils::emailCopy(again, stored, QStringLiteral("x@shop.rs"), [&done] { ++done; }));
    // The refusal's own alert comes from the print; close it.
    for (int i = 0; i < 20 && f.overlay<AlertDialog>(); ++i) {
        // One round closes one alert and gives the event loop 20 ms to take it away. The limit of
        // 20 rounds keeps an alert that stays open from hanging the test.
        f.overlay<AlertDialog>()->okButton()->click();
        QTest::qWait(20);
    }
    // The callback runs after a refusal too, so a caller can rely on it to carry on.
    QCOMPARE(done, 2);
    QTRY_COMPARE(f.currentToast(), QStringLiteral("invoiceAction_CopyEmailError(email=x@shop.rs)"));
    QTRY_VERIFY(againRef.isNull());

    // The address field refuses what is not an address.
    EmailDialog dialog([](const QString&) { QFAIL("sent"); });
    dialog.field()->setText(QStringLiteral("no address"));
    dialog.submit();
    // Asks isHidden() and not isVisible(): the dialog itself is never shown, and inside an unshown
    // parent isVisible() is false even for a label that was switched on.
    QVERIFY(!dialog.errorLabel()->isHidden());
}

// Follows the refund in both layouts. In the wide window the receipt stays loaded in the shared
// invoice; in the narrow one it is loaded for as long as the sheet is open.
void TestUiTransactions::refundLoadsTheReceipt()
{
    Fixture f;
    const QString number = f.sell(sim_test_data::invoice());
    const TransactionResponse stored = Fixture::await(PosMwUtils::getTransaction(number));
    auto* preview = new TransactionPreview(stored);
    f.navigator()->push(preview);
    Fixture::await(PreviewUtils::print(preview, stored, QStringLiteral("refund")));
    QCOMPARE(Fixture::ds().invoice.transactionType, TransactionType::Refund);
    QCOMPARE(Fixture::ds().invoice.referentDocumentNumber.value_or(QString()), number);
    // The refund is a new document, so the issue time of the original must not be carried over.
    QVERIFY(!Fixture::ds().invoice.dateAndTimeOfIssue);

    // On a narrow screen the refund opens in a sheet over the preview; closing it clears the
    // refund and closes the preview.
    f.window->resize(450, 800);
    auto* narrow = new TransactionPreview(stored);
    f.navigator()->push(narrow);
    QPointer<QWidget> narrowRef(narrow);
    bool finished = false;
    // The lambda captures nothing on purpose. Its coroutine outlives the lambda object, and
    // parameters are copied into the coroutine's frame while captures would be gone after the
    // first suspension. The flag may go in as a pointer because the test waits for it before
    // leaving.
    startDetached([](QPointer<QWidget> where, TransactionResponse t, bool* done) -> QCoro::Task<void> {
        co_await PreviewUtils::print(where, t, QStringLiteral("refund"));
        *done = true;
    }(narrow, stored, &finished), QStringLiteral("refund"));
    QTRY_VERIFY(f.overlay<ModalSheet>() != nullptr);
    // The call is still waiting here: the refund stays loaded while the sheet is open.
    QCOMPARE(Fixture::ds().invoice.transactionType, TransactionType::Refund);
    // Taking the overlay away is what closes the sheet, and it lets the waiting print() go on.
    f.navigator()->removeOverlay(f.overlay<ModalSheet>());
    QTRY_VERIFY(finished);
    // Back to Sale, so the next invoice does not start as a refund by mistake.
    QCOMPARE(Fixture::ds().invoice.transactionType, TransactionType::Sale);
    QTRY_VERIFY(narrowRef.isNull());
}

// Takes a proforma and then an advance through the next steps. The outcome is read from the shared
// invoice and its flags, where each print() replaces what the one before had loaded.
void TestUiTransactions::advanceAndFinalChain()
{
    Fixture f;
    const QString proforma = f.sell(sim_test_data::invoice("Proforma"));
    TransactionResponse stored = Fixture::await(PosMwUtils::getTransaction(proforma));
    auto* preview = new TransactionPreview(stored);
    f.navigator()->push(preview);
    Fixture::await(PreviewUtils::print(preview, stored, QStringLiteral("createAdvance")));
    QCOMPARE(Fixture::ds().invoice.invoiceType, InvoiceType::Advance);
    QCOMPARE(Fixture::ds().invoice.referentDocumentNumber.value_or(QString()), proforma);
    // The advance takes the goods of the proforma as they are, hence read-only, but starts without
    // a payment, as the amount paid is yet to be entered.
    QVERIFY(Fixture::ds().isReadOnlyInvoice);
    QVERIFY(Fixture::ds().invoice.payment.isEmpty());

    Fixture::await(PreviewUtils::print(preview, stored, QStringLiteral("createFinal")));
    QCOMPARE(Fixture::ds().invoice.invoiceType, InvoiceType::Normal);
    // No advance was paid on the proforma, so this is an ordinary sale that refers to it: not
    // flagged as final, and open to changes.
    QVERIFY(!Fixture::ds().isFinalInvoice);
    QCOMPARE(Fixture::ds().invoice.referentDocumentNumber.value_or(QString()), proforma);
    QVERIFY(!Fixture::ds().isReadOnlyInvoice);

    // An advance of 100 on a bill of 249,99: the final invoice names it as the last advance.
    Json advanceBill = sim_test_data::invoice("Advance");
    // Paying 100 on a larger bill leaves a remaining amount, which is what makes the further
    // advance available below.
    advanceBill["payment"] = Json::array({ Json { { "amount", 100 }, { "paymentType", "Cash" } } });
    const QString advance = f.sell(advanceBill);
    PosMwUtils::TransactionOptions advanced;
    // Asks for the receipt together with its advance totals, on which the options and the next
    // steps depend.
    advanced.advanced = true;
    stored = Fixture::await(PosMwUtils::getTransaction(advance, advanced));
    QVERIFY(stored.advancePaidTotalAmount);
    QVERIFY(keys(PreviewUtils::getPreviewOptions(stored)).contains("createAdvance=createNextAdvance"));
    Fixture::await(PreviewUtils::print(preview, stored, QStringLiteral("createAdvance")));
    QVERIFY(Fixture::ds().advanceRemaining.has_value());
    QCOMPARE((*Fixture::ds().advanceRemaining)["advanceRemainingAmount"].get<double>(), *stored.advanceRemainingAmount);
    // The next advance refers to the one before it, and so the advances form a chain.
    QCOMPARE(Fixture::ds().invoice.referentDocumentNumber.value_or(QString()), advance);

    Fixture::await(PreviewUtils::print(preview, stored, QStringLiteral("createFinal")));
    QVERIFY(Fixture::ds().isFinalInvoice);
    // For a final invoice the last advance has its own field, and the ordinary reference must stay
    // empty.
    QCOMPARE(Fixture::ds().advanceLastInvoiceNumber.value_or(QString()), advance);
    QVERIFY(!Fixture::ds().invoice.referentDocumentNumber);
    // A missing entry gives -1, which no paid total equals, so it fails the comparison instead of
    // passing as 0.
    QCOMPARE(Fixture::ds().advanceAmounts->value(QStringLiteral("advancePaid")).value_or(-1), *stored.advancePaidTotalAmount);
}

void TestUiTransactions::tableBillSurvivesANewInvoice()
{
    Fixture f;
    const QString number = f.sell(sim_test_data::invoice());
    const TransactionResponse stored = Fixture::await(PosMwUtils::getTransaction(number));
    Position table;
    table.id = 42;
    // Sets the state of a cashier who is working on table 42 whose bill is saved, both as the
    // selection and as the saved id.
    Fixture::ds().selectedPosition = table;
    Fixture::ds().savedPositionId = 42;
    auto* preview = new TransactionPreview(stored);
    f.navigator()->push(preview);
    f.sim().clearJournal();
    Fixture::await(PreviewUtils::print(preview, stored, QStringLiteral("duplicate")));
    QTest::qWait(50);
    // The table is let go in the local state alone. The loop below requires that no request went
    // to positions, since one could change the bill stored for that table.
    QVERIFY(!Fixture::ds().selectedPosition);
    for (const auto& entry : f.sim().journal())
        QVERIFY2(!entry.path.contains(QStringLiteral("positions")), qPrintable(entry.path));
}

// Shows the same delivery note twice. The preference for the preview format decides between an
// image in an overlay and a PDF page pushed on the navigator.
void TestUiTransactions::deliveryNoteAsImageAndPdf()
{
    Fixture f;
    const QString number = f.sell(sim_test_data::invoice());
    const TransactionResponse stored = Fixture::await(PosMwUtils::getTransaction(number));
    auto* preview = new TransactionPreview(stored);
    f.navigator()->push(preview);
    Fixture::await(PreviewUtils::showDispatch(preview, stored));
    QTRY_VERIFY(f.navigator()->overlays().size() > 0);
    auto* image = f.window->findChild<QLabel*>(QStringLiteral("dispatchImage"));
    QVERIFY(image && !image->pixmap().isNull());
    // Reads the last request, as the journal keeps growing through this test.
    QVERIFY(f.requests(QStringLiteral("invoices/") + number + QStringLiteral("/delivery-note")).last().query.contains(
        QStringLiteral("imageFormat=Png")));

    f.prefs().set(pref::imageFormatPreview, QStringLiteral("Pdf"));
    Fixture::await(PreviewUtils::showDispatch(preview, stored));
    // The PDF is a page of its own, so it is looked for as the current page and not among the
    // overlays.
    auto* page = qobject_cast<PdfViewPage*>(f.navigator()->currentPage());
    QVERIFY(page);
    QCOMPARE(page->objectName(), number + QStringLiteral("-dispatch"));
    // PDF files begin with these four characters, which shows that the document itself arrived and
    // not an error text.
    QVERIFY(page->file().startsWith("%PDF"));
    // The e-mail of the delivery note is percent-encoded in its query.
    Fixture::await(PreviewUtils::emailDispatch(page, number, QStringLiteral("a+b&c@shop.rs")));
    // "+", "&" and "@" become %2B, %26 and %40. A bare "&" would end the parameter after the "b",
    // and a bare "+" is commonly read as a space.
    QVERIFY(f.requests(QStringLiteral("invoices/") + number + QStringLiteral("/delivery-note")).last().query.contains(
        QStringLiteral("email=a%2Bb%26c%40shop.rs")));
}

void TestUiTransactions::verificationLinkOnlyWeb()
{
    Fixture f;
    QList<QUrl> opened;
    // Stands in for the system's launcher: it notes the address and reports success, so no browser
    // opens during the test.
    setUrlLauncher([&opened](QUrl url) -> QCoro::Task<bool> {
        opened.append(url);
        co_return true;
    });
    auto t = receipt(InvoiceType::Normal, TransactionType::Sale);
    // This link and the next use the schemes file and javascript, and neither may reach the
    // launcher; the https link after them must.
    t.invoiceResponse.verificationUrl = QStringLiteral("file:///etc/passwd");
    Fixture::await(PreviewUtils::openPurs(t));
    t.invoiceResponse.verificationUrl = QStringLiteral("javascript:alert(1)");
    Fixture::await(PreviewUtils::openPurs(t));
    t.invoiceResponse.verificationUrl = QStringLiteral("https://suf.example/v/?vl=A1%2B");
    Fixture::await(PreviewUtils::openPurs(t));
    // The launcher refers to the local list, so it has to go before the function ends. No check
    // stands before this line, so a failed one cannot skip it.
    resetUrlLauncher();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].host(), QStringLiteral("suf.example"));
}

void TestUiTransactions::tabsByRightsAndBadge()
{
    Fixture f;
    // The push connection is shared by the whole process; a reset here and at the end keeps its
    // state out of other tests.
    WsUtils::resetForTests();
    // Without e-invoicing configured: the receipt list alone.
    auto* plain = f.openScreen();
    QVERIFY(!plain->tabs());
    // The tabs need both the configured key and the cashier's right, so both are set before a new
    // screen is opened.
    Fixture::ds().deviceSettings = Json { { "eFakturaApiKey", "key" } };
    Fixture::ds().cashier->accessRights["transactions"]["eInvoiceOverview"] = true;
    auto* screen = f.openScreen();
    QVERIFY(screen->tabs());
    QCOMPARE(screen->tabs()->count(), 3);
    QCOMPARE(screen->tabs()->tabText(0), QStringLiteral("trTabFiscalInvoices"));
    auto* badge = screen->tabs()->findChild<CountBadge*>(QStringLiteral("unreadBadge"));
    // Without a known count the badge is hidden, rather than showing a 0.
    QVERIFY(badge && badge->isHidden());
    WsUtils::instance().connect();
    // A frame pushed before the connection stands would have no receiver.
    QTRY_VERIFY(WsUtils::instance().isConnected());
    f.sim().pushFrame(QStringLiteral("EFakturaUpdate"), Json { { "purchaseInvoicesUnreadCount", 3 } });
    QTRY_COMPARE(badge->text(), QStringLiteral("3"));
    QVERIFY(!badge->isHidden());
    // A tab change forgets the receipt filter; the incoming list then hands back the body of its
    // own load by date.
    QVERIFY(screen->filter());
    // The key "order" tells the two filters apart: the receipt search keeps it in the query, the
    // incoming list has it in the body.
    QVERIFY(!screen->filter()->contains("order"));
    screen->tabs()->setCurrentIndex(1);
    // Checked right after the change, before the new list's load has come back: the filter may be
    // empty or already new, but the old receipt filter must be gone.
    QVERIFY(!screen->filter() || !screen->filter()->contains("type"));
    QTRY_VERIFY(screen->filter() && screen->filter()->contains("order"));

    // With e-invoices but without the receipt overview: the two e-invoice tabs only, no load.
    Fixture::ds().cashier->accessRights["transactions"]["invoiceOverview"] = false;
    f.sim().clearJournal();
    // Pushed directly, because without the receipt overview no receipt search runs that
    // openScreen() could wait for.
    auto* eOnly = new Transactions(false);
    f.navigator()->push(eOnly);
    QCOMPARE(eOnly->tabs()->count(), 2);
    QCOMPARE(eOnly->tabs()->tabText(0), QStringLiteral("trTabEInvoiceIn"));
    QTest::qWait(50);
    QVERIFY(f.requests(QStringLiteral("invoices/search")).isEmpty());
    WsUtils::resetForTests();
}

void TestUiTransactions::keyboardOpensAndCloses()
{
    Fixture f;
    const QString number = f.sell(sim_test_data::invoice());
    auto* screen = f.openScreen();
    QListView* view = screen->list()->view();
    view->setFocus();
    // The keyboard on a row it reached without moving along the rows (as Tab leaves it): Return
    // opens the receipt and marks its row as a tap does.
    view->selectionModel()->setCurrentIndex(screen->model()->index(0), QItemSelectionModel::NoUpdate);
    // Makes sure of the starting point: the row is current but not selected, so the selection
    // found after Return was made by Return.
    QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList { screen->model()->index(0) });
    QTRY_VERIFY(f.overlay<TransactionPreview>() != nullptr);
    QCOMPARE(f.overlay<TransactionPreview>()->transaction().invoiceResponse.invoiceNumber.value_or(QString()), number);
    // The key goes to the preview itself, so it is the preview that has to react to Escape.
    QTest::keyClick(f.overlay<TransactionPreview>(), Qt::Key_Escape);
    QTRY_VERIFY(f.overlay<TransactionPreview>() == nullptr);

    // The search form: F3 opens it, Escape closes it.
    screen->activateWindow();
    screen->searchButton()->click();
    NumberSearch* search = nullptr;
    QTRY_VERIFY((search = f.overlay<NumberSearch>()) != nullptr);
    QTest::keyClick(search, Qt::Key_Escape);
    QTRY_VERIFY(f.overlay<NumberSearch>() == nullptr);
}

// Both ways of closing must have the same effect, so one test body runs for the two of them.
void TestUiTransactions::panePreviewCloseRerunsTheSearch_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("the pane's close button") << false;
    QTest::newRow("Escape") << true;
}

void TestUiTransactions::panePreviewCloseRerunsTheSearch()
{
    // On the wide layout the preview is a page of the pane: the list's last search runs again when
    // that page closes (so that a copy made from it shows), not while it is open.
    QFETCH(bool, byEscape);
    Fixture f;
    const QString number = f.sell(sim_test_data::invoice());
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    // Set before the screen opens, so that the receipt is placed in the pane from the start.
    route.setIsLarge(true);
    route.setSelectedMenu(1);
    auto* screen = f.openScreen();
    const auto load = f.requests(QStringLiteral("invoices/search"));
    QCOMPARE(load.size(), 1);
    // A line made by hand in the list's format; its number alone comes from the sale, the other
    // fields are fillers.
    Fixture::await(screen->openLine(number + QStringLiteral(",Normal,Sale,t,1")));
    QVERIFY(route.current());
    auto* preview = qobject_cast<TransactionPreview*>(route.current()->page.data());
    QVERIFY(preview);
    // Gives a search started too early time to show up; the count must still be 1 while the
    // preview is open.
    QTest::qWait(100);
    QCOMPARE(f.requests(QStringLiteral("invoices/search")).size(), 1);

    if (byEscape) {
        // The page is given a parent, shown and focused by hand so that the key press reaches it.
        // show() is needed because setParent() hides a widget.
        preview->setParent(screen);
        preview->show();
        preview->setFocus();
        QTest::keyClick(preview, Qt::Key_Escape);
    } else {
        // The route hands out a new button that belongs to the caller. Holding it here deletes it
        // after the click, and deleting a child also takes it off its parent.
        std::unique_ptr<QToolButton> close(route.backButton(screen));
        close->click();
    }
    // Whichever way was used, the page must be gone from the route and not just hidden.
    QVERIFY(route.history().isEmpty());
    QTRY_COMPARE(f.requests(QStringLiteral("invoices/search")).size(), 2);
    // The repeated search sends the body of the first one, so the user keeps the same list.
    QCOMPARE(Fixture::bodyOf(f.requests(QStringLiteral("invoices/search")).last()), Fixture::bodyOf(load[0]));
}

// Saves pictures of list, form and preview at three widths for a person to look at. What the test
// checks itself is that the pictures can be written and that the button texts fit.
void TestUiTransactions::screenshots()
{
    Fixture f;
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/transactions");
    QDir().mkpath(dir);
    const QString number = f.sell(sim_test_data::invoice("Proforma"));
    f.sell(sim_test_data::invoice());
    for (const int width : { 450, 900, 1400 }) {
        f.window->resize(width, 900);
        auto* screen = f.openScreen();
        QTest::qWait(50);
        QVERIFY(f.window->grab().save(dir + QStringLiteral("/transactions_%1.png").arg(width)));
        screen->openSearch();
        NumberSearch* search = nullptr;
        QTRY_VERIFY((search = f.overlay<NumberSearch>()) != nullptr);
        QSignalSpy loaded(search, &NumberSearch::loaded);
        QVERIFY(loaded.wait(15000));
        QTest::qWait(50);
        QVERIFY(f.window->grab().save(dir + QStringLiteral("/number_search_%1.png").arg(width)));
        // The translated text has to fit the button: its width in the button's own font may not
        // exceed the button's width.
        for (QPushButton* button : { search->buttons()->okButton(), search->buttons()->cancelButton() })
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width(), qPrintable(button->text()));
        // Closes the form through its own signal, the way it asks to be closed itself.
        Q_EMIT search->closeRequested();
        QTRY_VERIFY(f.overlay<NumberSearch>() == nullptr);
        receipt_search::SearchForm form;
        form.invoiceNumber = number;
        startDetached(screen->onNumberSearch(form), QStringLiteral("exact number"));
        QTRY_VERIFY(f.overlay<TransactionPreview>() != nullptr);
        QTest::qWait(50);
        QVERIFY(f.window->grab().save(dir + QStringLiteral("/preview_%1.png").arg(width)));
        PreviewUtils::closePreview(f.overlay<TransactionPreview>(), true);
        QTRY_VERIFY(f.overlay<TransactionPreview>() == nullptr);
        // Takes the screen away again, so that the next width starts with a newly built one and
        // the old one is not left beneath it.
        f.navigator()->pop();
        QTest::qWait(50);
    }
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUiTransactions)
#include "test_ui_transactions.moc"
