// The e-invoice tabs of the transactions screen against the in-process simulator: the lists and
// their search, the row actions (status changes with their comment form, the refused change),
// the import into stock, mark-all-read and the unread badge.

#include "localization/app_theme.h"
#include "localization/localization.h"
#include "localization/theme_applier.h"
#include "routes_einvoices.h"
#include "screens/transactions/e_invoices/e_invoice_actions.h"
#include "screens/transactions/e_invoices/e_invoice_comment.h"
#include "screens/transactions/e_invoices/e_invoice_filter.h"
#include "screens/transactions/e_invoices/e_invoice_import.h"
#include "screens/transactions/e_invoices/e_invoice_search.h"
#include "screens/transactions/e_invoices/e_invoices_model.h"
#include "screens/transactions/e_invoices/e_transaction_item.h"
#include "screens/transactions/e_invoices/e_transaction_item_delegate.h"
#include "screens/transactions/e_invoices/e_transactions.h"
#include "screens/transactions/e_invoices/import_results_model.h"
#include "screens/transactions/transactions_screen.h"
#include "sim_server.h"
#include "support/state_sim_fixture.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "utils/toast_presenter.h"
#include "utils/ws_utils.h"
#include "widgets/alert_dialog.h"
#include "widgets/checkbox_list.h"
#include "widgets/count_badge.h"
#include "widgets/email_dialog.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/toast_bar.h"
#include "widgets/viewers/page_closer.h"
#include "widgets/viewers/pdf_view_page.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using mwsim::Json;

// The setting for the tests that need a window or the simulator. Such a test builds one on its
// stack, so its members and the process-wide singletons start fresh each time. The helpers open
// the screen, find overlays by type or name, and put e-invoices on the simulator. They return
// null, -1 or an empty text when nothing is found, so a test can poll them or check the result
// itself.
class EInvoicesFixture : public StateSimFixture {
public:
    // The order matters: the middleware address, device settings, theme and cashier are all in
    // place before MainWindow is made, so nothing the window builds can see the state of an
    // earlier test.
    EInvoicesFixture()
    {
        // Pixel positions count in these tests, from click offsets to row geometry, so the scale
        // is pinned rather than taken from whatever ran before.
        Scale::setFactor(1.0);
        // WsUtils is one instance for the whole process. It is reset here and again in the
        // destructor, so a connection or unread count from one test cannot show up as a badge in
        // the next.
        WsUtils::resetForTests();
        ds().setMiddleware(StateMiddleware::fromMiddleware());
        ds().mwApiUrl = sim().baseUrl();
        ds().deviceSettings = Json { { "eFakturaApiKey", "key" } };
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        AdaptiveLayoutRoute::instance().reset();
        Cashier cashier;
        cashier.id = 3;
        cashier.name = QStringLiteral("Ana");
        cashier.isAdmin = false;
        cashier.accessRights = Json::object();
        // The cashier is no administrator and carries just these two rights.
        // salesListAndFilteredSearch expects three tabs for exactly this cashier, so a change here
        // has to be matched there.
        cashier.accessRights["transactions"] = Json { { "invoiceOverview", true }, { "eInvoiceOverview", true } };
        ds().cashier = cashier;
        window = std::make_unique<MainWindow>();
        window->resize(900, 800);
        window->show();
        // A warning, not QVERIFY: that macro merely returns from the function it stands in, so
        // inside a constructor it would not end the test.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the test window was not exposed");
    }
    ~EInvoicesFixture()
    {
        // The window goes first, while the singletons its widgets may still refer to are
        // untouched. Resetting those first would let live widgets react to the reset.
        window.reset();
        AdaptiveLayoutRoute::instance().reset();
        WsUtils::resetForTests();
        // Runs the event loop a little longer, so deferred deletions and detached tasks can finish
        // while the base fixture, destroyed after this body, still exists.
        QTest::qWait(50);
    }

    Navigator* navigator() { return window->navigator(); }

    Transactions* openScreen()
    {
        auto* screen = new Transactions(false);
        navigator()->push(screen);
        return screen;
    }

    // The screen on the e-invoice tab of `type`, its first load done.
    ETransactions* openTab(Transactions* screen, const QString& type)
    {
        // Any type other than "sales" gives the incoming list, so a misspelt type does not fail
        // here but opens the wrong tab.
        ETransactions* list = type == QLatin1String("sales") ? screen->outgoingList() : screen->incomingList();
        // The spy exists before the tab changes, so a load that ends inside setCurrentWidget is
        // counted too. The check for an empty spy comes before wait(), because wait() looks for a
        // further signal and would otherwise sit out its 15 seconds. Use this for the first visit
        // to a tab: a list that is shown again sends no new load, and the call would time out with
        // the warning.
        QSignalSpy loaded(list, &ETransactions::loaded);
        screen->tabs()->setCurrentWidget(list);
        if (loaded.isEmpty() && !loaded.wait(15000))
            qWarning("the e-invoice list did not load");
        return list;
    }

    // Looks at the overlays in the navigator's order and returns the first match, either the
    // overlay itself or the content of a ModalSheet. A form is therefore found whether or not it
    // is wrapped in a sheet. The null result lets QTRY_VERIFY poll until the overlay opens, or
    // until it has gone.
    template <class T>
    T* overlay()
    {
        for (QWidget* w : navigator()->overlays()) {
            if (auto* hit = qobject_cast<T*>(w))
                return hit;
            if (auto* sheet = qobject_cast<ModalSheet*>(w))
                if (auto* hit = qobject_cast<T*>(sheet->content()))
                    return hit;
        }
        return nullptr;
    }

    // Several questions share the YesNoDialog type, so the object name decides which one is meant.
    // Contents of sheets are not searched, unlike in overlay().
    YesNoDialog* question(const QString& name)
    {
        for (QWidget* w : navigator()->overlays())
            if (auto* dialog = qobject_cast<YesNoDialog*>(w); dialog && dialog->objectName() == name)
                return dialog;
        return nullptr;
    }

    // Reads the bar shown at this moment, not a history of messages. No presenter, no bar and an
    // empty message all give an empty string, so expected texts are polled with QTRY_COMPARE.
    QString currentToast()
    {
        ToastPresenter* presenter = ToastPresenter::find(navigator());
        return presenter && presenter->currentBar() ? presenter->currentBar()->message() : QString();
    }

    // Stores an e-invoice on the simulator as the e-invoice system would relay it; its id.
    qint64 storeEInvoice(const QString& kind, Json invoice)
    {
        // Calls the simulator's own route code in this process and takes the id from its answer;
        // the zero in eInvoice() is only a placeholder. Tests that need the unread count on the
        // client follow this with pushStatus.
        return mwsim::EInvoiceRoutes::storeEInvoice(sim().server().context(), kind, std::move(invoice))["invoiceId"].get<qint64>();
    }

    // A line with a unit price of 100 and 20 percent tax, so the total is 120 for each unit: a
    // quantity of 10 gives 1200. An empty name is allowed and is how the import tests produce a
    // row that fails.
    static Json eItem(const char* name, double quantity)
    {
        return Json { { "name", name }, { "taxCategory", "S" }, { "taxPercent", 20 }, { "totalAmount", quantity * 120 },
                      { "unitCode", "H87" }, { "unitPrice", 100 }, { "quantity", quantity }, { "taxExemptionReasonCode", nullptr },
                      { "discount", 0 }, { "discountAmount", 0 }, { "externalId", nullptr } };
    }

    // Issued today, because a list without a search asks for today only and would not show another
    // date. The total is the sum of the lines: quantities 2, 6 and 12 give 240 + 720 + 1440 =
    // 2400. Texts must be UTF-8, as the JSON library rejects other bytes when it writes them out.
    static Json eInvoice(const char* number, const char* status, const Json& items, const char* supplierName = "Млекара Бачка")
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        double total = 0;
        for (const Json& line : items)
            total += line["totalAmount"].get<double>();
        return Json { { "supplier", Json { { "name", supplierName }, { "taxId", "101234567" }, { "registrationId", "08123456" } } },
                      { "customer", Json { { "name", "Маркет Липа" }, { "taxId", "108123456" }, { "registrationId", "21345678" } } },
                      { "invoiceNumber", number }, { "type", "Invoice" }, { "invoiceId", 0 },
                      { "issueDate", today.toStdString() }, { "totalAmount", total }, { "items", items }, { "status", status },
                      { "comment", nullptr }, { "cancelComment", nullptr }, { "stornoComment", nullptr },
                      { "lastModifiedUtc", "2026-01-05T10:00:00Z" }, { "isRead", false }, { "attachments", Json::array() },
                      { "imported", false } };
    }

    // A row number holds only until the next load or order flip, so callers ask again after each
    // one instead of keeping it. An id that is not in the list gives -1.
    int rowOf(ETransactions* list, qint64 id)
    {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row).data(EInvoicesModel::InvoiceIdRole).toLongLong() == id)
                return row;
        return -1;
    }

    // Taps the row of `id` and waits for its PDF page.
    PdfViewPage* openInvoice(ETransactions* list, qint64 id)
    {
        const int row = rowOf(list, id);
        if (row < 0)
            return nullptr;
        const QRect rect = list->view()->visualRect(list->model()->index(row));
        // A point near the row's top left corner stands for a tap on the row itself. The refresh
        // and comment buttons have areas of their own, which tests hit through
        // ETransactionItemDelegate::geometry.
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, rect.topLeft() + QPoint(20, 10));
        (void)QTest::qWaitFor([this] { return qobject_cast<PdfViewPage*>(navigator()->currentPage()) != nullptr; }, 15000);
        return qobject_cast<PdfViewPage*>(navigator()->currentPage());
    }

    std::unique_ptr<MainWindow> window;
};

// Keeps the order of the rows, so comparing the result checks the sorting as well as which
// e-invoices are shown.
QStringList numbers(const EInvoicesModel* model)
{
    QStringList out;
    for (const EInvoice& invoice : model->invoices())
        out << invoice.invoiceNumber;
    return out;
}

// Reduces each menu entry to its first key, the action's value such as "accept". The order is kept
// because other tests trigger menu entries by position.
QStringList menuValues(const ViewerMenuItems& items)
{
    QStringList out;
    for (const auto& entry : items)
        out << entry.firstKey();
    return out;
}

// The name a screen reader announces for tab `index` of `bar`.
QString spokenTab(QTabBar* bar, int index)
{
    // Either interface can be null, when accessibility has no face for the bar or no child at the
    // index. The marker text then makes the comparison fail with a readable value instead of a
    // crash.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
    QAccessibleInterface* tab = face ? face->child(index) : nullptr;
    return tab ? tab->text(QAccessible::Name) : QStringLiteral("<no tab>");
}

// Sets the status and the imported flag and leaves everything else at its default, including the
// id. An omitted flag stays empty, which is not the same as false.
EInvoice invoiceWith(const char* status, std::optional<bool> imported = std::nullopt)
{
    EInvoice invoice;
    invoice.status = QString::fromLatin1(status);
    invoice.imported = imported;
    return invoice;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each one the rows of its
// _data slot, if it has one. A failed QCOMPARE or QVERIFY returns from the slot, and the fixture
// on its stack then cleans up, so the tests do not depend on each other.
class TestUiEInvoices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchBodies();
    void menusAndColours_data();
    void menusAndColours();
    void modelsUnderTester();
    void salesListAndFilteredSearch();
    void searchFormChecksAndReopens();
    void onlyTheLatestAnswerIsShown();
    void rejectWithCommentAndRefusedChange();
    void statusChangeKeepsTheRowAndItsFill_data();
    void statusChangeKeepsTheRowAndItsFill();
    void stornoFromTheSalesList();
    void pageEmailAttachmentAndRefresh();
    void importCardsAndOneImport();
    void importErrorsAndAllFailedRows();
    void importFromTheMenuReloadsTheRow();
    void markAllReadAndBadge();
    void badgeFitsItsNumber();
    void textsOfTheEInvoiceSystemStayPlain();
    void screenshots();
};

void TestUiEInvoices::searchBodies()
{
    // Without filter: the date text, today when empty.
    QCOMPARE(e_invoice_filter::dateBody(QStringLiteral("01.03.2026 - 31.03.2026"), QStringLiteral("desc")),
             Json({ { "fromDate", "2026-03-01" }, { "toDate", "2026-03-31" }, { "order", "desc" } }));
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    QCOMPARE(e_invoice_filter::dateBody(QString(), QStringLiteral("asc")),
             Json({ { "fromDate", today }, { "toDate", today }, { "order", "asc" } }));

    // The form's values as a sales filter: amounts read, empty party fields null, ticked statuses.
    e_invoice_filter::FormValues form;
    form.type = QStringLiteral("sales");
    // Amounts are typed in the local form, a dot between thousands and a comma before the
    // decimals: "1.234,50" has to reach the body as the number 1234.5.
    form.amountFrom = QStringLiteral("1.234,50");
    // The blanks on both sides must be gone from the value, or the search would ask for a tax
    // number that nobody has.
    form.taxId = QStringLiteral(" 101234567 ");
    form.statuses = e_invoice_filter::statusEntries(QStringLiteral("sales"), std::nullopt);
    QCOMPARE(form.statuses.size(), 14);
    // Without an earlier filter every status starts ticked. The loop starts at 1, so entry 0 keeps
    // its tick, and then only entry 2 is ticked again. That leaves New and Sent, which the body
    // lists in the order of the form.
    for (int i = 1; i < form.statuses.size(); ++i)
        form.statuses[i]->insert(QStringLiteral("isChecked"), i == 2);
    const Json values = e_invoice_filter::toMap(form);
    QCOMPARE(values["taxId"], Json("101234567"));
    // The form's values and the request body have different shapes: the values hold texts and
    // status entries with their ticks, the body holds numbers, nulls for empty fields and just the
    // names of the ticked statuses.
    const Json body = e_invoice_filter::filterBody(QStringLiteral("sales"), values, QStringLiteral("desc"));
    QCOMPARE(body, Json({ { "amountFrom", 1234.5 }, { "amountTo", nullptr }, { "order", "desc" }, { "statuses", { "New", "Sent" } },
                          { "fromDate", today }, { "toDate", today }, { "customerName", nullptr },
                          { "customerRegistrationId", nullptr }, { "customerTaxId", "101234567" } }));

    // The merged filter gives the same body again (an order flip), and the form reads it back.
    const Json merged = e_invoice_filter::merge(values, body);
    // The merged map carries amounts and statuses in the shape of the body, so filterBody has to
    // accept both shapes. If it could read only the form's texts, flipping the order after a
    // search would lose the amount or the statuses.
    QCOMPARE(e_invoice_filter::filterBody(QStringLiteral("sales"), merged, QStringLiteral("desc")), body);
    QCOMPARE(e_invoice_filter::amountText(merged, "amountFrom"), QStringLiteral("1.234,50"));
    // The key is passed without its party prefix: "TaxId" finds the value that the sales body
    // stores under customerTaxId.
    QCOMPARE(e_invoice_filter::partyText(merged, "TaxId"), QStringLiteral("101234567"));
    // The type travels in the form's values, not in the body. It survives the merge, and it is
    // what ties a filter to one of the two lists.
    QVERIFY(e_invoice_filter::fitsType(merged, QStringLiteral("sales")));
    QVERIFY(!e_invoice_filter::fitsType(merged, QStringLiteral("purchase")));
    // A date-based load hands back a map without "type", which the next load drops.
    QVERIFY(!e_invoice_filter::fitsType(e_invoice_filter::merge(std::nullopt, e_invoice_filter::dateBody({}, "desc")),
                                        QStringLiteral("sales")));
    // New and Sent, the two names in the merged filter, must be the only ticks among the 14
    // entries when the form is built from it.
    int ticked = 0;
    for (const CheckboxEntry& entry : e_invoice_filter::statusEntries(QStringLiteral("sales"), merged))
        ticked += entry->value(QStringLiteral("isChecked")).toBool() ? 1 : 0;
    QCOMPARE(ticked, 2);
    QCOMPARE(e_invoice_filter::statusEntries(QStringLiteral("purchase"), std::nullopt).size(), 11);
}

// The menu column is compared with its order, since tests and pages address entries by position:
// accept is 0 and reject is 1 for a received e-invoice. The rows also cover the fallback, where a
// status the list does not know gets the e-mail and print entries and the grey colour.
void TestUiEInvoices::menusAndColours_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QColor>("colour");
    const QColor grey(0x9E, 0x9E, 0x9E);
    // This row and the next differ only in the imported flag, and "import" is the only entry that
    // depends on it here.
    QTest::newRow("received, not imported") << "purchase" << "Received" << false
                                            << QStringList { "accept", "reject", "printSystem", "email", "import" } << QColor(0x21, 0x96, 0xF3);
    QTest::newRow("received, imported") << "purchase" << "Received" << true
                                        << QStringList { "accept", "reject", "printSystem", "email" } << QColor(0x21, 0x96, 0xF3);
    QTest::newRow("rejected purchase") << "purchase" << "Rejected" << true << QStringList { "accept", "email" }
                                       << QColor(0xFF, 0x52, 0x52);
    QTest::newRow("approved purchase") << "purchase" << "Approved" << true << QStringList { "email", "printSystem" }
                                       << QColor(0x4C, 0xAF, 0x50);
    QTest::newRow("sent sale") << "sales" << "Sent" << false << QStringList { "storno", "printSystem", "email" }
                               << QColor(0x21, 0x96, 0xF3);
    QTest::newRow("storno sale") << "sales" << "Storno" << false << QStringList { "email", "printSystem" } << grey;
    QTest::newRow("cancelled sale") << "sales" << "Cancelled" << false << QStringList { "email", "printSystem" } << grey;
    // Statuses belong to one direction. "Seen" is looked up among the sales statuses here, is not
    // found, and so falls back to grey and the two general entries.
    QTest::newRow("status of the other list") << "sales" << "Seen" << false << QStringList { "email", "printSystem" } << grey;
    QTest::newRow("unknown status") << "purchase" << "Odd" << true << QStringList { "email", "printSystem" } << grey;
}

void TestUiEInvoices::menusAndColours()
{
    QFETCH(QString, type);
    QFETCH(QString, status);
    QFETCH(bool, imported);
    QFETCH(QStringList, menu);
    QFETCH(QColor, colour);
    // The temporary byte array from toLatin1() lives until the end of this statement, and
    // invoiceWith has made its own QString from it by then.
    const EInvoice invoice = invoiceWith(status.toLatin1().constData(), imported);
    QCOMPARE(menuValues(EInvoiceActions::getMenuItems(type, invoice)), menu);
    QCOMPARE(e_invoice_filter::statusColor(type, invoice.status), colour);
}

void TestUiEInvoices::modelsUnderTester()
{
    EInvoicesModel model(QStringLiteral("purchase"));
    // The tester listens to the model's signals and checks its consistency after each change
    // below. In this mode a broken rule becomes a test failure instead of a log line.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    EInvoice unread = invoiceWith("Storno");
    unread.invoiceId = 7;
    unread.isRead = false;
    unread.stornoComment = QStringLiteral("Погрешна цена");
    EInvoice read = invoiceWith("Storno");
    read.invoiceId = 8;
    read.isRead = true;
    // An empty string and no value at all are different here: this e-invoice has a comment, but
    // one with no text.
    read.stornoComment = QString();
    model.setInvoices({ unread, read });
    QVERIFY(model.index(0).data(EInvoicesModel::UnreadRole).toBool());
    QVERIFY(!model.index(1).data(EInvoicesModel::UnreadRole).toBool());
    QVERIFY(model.index(0).data(EInvoicesModel::HasCommentRole).toBool());
    // A storno with an empty comment offers no comment button.
    QVERIFY(!model.index(1).data(EInvoicesModel::HasCommentRole).toBool());
    // A row reload lands in the row of its e-invoice in whatever load shows it by then, unless a
    // request sent after it has filled that row; a load sent before it leaves that row as it is.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Tickets record the order in which requests were sent, whatever order the answers come in.
    // loadSent is taken first and is therefore older than reloadSent, and the steps below let the
    // answers arrive in the opposite order.
    const quint64 loadSent = model.takeTicket();
    const quint64 reloadSent = model.takeTicket();
    model.setInvoices({ read, unread }, loadSent); // another order
    EInvoice approved = read;
    approved.status = QStringLiteral("Approved");
    // After the reordering, e-invoice 8 stands in row 0, and the reload finds it by its id. It is
    // newer than the load that filled the list, so it is accepted and reported with one
    // dataChanged.
    QVERIFY(model.replace(approved, reloadSent));
    QCOMPARE(changed.size(), 1);
    QVERIFY(model.index(0).data(EInvoicesModel::AmountStatusRole).toString().endsWith(QStringLiteral("Approved")));
    // This answer belongs to the older ticket, while the row already holds the newer one.
    // Accepting it would turn Approved back into Storno.
    QVERIFY(!model.replace(read, loadSent));
    EInvoice elsewhere = read;
    elsewhere.invoiceId = 9;
    // Even the newest ticket does not help an e-invoice the list does not show: nothing is added
    // and the call reports false.
    QVERIFY(!model.replace(elsewhere, model.takeTicket()));
    // The late load may change which rows there are and their order, but not the content of a row
    // that a later request has filled. Row 1 arrives as Storno and stays Approved, while row 0 is
    // taken from the load.
    model.setInvoices({ unread, read }, loadSent);
    QVERIFY(model.index(1).data(EInvoicesModel::AmountStatusRole).toString().endsWith(QStringLiteral("Approved")));
    QVERIFY(model.index(0).data(EInvoicesModel::UnreadRole).toBool());
    // Without a ticket the rows count as newer than everything before them. The Storno is taken
    // over this time, and the reload that was accepted earlier is now refused.
    model.setInvoices({ read });
    QVERIFY(model.index(0).data(EInvoicesModel::AmountStatusRole).toString().endsWith(QStringLiteral("Storno")));
    QVERIFY(!model.replace(approved, reloadSent));
    // Still the single signal from the accepted reload: refused answers emit nothing, and
    // setInvoices does not announce itself through dataChanged.
    QCOMPARE(changed.size(), 1);

    ImportResultsModel results;
    QAbstractItemModelTester resultsTester(&results, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A failed row shows the error text it came with as its outcome, and a list holding nothing
    // but failed rows has nothing to import.
    ImportResult failed;
    failed.status = QStringLiteral("ERROR");
    failed.error = QStringLiteral("Ставка нема назив");
    results.setRows({ failed });
    QVERIFY(!results.hasImportableRow());
    QCOMPARE(results.index(0).data(ImportResultsModel::OutcomeTextRole).toString(), QStringLiteral("Ставка нема назив"));
}

void TestUiEInvoices::salesListAndFilteredSearch()
{
    EInvoicesFixture f;
    Transactions* screen = f.openScreen();
    QCOMPARE(screen->tabs()->count(), 3);
    ETransactions* list = f.openTab(screen, QStringLiteral("sales"));
    // Today's outgoing e-invoices, newest first.
    QCOMPARE(numbers(list->model()), QStringList { QStringLiteral("ЕФ-2024-004") });
    const auto first = f.requests(QStringLiteral("efaktura/sales-invoice/search"));
    QCOMPARE(first.size(), 1);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(StateSimFixture::bodyOf(first[0]),
             Json({ { "fromDate", today.toStdString() }, { "toDate", today.toStdString() }, { "order", "desc" } }));
    // A load by date leaves no "type" in the shared filter. That absence is how the screen tells
    // it apart from a search made in the form.
    QVERIFY(!screen->filter()->contains("type"));

    // The search of the outgoing tab: 14 statuses, all ticked, empty fields.
    screen->openSearch();
    EInvoiceSearch* form = nullptr;
    // The form opens through the event loop, so the pointer is assigned inside the polled
    // condition. The same pattern serves for the other dialogs and forms in these tests.
    QTRY_VERIFY((form = f.overlay<EInvoiceSearch>()) != nullptr);
    QCOMPARE(form->type(), QStringLiteral("sales"));
    QCOMPARE(form->statusList()->checkBoxes().size(), 14);
    for (QCheckBox* box : form->statusList()->checkBoxes())
        QVERIFY(box->isChecked());
    QVERIFY(form->nameController()->text().isEmpty());

    // A month back, the buyer's name, only Paid and Sent.
    form->dateController()->setText(QDate::currentDate().addDays(-30).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
                                    + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    form->nameController()->setText(QStringLiteral("грађевинар"));
    // Check boxes and status entries share one order, so an index serves both. Every box starts
    // ticked, which makes a click on each unwanted status an untick and leaves Sent and Paid.
    for (int i = 0; i < form->statusList()->checkBoxes().size(); ++i) {
        const QString value = form->statuses()[i]->value(QStringLiteral("value")).toString();
        if (value != QLatin1String("Paid") && value != QLatin1String("Sent"))
            QTest::mouseClick(form->statusList()->checkBoxes()[i], Qt::LeftButton);
    }
    QSignalSpy loaded(list, &ETransactions::loaded);
    QTest::mouseClick(form->buttons()->okButton(), Qt::LeftButton);
    QVERIFY(loaded.wait(15000));
    QTRY_VERIFY(f.overlay<EInvoiceSearch>() == nullptr);
    const auto searches = f.requests(QStringLiteral("efaktura/sales-invoice/search"));
    const Json body = StateSimFixture::bodyOf(searches.last());
    QCOMPARE(body["statuses"], Json({ "Sent", "Paid" }));
    QCOMPARE(body["customerName"], Json("грађевинар"));
    QCOMPARE(body["customerTaxId"], Json(nullptr));
    QCOMPARE(body["amountFrom"], Json(nullptr));
    QCOMPARE(body["fromDate"], Json(QDate::currentDate().addDays(-30).toString(Qt::ISODate).toStdString()));
    QCOMPARE(numbers(list->model()), QStringList { QStringLiteral("ЕФ-2024-001") });
    // The range of the search lives in the filter, not in the list's own date field, which is
    // emptied so that it does not show a period other than the one in use.
    QVERIFY(list->dateController()->text().isEmpty());
    // The screen holds the merged filter: the form's values with the body.
    QCOMPARE((*screen->filter())["type"], Json("sales"));
    QCOMPARE((*screen->filter())["customerName"], Json("грађевинар"));

    // The order flip sends the same search, oldest first.
    QVERIFY(list->orderButton()->isEnabled());
    QTest::mouseClick(list->orderButton(), Qt::LeftButton);
    QVERIFY(loaded.wait(15000));
    Json flipped = StateSimFixture::bodyOf(f.requests(QStringLiteral("efaktura/sales-invoice/search")).last());
    QCOMPARE(flipped["order"], Json("asc"));
    // Putting the order back and comparing the whole body proves that nothing else changed, which
    // checking the order alone would not show.
    flipped["order"] = "desc";
    QCOMPARE(flipped, body);

    // A tab change forgets the search: the incoming tab loads today's.
    f.openTab(screen, QStringLiteral("purchase"));
    // No filter and a filter without "type" mean the same here: no search from the form is in
    // force.
    QVERIFY(!screen->filter() || !screen->filter()->contains("type"));
    QCOMPARE(StateSimFixture::bodyOf(f.requests(QStringLiteral("efaktura/purchase-invoice/search")).last())["fromDate"],
             Json(today.toStdString()));

    // Each list keeps what it shows across tab changes: back on the outgoing tab, its search still
    // stands and nothing is sent; a list is started once, when first shown.
    screen->tabs()->setCurrentIndex(0);
    screen->tabs()->setCurrentWidget(list);
    screen->tabs()->setCurrentWidget(screen->incomingList());
    // Gives a request that should not be sent the time to reach the simulator. Counting at once
    // would pass even if one were on its way.
    QTest::qWait(100);
    // `searches` was copied before the order flip, so the one extra request is the flip and none
    // came from the tab changes.
    QCOMPARE(f.requests(QStringLiteral("efaktura/sales-invoice/search")).size(), searches.size() + 1);
    QCOMPARE(f.requests(QStringLiteral("efaktura/purchase-invoice/search")).size(), 1);
    screen->tabs()->setCurrentWidget(list);
    QCOMPARE(numbers(list->model()), QStringList { QStringLiteral("ЕФ-2024-001") });
}

void TestUiEInvoices::searchFormChecksAndReopens()
{
    EInvoicesFixture f;
    // No status ticked: the form refuses and stays.
    Json handed;
    auto* form = new EInvoiceSearch(std::nullopt, QStringLiteral("purchase"), [&handed](const Json& values) { handed = values; });
    f.navigator()->push(form);
    QCOMPARE(form->statusList()->checkBoxes().size(), 11);
    for (QCheckBox* box : form->statusList()->checkBoxes())
        QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(form->buttons()->okButton(), Qt::LeftButton);
    // The expected texts are translation keys, because this test loads no locale; screenshots() is
    // where one is set.
    QTRY_COMPARE(f.currentToast(), QStringLiteral("atLeastOneInvoiceStatus"));
    QVERIFY(handed.is_null());

    // Only a tax number: the values hold it, every other field empty, every status ticked.
    auto* second = new EInvoiceSearch(std::nullopt, QStringLiteral("purchase"), [&handed](const Json& values) { handed = values; });
    f.navigator()->push(second);
    second->taxIdController()->setText(QStringLiteral("101234567"));
    // Return in the last field submits the form, as the OK button would. The callback runs within
    // the key event, so the values can be read on the next line without waiting.
    QTest::keyClick(second->findChildren<QLineEdit*>().last(), Qt::Key_Return);
    QCOMPARE(handed["taxId"], Json("101234567"));
    for (const char* key : { "name", "registrationId", "amountFrom", "amountTo", "dateRange" })
        QCOMPARE(handed[key], Json(""));
    QCOMPARE(handed["statuses"].size(), size_t(11));
    // The form hands over whole entries with their tick, not just the names. Turning them into a
    // list of names is left to filterBody.
    for (const Json& entry : handed["statuses"])
        QCOMPARE(entry["isChecked"], Json(true));

    // Reopened after a search with amounts, a name and two statuses.
    Json merged = handed;
    merged["amountFrom"] = 100.0;
    merged["amountTo"] = 2500.0;
    merged["customerName"] = "Општина Бечеј";
    merged["fromDate"] = "2026-03-01";
    merged["toDate"] = "2026-03-31";
    merged["statuses"] = Json { "New", "Paid" };
    EInvoiceSearch reopened(merged, QStringLiteral("sales"), {});
    QCOMPARE(reopened.amountFromController()->text(), QStringLiteral("100,00"));
    QCOMPARE(reopened.amountToController()->text(), QStringLiteral("2.500,00"));
    QCOMPARE(reopened.nameController()->text(), QStringLiteral("Општина Бечеј"));
    // The form writes the range without blanks around the hyphen, yet searches typed with " - "
    // are read as well, so both spellings have to stay accepted.
    QCOMPARE(reopened.dateController()->text(), QStringLiteral("01.03.2026-31.03.2026"));
    QStringList ticked;
    for (const CheckboxEntry& entry : reopened.statuses())
        if (entry->value(QStringLiteral("isChecked")).toBool())
            ticked << entry->value(QStringLiteral("value")).toString();
    QCOMPARE(ticked, (QStringList { QStringLiteral("New"), QStringLiteral("Paid") }));
}

void TestUiEInvoices::onlyTheLatestAnswerIsShown()
{
    EInvoicesFixture f;
    // A list on its own, without the screen or a tab around it, so that the two loads started here
    // are the only ones.
    ETransactions list(QStringLiteral("purchase"), {});
    // A month of incoming e-invoices: the slow first answer (newest first) must not overwrite the
    // second (oldest first).
    list.dateController()->setText(QDate::currentDate().addDays(-30).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("-")
                                   + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // Only the first search is held back, for 600 ms. The second one overtakes it, and the answers
    // arrive in the opposite order of their requests.
    f.sim().delay(QStringLiteral("efaktura/purchase-invoice/search"), 600, 1);
    QSignalSpy loaded(&list, &ETransactions::loaded);
    startDetached(list.getTransactions(), QStringLiteral("slow load"));
    // Lets the first request leave before the flip sends the second. Without the pause the delay
    // might hit the wrong one.
    QTest::qWait(50);
    QCOMPARE(list.order(), QStringLiteral("desc"));
    list.model()->setInvoices({ invoiceWith("New") }); // a row, so that the order may flip
    list.toggleOrder();
    QVERIFY(loaded.wait(15000));
    const QStringList ascending = numbers(list.model());
    QCOMPARE(ascending.first(), QStringLiteral("ДМ-3298"));
    QTest::qWait(900); // the slow answer arrives and is dropped
    QCOMPARE(numbers(list.model()), ascending);
    // The dropped answer must not be announced either: a second signal would tell listeners of a
    // load that changed nothing.
    QCOMPARE(loaded.size(), 1);
}

void TestUiEInvoices::rejectWithCommentAndRefusedChange()
{
    EInvoicesFixture f;
    // Stored before the screen opens, so the tab's first load already contains it and no reload is
    // needed.
    const qint64 id = f.storeEInvoice(QStringLiteral("purchase"), EInvoicesFixture::eInvoice("МБ-9001", "Received", Json::array({ EInvoicesFixture::eItem("Јогурт 1 кг", 10) })));
    Transactions* screen = f.openScreen();
    ETransactions* list = f.openTab(screen, QStringLiteral("purchase"));
    PdfViewPage* page = f.openInvoice(list, id);
    QVERIFY(page);
    QCOMPARE(page->objectName(), QString::number(id));
    QVERIFY(page->errorLabel() == nullptr); // the PDF shows

    // Reject: an empty comment does not get past the form.
    f.sim().clearJournal();
    // Entry 1 is reject in the menu of a received e-invoice, after accept at 0. A change to the
    // menu's order has to be followed in these indexes.
    page->actionsMenuButton()->menu()->actions().at(1)->trigger();
    EInvoiceComment* form = nullptr;
    QTRY_VERIFY((form = f.overlay<EInvoiceComment>()) != nullptr);
    QCOMPARE(form->action(), QStringLiteral("reject"));
    QTest::mouseClick(form->buttons()->okButton(), Qt::LeftButton);
    // isVisibleTo asks about the label within its form only, so the check does not depend on
    // whether the windows around it are on screen.
    QVERIFY(form->errorLabel()->isVisibleTo(form));
    QCOMPARE(form->errorLabel()->text(), QStringLiteral("errorInformationRequired"));
    QVERIFY(!f.question(QStringLiteral("statusChangeQuestion")));

    // With a comment: the question names the invoice; back closes it and the form.
    form->field()->insertPlainText(QStringLiteral("  Није наручено  "));
    // Return submits the form instead of starting a new line in the text field.
    QTest::keyClick(form->field(), Qt::Key_Return);
    YesNoDialog* question = nullptr;
    QTRY_VERIFY((question = f.question(QStringLiteral("statusChangeQuestion"))) != nullptr);
    QCOMPARE(question->text(), QStringLiteral("eInvoice_reject(p=МБ-9001)"));
    // Escape takes only the question away: the form keeps the comment and the keyboard.
    QApplication::setActiveWindow(f.window.get());
    QTRY_VERIFY(question->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!f.question(QStringLiteral("statusChangeQuestion")));
    QCOMPARE(f.overlay<EInvoiceComment>(), form);
    QCOMPARE(form->comment(), QStringLiteral("Није наручено"));
    QTRY_VERIFY(form->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(form->field(), Qt::Key_Return);
    QTRY_VERIFY((question = f.question(QStringLiteral("statusChangeQuestion"))) != nullptr);
    // The back button leaves the whole action, question and form together, while Escape above
    // closed just the topmost layer. In both cases no request may have gone out.
    QTest::mouseClick(question->backButton(), Qt::LeftButton);
    QTRY_VERIFY(f.overlay<EInvoiceComment>() == nullptr);
    QVERIFY(f.requests(QStringLiteral("efaktura/purchase-invoice/%1/reject").arg(id)).isEmpty());

    // Again, confirmed: one request with the trimmed comment; the row shows the new status.
    page->actionsMenuButton()->menu()->actions().at(1)->trigger();
    QTRY_VERIFY((form = f.overlay<EInvoiceComment>()) != nullptr);
    form->field()->insertPlainText(QStringLiteral("Није наручено"));
    form->submit();
    QTRY_VERIFY((question = f.question(QStringLiteral("statusChangeQuestion"))) != nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    // The second press comes before the first has been answered. The change must still be sent
    // once, which the size of `changes` below proves.
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(f.overlay<EInvoiceComment>() == nullptr);
    QVERIFY(!f.question(QStringLiteral("statusChangeQuestion")));
    const auto changes = f.requests(QStringLiteral("efaktura/purchase-invoice/%1/reject").arg(id));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(StateSimFixture::bodyOf(changes[0]), Json({ { "comment", "Није наручено" } }));
    // After the change the row is read again with refresh=true, so what the list shows is the
    // state the server answers with and not a guess made on the client.
    QCOMPARE(f.requests(QStringLiteral("efaktura/purchase-invoice/%1").arg(id)).last().query, QStringLiteral("refresh=true"));
    const QModelIndex row = list->model()->index(f.rowOf(list, id));
    QVERIFY(row.data(EInvoicesModel::AmountStatusRole).toString().endsWith(QStringLiteral("status: Rejected")));
    QCOMPARE(row.data(EInvoicesModel::StatusColorRole).value<QColor>(), QColor(0xFF, 0x52, 0x52));
    QVERIFY(row.data(EInvoicesModel::HasCommentRole).toBool());

    // The page's menu was fixed when it opened: reject once more, now refused by the e-invoice
    // system. The alert says why; after it the question goes and the form stays filled.
    page->actionsMenuButton()->menu()->actions().at(1)->trigger();
    QTRY_VERIFY((form = f.overlay<EInvoiceComment>()) != nullptr);
    form->field()->insertPlainText(QStringLiteral("Поново"));
    form->submit();
    QTRY_VERIFY((question = f.question(QStringLiteral("statusChangeQuestion"))) != nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    AlertDialog* alert = nullptr;
    QTRY_VERIFY((alert = f.overlay<AlertDialog>()) != nullptr);
    QVERIFY(alert->message().contains(QStringLiteral("refused")));
    // The alert lies on top of the question, which closes only once the alert has been
    // acknowledged.
    QVERIFY(f.question(QStringLiteral("statusChangeQuestion")));
    QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!f.question(QStringLiteral("statusChangeQuestion")));
    QVERIFY(f.overlay<EInvoiceComment>() == form);
    QCOMPARE(form->field()->toPlainText(), QStringLiteral("Поново"));
    // Read back from the server: the refused attempt must not have replaced the comment of the
    // first, accepted rejection.
    QCOMPARE(awaitTask(PosMwUtils::getETransaction(id, QStringLiteral("purchase"), false)).comment,
             std::optional<QString>(QStringLiteral("Није наручено")));
}

// The two rows take both ways through the comment form: accept goes without a comment, reject
// needs one. `entry` is the position in the menu of a received e-invoice.
void TestUiEInvoices::statusChangeKeepsTheRowAndItsFill_data()
{
    QTest::addColumn<int>("entry"); // in the page's actions menu
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("status");
    QTest::newRow("accept") << 0 << QString() << QStringLiteral("Approved");
    QTest::newRow("reject") << 1 << QStringLiteral("Није наручено") << QStringLiteral("Rejected");
}

// A status changed from an e-invoice's page, then reloads of its list (each flips the order, so
// that every row moves): the row the cashier was on stays current and the open e-invoice's row
// keeps its fill, each found by its e-invoice; a list that held the keyboard keeps it.
void TestUiEInvoices::statusChangeKeepsTheRowAndItsFill()
{
    QFETCH(int, entry);
    QFETCH(QString, comment);
    QFETCH(QString, status);
    EInvoicesFixture f;
    const Json lines = Json::array({ EInvoicesFixture::eItem("Јогурт 1 кг", 10) });
    // Issued later today than the others: the newest, first of the list, last once the order flips.
    Json latest = EInvoicesFixture::eInvoice("МБ-9701", "Received", lines);
    latest["issueDate"] = (QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T10:00:00")).toStdString();
    const qint64 id = f.storeEInvoice(QStringLiteral("purchase"), latest);
    Transactions* screen = f.openScreen();
    ETransactions* list = f.openTab(screen, QStringLiteral("purchase"));
    QListView* view = list->view();
    // With a single row an order flip would move nothing, and the checks on the current row below
    // would pass without proving anything.
    QVERIFY(list->model()->rowCount() > 1);
    // What a screen reader meets on a row: whether it is the current one and whether it is filled.
    const auto spoken = [view](int row) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
        QAccessibleInterface* cell = face ? face->child(row) : nullptr;
        return cell ? cell->state() : QAccessible::State();
    };
    // The fill of a row is the view's selection, which is separate from the current index. The two
    // can differ, as the first check below shows.
    const auto filledRows = [view] {
        QList<int> rows;
        for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
            rows << index.row();
        return rows;
    };

    // Return on the row the keyboard lands on, without a move along the rows, marks that row.
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    QVERIFY(view->currentIndex().isValid());
    QVERIFY(filledRows().isEmpty());
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(filledRows(), QList<int> { view->currentIndex().row() });
    QTRY_VERIFY(qobject_cast<PdfViewPage*>(f.navigator()->currentPage()));
    f.navigator()->pop();

    // From the keyboard: down to the e-invoice, Return opens its page.
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_End);
    // End comes first so that Home is a real move. If the first row were already current, Home
    // alone would change nothing and might leave the row without its fill.
    QTest::keyClick(view, Qt::Key_Home);
    // The target row is looked up on each pass, and the loop ends at once if it is already
    // current.
    while (view->currentIndex().row() < f.rowOf(list, id))
        QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(filledRows(), QList<int> { f.rowOf(list, id) });
    QTest::keyClick(view, Qt::Key_Return);
    PdfViewPage* page = nullptr;
    QTRY_VERIFY((page = qobject_cast<PdfViewPage*>(f.navigator()->currentPage())) != nullptr);
    QCOMPARE(page->objectName(), QString::number(id));

    page->actionsMenuButton()->menu()->actions().at(entry)->trigger();
    EInvoiceComment* form = nullptr;
    QTRY_VERIFY((form = f.overlay<EInvoiceComment>()) != nullptr);
    // For accept the comment is empty, so this inserts nothing and the form is submitted blank.
    form->field()->insertPlainText(comment);
    form->submit();
    YesNoDialog* question = nullptr;
    QTRY_VERIFY((question = f.question(QStringLiteral("statusChangeQuestion"))) != nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(f.overlay<EInvoiceComment>() == nullptr);
    // The row is searched anew at each poll, because the reload after the change may arrive at any
    // time while this waits.
    QTRY_VERIFY(list->model()->index(f.rowOf(list, id)).data(EInvoicesModel::AmountStatusRole).toString().endsWith(status));

    // The list reloads while the page is open.
    const int before = f.rowOf(list, id);
    QSignalSpy loaded(list, &ETransactions::loaded);
    list->toggleOrder();
    QVERIFY(loaded.wait(15000));
    const int row = f.rowOf(list, id);
    // Proves that the e-invoice moved. Otherwise a view that merely kept its row number would pass
    // the checks that follow.
    QVERIFY(row != before);
    QVERIFY(list->model()->index(row).data(EInvoicesModel::AmountStatusRole).toString().endsWith(status));
    QCOMPARE(view->currentIndex().row(), row);
    QCOMPARE(filledRows(), QList<int> { row });
    QVERIFY(spoken(row).selected);
    QCOMPARE(f.navigator()->currentPage(), page);

    // Back on the list with the keyboard: a reload leaves it there, on the same e-invoice.
    f.navigator()->pop();
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    list->toggleOrder();
    // The same spy as before: wait() needs one more signal after the call, so the earlier load
    // does not satisfy it.
    QVERIFY(loaded.wait(15000));
    QCOMPARE(view->currentIndex().row(), f.rowOf(list, id));
    QVERIFY(view->hasFocus());
    // The announced focus is checked besides hasFocus(), since a screen reader follows the focused
    // row and not just the view.
    QVERIFY(spoken(f.rowOf(list, id)).focused);
}

void TestUiEInvoices::stornoFromTheSalesList()
{
    EInvoicesFixture f;
    Transactions* screen = f.openScreen();
    ETransactions* list = f.openTab(screen, QStringLiteral("sales"));
    const qint64 id = list->model()->invoices().first().invoiceId.value_or(0);
    auto item = list->itemAt(0);
    QVERIFY(item);
    // Storno through the dispatch; a comment is required, accept alone may go without.
    EInvoiceComment* form = EInvoiceActions::openCommentForm(item, QStringLiteral("storno"), list);
    QTRY_VERIFY(f.overlay<EInvoiceComment>() == form);
    form->submit();
    QVERIFY(form->errorLabel()->isVisibleTo(form));
    form->field()->insertPlainText(QStringLiteral("Погрешан износ"));
    form->submit();
    YesNoDialog* question = nullptr;
    QTRY_VERIFY((question = f.question(QStringLiteral("statusChangeQuestion"))) != nullptr);
    // Return on the question confirms it, so the change can be completed without the mouse.
    QTest::keyClick(question, Qt::Key_Return);
    QTRY_VERIFY(f.overlay<EInvoiceComment>() == nullptr);
    QCOMPARE(f.requests(QStringLiteral("efaktura/sales-invoice/%1/storno").arg(id)).size(), 1);
    const QModelIndex row = list->model()->index(0);
    QCOMPARE(row.data(EInvoicesModel::StatusColorRole).value<QColor>(), QColor(0x9E, 0x9E, 0x9E));
    QVERIFY(row.data(EInvoicesModel::HasCommentRole).toBool());

    // The comment button shows the storno comment under its title.
    const QRect rect = list->view()->visualRect(row);
    // The last argument says that the row has a comment button. It has to match what the row
    // really shows, or the computed areas differ from the drawn ones and the click lands
    // elsewhere; the refresh test passes false.
    const auto g = ETransactionItemDelegate::geometry(rect, list->view()->font(), true);
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, g.comment.center());
    AlertDialog* alert = nullptr;
    QTRY_VERIFY((alert = f.overlay<AlertDialog>()) != nullptr);
    QCOMPARE(alert->title(), QStringLiteral("eInvoice_storno_comment"));
    QCOMPARE(alert->message(), QStringLiteral("Погрешан износ"));
    QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    QTRY_VERIFY(f.overlay<AlertDialog>() == nullptr);
    // The same from the keyboard: Ctrl+M on the current row.
    list->view()->setFocus();
    list->view()->setCurrentIndex(row);
    QTest::keyClick(list->view(), Qt::Key_M, Qt::ControlModifier);
    QTRY_VERIFY((alert = f.overlay<AlertDialog>()) != nullptr);
    QCOMPARE(alert->message(), QStringLiteral("Погрешан износ"));
    QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    // Neither the click on the comment button nor the shortcut may also count as opening the row.
    QVERIFY(qobject_cast<PdfViewPage*>(f.navigator()->currentPage()) == nullptr);

    EInvoiceComment accept(QStringLiteral("accept"), QStringLiteral("accept"), [](const QString&) {});
    bool sent = false;
    EInvoiceComment acceptForm(QStringLiteral("accept"), QStringLiteral("accept"), [&sent](const QString& comment) {
        // True only if the callback ran and was given an empty comment, so one flag covers both
        // conditions.
        sent = comment.isEmpty();
    });
    acceptForm.submit();
    QVERIFY(sent);
}

void TestUiEInvoices::pageEmailAttachmentAndRefresh()
{
    EInvoicesFixture f;
    Json stored = EInvoicesFixture::eInvoice("МБ-9500", "Seen", Json::array({ EInvoicesFixture::eItem("Кефир 1 л", 4) }));
    stored["attachments"] = Json::array({ Json { { "id", "ugovor.pdf" }, { "data", "" } } });
    const qint64 id = f.storeEInvoice(QStringLiteral("purchase"), stored);
    Transactions* screen = f.openScreen();
    ETransactions* list = f.openTab(screen, QStringLiteral("purchase"));

    // The refresh button reloads the row from the e-invoice system and says so.
    const int row = f.rowOf(list, id);
    // This e-invoice has no comment, so the geometry is asked for without a comment button.
    const auto g = ETransactionItemDelegate::geometry(list->view()->visualRect(list->model()->index(row)), list->view()->font(), false);
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, g.refresh.center());
    QTRY_COMPARE(f.currentToast(), QStringLiteral("eInvoice_statusRefreshed"));
    QCOMPARE(f.requests(QStringLiteral("efaktura/purchase-invoice/%1").arg(id)).last().query, QStringLiteral("refresh=true"));
    QVERIFY(qobject_cast<PdfViewPage*>(f.navigator()->currentPage()) == nullptr);

    // A second activation while the first opens (a tap and a double click's activation) opens
    // no second page.
    Q_EMIT list->view()->activated(list->model()->index(row));
    // Both signals are emitted before the event loop runs again, so the second arrives while the
    // first is still opening its page.
    Q_EMIT list->view()->activated(list->model()->index(row));
    QTRY_VERIFY(qobject_cast<PdfViewPage*>(f.navigator()->currentPage()) != nullptr);
    // A second page would need time to load before it appears, so the count is taken only after
    // this pause.
    QTest::qWait(300);
    int pdfPages = 0;
    for (QWidget* open : f.navigator()->pages())
        pdfPages += qobject_cast<PdfViewPage*>(open) ? 1 : 0;
    QCOMPARE(pdfPages, 1);
    f.navigator()->pop();

    // Enter on the row opens its page; the attachment opens a page of its own.
    list->view()->setFocus();
    list->view()->setCurrentIndex(list->model()->index(row));
    QTest::keyClick(list->view(), Qt::Key_Return);
    PdfViewPage* page = nullptr;
    QTRY_VERIFY((page = qobject_cast<PdfViewPage*>(f.navigator()->currentPage())) != nullptr);
    QVERIFY(page->attachmentsMenuButton());
    page->_onSelectedAttachment(0);
    QTRY_COMPARE(f.navigator()->currentPage()->objectName(), QStringLiteral("attachment-0"));
    auto* attachment = qobject_cast<PdfViewPage*>(f.navigator()->currentPage());
    QCOMPARE(attachment->appBar()->titleLabel()->text(), QStringLiteral("ugovor.pdf"));
    QVERIFY(attachment->errorLabel() == nullptr);
    f.navigator()->pop();
    QCOMPARE(f.navigator()->currentPage(), page);

    // E-mail: the dialog starts from the last address; the new one goes to the e-mail request of
    // this e-invoice and is remembered.
    f.prefs().set(pref::lastSendEmailAdr, QStringLiteral("stari@example.rs"));
    // Position 3 is the e-mail entry for an open incoming e-invoice, after accept, reject and
    // print.
    page->actionsMenuButton()->menu()->actions().at(3)->trigger();
    EmailDialog* email = nullptr;
    QTRY_VERIFY((email = f.overlay<EmailDialog>()) != nullptr);
    QCOMPARE(email->field()->text(), QStringLiteral("stari@example.rs"));
    email->field()->setText(QStringLiteral("nabavka@marketlipa.example"));
    email->submit();
    // The address is confirmed before it goes.
    QTRY_VERIFY(email->confirmation());
    email->confirmation()->confirmButton()->click();
    QTRY_COMPARE(f.requests(QStringLiteral("efaktura/purchase-invoice/%1/email").arg(id)).size(), 1);
    QCOMPARE(StateSimFixture::bodyOf(f.requests(QStringLiteral("efaktura/purchase-invoice/%1/email").arg(id))[0]),
             Json({ { "email", "nabavka@marketlipa.example" } }));
    QTRY_VERIFY(f.overlay<EmailDialog>() == nullptr);
    QVERIFY(f.overlay<AlertDialog>() == nullptr);
    QCOMPARE(f.prefs().get(pref::lastSendEmailAdr), QStringLiteral("nabavka@marketlipa.example"));
}

void TestUiEInvoices::importCardsAndOneImport()
{
    EInvoicesFixture f;
    // One line without a name, one new article, one article in stock.
    const qint64 id = f.storeEInvoice(QStringLiteral("purchase"),
                                      EInvoicesFixture::eInvoice("МБ-9100", "Approved",
                                                        Json::array({ EInvoicesFixture::eItem("", 2), EInvoicesFixture::eItem("Сир млади 500 г", 6),
                                                                      EInvoicesFixture::eItem("Јогурт 1 кг", 12) })));
    int imported = 0;
    auto* view = new EInvoiceImport(id, [&imported] { ++imported; });
    // The spy is in place before getData starts. The dry run and the sheet then run side by side,
    // so the view has to cope with data that arrives before or after it is shown.
    QSignalSpy loaded(view, &EInvoiceImport::dataLoaded);
    startDetached(view->getData(), QStringLiteral("dry run"));
    startDetached(myModal(f.navigator(), view), QStringLiteral("import sheet"));
    QVERIFY(loaded.wait(15000));
    QCOMPARE(view->model()->rowCount(), 3);
    // The three lines give the three outcomes in their order: red for the line without a name,
    // orange for an article new to the stock, green for one already there.
    const auto color = [view](int row) { return view->model()->index(row).data(ImportResultsModel::OutcomeColorRole).value<QColor>(); };
    QCOMPARE(color(0), QColor(0xF4, 0x43, 0x36));
    QCOMPARE(color(1), QColor(0xFF, 0x98, 0x00));
    QCOMPARE(color(2), QColor(0x4C, 0xAF, 0x50));
    // Compares only the beginning, up to the quantity of 6, so the wording of the unit after it
    // can change freely.
    QVERIFY(view->model()->index(1).data(ImportResultsModel::OutcomeTextRole).toString().startsWith(QStringLiteral("newToStock(p=6")));
    QVERIFY(view->importButton()->isVisibleTo(view));
    QVERIFY(view->canImport());

    // Asked by keyboard and answered with Escape: nothing is imported, and the keyboard is back on
    // the button, which still works.
    QApplication::setActiveWindow(f.window.get());
    view->importButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view->importButton(), Qt::Key_Space);
    // A guarded pointer turns null when the dialog is deleted, so the check below waits for its
    // real end and not just for it to be hidden.
    QPointer<YesNoDialog> asked;
    QTRY_VERIFY((asked = f.question(QStringLiteral("importQuestion"))) != nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!asked && !view->isImporting());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->importButton()));
    QVERIFY(view->importButton()->isEnabled());
    QCOMPARE(imported, 0);

    // Two presses, two confirms: one import.
    f.sim().clearJournal();
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    view->importButton()->click();
    // The third attempt goes around the button and calls the import itself, so the guard has to
    // sit in importData; disabling the button would not be enough.
    startDetached(view->importData(), QStringLiteral("second press"));
    YesNoDialog* question = nullptr;
    QTRY_VERIFY((question = f.question(QStringLiteral("importQuestion"))) != nullptr);
    int questions = 0;
    for (QWidget* w : f.navigator()->overlays())
        questions += w->objectName() == QLatin1String("importQuestion") ? 1 : 0;
    QCOMPARE(questions, 1);
    QSignalSpy finished(view, &EInvoiceImport::importFinished);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(imported, 1);
    QTRY_VERIFY(f.overlay<EInvoiceImport>() == nullptr);
    QTRY_COMPARE(f.currentToast(), QStringLiteral("importSuccess"));
    const auto imports = f.requests(QStringLiteral("efaktura/purchase-invoice/%1/import").arg(id));
    QCOMPARE(imports.size(), 1);
    QCOMPARE(imports[0].query, QStringLiteral("dryRun=false"));
    QVERIFY(awaitTask(PosMwUtils::getETransaction(id, QStringLiteral("purchase"), false)).imported.value_or(false));

    // A second import of the same e-invoice is refused: the toast says so and the view stays.
    auto* again = new EInvoiceImport(id, [&imported] { ++imported; });
    QSignalSpy againLoaded(again, &EInvoiceImport::dataLoaded);
    startDetached(again->getData(), QStringLiteral("dry run"));
    startDetached(myModal(f.navigator(), again), QStringLiteral("import sheet"));
    QVERIFY(againLoaded.wait(15000));
    QSignalSpy againFinished(again, &EInvoiceImport::importFinished);
    again->importButton()->click();
    QTRY_VERIFY((question = f.question(QStringLiteral("importQuestion"))) != nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QVERIFY(againFinished.wait(15000));
    QCOMPARE(againFinished[0][0].toBool(), false);
    QTRY_COMPARE(f.currentToast(), QStringLiteral("importFailed"));
    QCOMPARE(imported, 1);
    // A refused import leaves the view open with its button usable again, and the callback has not
    // run a second time.
    QVERIFY(f.overlay<EInvoiceImport>() == again);
    QVERIFY(again->importButton()->isEnabled());
}

void TestUiEInvoices::importErrorsAndAllFailedRows()
{
    EInvoicesFixture f;
    // Every row failed: the rows, and no import button.
    const qint64 id = f.storeEInvoice(QStringLiteral("purchase"),
                                      EInvoicesFixture::eInvoice("МБ-9200", "New", Json::array({ EInvoicesFixture::eItem("", 2) })));
    EInvoiceImport failed(id, {});
    QSignalSpy loaded(&failed, &EInvoiceImport::dataLoaded);
    startDetached(failed.getData(), QStringLiteral("dry run"));
    QVERIFY(loaded.wait(15000));
    QCOMPARE(failed.model()->rowCount(), 1);
    QVERIFY(!failed.canImport());
    // The view is never shown in this test, so plain isVisible() would be false for any button;
    // isVisibleTo gives the button's own state.
    QVERIFY(!failed.importButton()->isVisibleTo(&failed));

    // An error answer: the error text of its status code and a close button.
    EInvoiceImport missing(4711, {});
    QSignalSpy missingLoaded(&missing, &EInvoiceImport::dataLoaded);
    startDetached(missing.getData(), QStringLiteral("dry run"));
    QVERIFY(missingLoaded.wait(15000));
    QCOMPARE(missing.errorLabel()->text(), QStringLiteral("importError_404"));
    QCOMPARE(missing.pages()->currentWidget(), missing.closeButton()->parentWidget());

    // No readable answer at all: a message, and the view stays closable.
    f.sim().failNextWithText(QStringLiteral("efaktura/purchase-invoice/%1/import").arg(id), 502, QStringLiteral("Bad gateway"));
    EInvoiceImport unreadable(id, {});
    QSignalSpy unreadableLoaded(&unreadable, &EInvoiceImport::dataLoaded);
    startDetached(unreadable.getData(), QStringLiteral("dry run"));
    QVERIFY(unreadableLoaded.wait(15000));
    QVERIFY(!unreadable.errorLabel()->text().isEmpty());
    QCOMPARE(unreadable.pages()->currentWidget(), unreadable.closeButton()->parentWidget());

    // An empty dry run keeps the progress showing.
    f.sim().failNext(QStringLiteral("efaktura/purchase-invoice/%1/import").arg(id), 200, Json::array());
    EInvoiceImport empty(id, {});
    QSignalSpy emptyLoaded(&empty, &EInvoiceImport::dataLoaded);
    startDetached(empty.getData(), QStringLiteral("dry run"));
    QVERIFY(emptyLoaded.wait(15000));
    // dataLoaded is emitted for an empty answer as well, so the signal alone does not mean that
    // there are rows to show. Page 0 is the progress page.
    QCOMPARE(empty.pages()->currentIndex(), 0);
}

void TestUiEInvoices::importFromTheMenuReloadsTheRow()
{
    EInvoicesFixture f;
    const qint64 id = f.storeEInvoice(QStringLiteral("purchase"),
                                      EInvoicesFixture::eInvoice("МБ-9600", "Approved", Json::array({ EInvoicesFixture::eItem("Кефир 1 л", 4) })));
    Transactions* screen = f.openScreen();
    ETransactions* list = f.openTab(screen, QStringLiteral("purchase"));
    auto item = list->itemAt(f.rowOf(list, id));
    QVERIFY(menuValues(EInvoiceActions::getMenuItems(QStringLiteral("purchase"), item->invoice())).contains(QStringLiteral("import")));
    EInvoiceActions::onSelected(item, QStringLiteral("import"), {}, list);
    EInvoiceImport* view = nullptr;
    QTRY_VERIFY((view = f.overlay<EInvoiceImport>()) != nullptr);
    // The button appears once the dry run has brought at least one row that can be imported, so it
    // is polled before the click.
    QTRY_VERIFY(view->importButton()->isVisible());
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    YesNoDialog* question = nullptr;
    QTRY_VERIFY((question = f.question(QStringLiteral("importQuestion"))) != nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(f.overlay<EInvoiceImport>() == nullptr);
    // Half a second later the row is read again from the e-invoice system: no longer importable.
    QTRY_VERIFY_WITH_TIMEOUT(list->model()->invoices().at(f.rowOf(list, id)).imported.value_or(false), 15000);
    QCOMPARE(f.requests(QStringLiteral("efaktura/purchase-invoice/%1").arg(id)).last().query, QStringLiteral("refresh=true"));
    // Taken from the list again, so the menu is built from the reloaded row and not from the item
    // held since before the import.
    auto reloaded = list->itemAt(f.rowOf(list, id));
    QVERIFY(!menuValues(EInvoiceActions::getMenuItems(QStringLiteral("purchase"), reloaded->invoice())).contains(QStringLiteral("import")));
}

void TestUiEInvoices::badgeFitsItsNumber()
{
    // The unread count is known before the screen opens, and grows while it is shown: the badge
    // is as large as its number each time, not a sliver cut from it.
    EInvoicesFixture f;
    // Connected before the screen is opened, so the count has arrived by the time the badge is
    // created and no later change prompts it to take its size.
    WsUtils::instance().connect();
    QTRY_VERIFY(WsUtils::instance().isConnected());
    f.sim().server().context().pushStatus(QStringLiteral("EFakturaUpdate"));
    QTRY_VERIFY(WsUtils::instance().values().purchaseInvoicesUnreadCount > 0);
    Transactions* screen = f.openScreen();
    auto* badge = screen->tabs()->findChild<CountBadge*>(QStringLiteral("unreadBadge"));
    QVERIFY(badge);
    // A tab button is a child of the tab bar, so the badge's geometry and the tab's rectangle
    // share one coordinate system and can be compared directly. Both the badge's size and its
    // place inside the tab must be right.
    const auto fits = [&] {
        const QRect tab = screen->tabs()->tabBar()->tabRect(screen->tabs()->indexOf(screen->incomingList()));
        return badge->isVisible() && badge->width() >= badge->sizeHint().width()
            && badge->height() >= badge->sizeHint().height() && tab.contains(badge->geometry());
    };
    QTRY_VERIFY(fits());
    const QString before = badge->text();
    // The count is at least one before this, so ten more make at least 11. The text gains a digit,
    // and the badge has to grow with it.
    for (int i = 0; i < 10; ++i) {
        const QByteArray number = QStringLiteral("MB-95%1").arg(i).toUtf8();
        f.storeEInvoice(QStringLiteral("purchase"), EInvoicesFixture::eInvoice(number.constData(), "New", Json::array({ EInvoicesFixture::eItem("Кефир 1 л", 1) })));
    }
    f.sim().server().context().pushStatus(QStringLiteral("EFakturaUpdate"));
    QTRY_VERIFY(badge->text().size() > before.size());
    QTRY_VERIFY(fits());
}

void TestUiEInvoices::markAllReadAndBadge()
{
    EInvoicesFixture f;
    Transactions* screen = f.openScreen();
    ETransactions* list = f.openTab(screen, QStringLiteral("purchase"));
    auto* badge = screen->tabs()->findChild<CountBadge*>(QStringLiteral("unreadBadge"));
    QVERIFY(badge);
    // The list holds an unread row, yet the button is off: it follows the count that arrives over
    // the WebSocket, which is not connected yet, and not the rows on display.
    QVERIFY(!list->markAllReadButton()->isEnabled());
    QVERIFY(list->model()->index(0).data(EInvoicesModel::UnreadRole).toBool());
    // A hidden badge leaves no room in the tab's label.
    QTabBar* bar = screen->tabs()->tabBar();
    const int incoming = screen->tabs()->indexOf(list);
    QVERIFY(badge->isHidden());
    // The badge is removed from the tab while hidden, because a tab button still reserves its
    // width in the label when it is not visible.
    QVERIFY(!bar->tabButton(incoming, QTabBar::LeftSide));

    // A new incoming e-invoice: the middleware's WebSocket brings the unread count.
    WsUtils::instance().connect();
    QTRY_VERIFY(WsUtils::instance().isConnected());
    f.storeEInvoice(QStringLiteral("purchase"), EInvoicesFixture::eInvoice("МБ-9300", "New", Json::array({ EInvoicesFixture::eItem("Кефир 1 л", 3) })));
    f.sim().server().context().pushStatus(QStringLiteral("EFakturaUpdate"));
    // The e-invoice just stored is one of the three; the other two were already unread on the
    // simulator.
    QTRY_COMPARE(badge->text(), QStringLiteral("3"));
    QVERIFY(!badge->isHidden());
    QCOMPARE(bar->tabButton(incoming, QTabBar::LeftSide), static_cast<QWidget*>(badge));
    // A green circle: its corners let the tab show through, its middle (beside the digit) is green.
    const QImage drawn = badge->grab().toImage();
    for (const QPoint corner : { QPoint(0, 0), QPoint(drawn.width() - 1, 0), QPoint(0, drawn.height() - 1),
                                 QPoint(drawn.width() - 1, drawn.height() - 1) })
        QCOMPARE(drawn.pixelColor(corner).alpha(), 0);
    // A fifth of the width from the left edge is inside the circle but beside a centred digit. The
    // middle of the badge could hit the digit's own colour.
    const QColor middle = drawn.pixelColor(drawn.width() / 5 + 1, drawn.height() / 2);
    // Compares the channels rather than one exact shade. A green of 0x4C, 0xAF, 0x50 passes with
    // 175 against twice 76, which is 152, while white or grey fails.
    QVERIFY2(middle.green() > 2 * middle.red() && middle.alpha() == 255, qPrintable(middle.name(QColor::HexArgb)));
    // A screen reader reads the count with the tab's name.
    QCOMPARE(spokenTab(bar, incoming), QStringLiteral("trTabEInvoiceIn, unreadCount(count=3)"));
    QVERIFY(list->markAllReadButton()->isEnabled());

    // Mark all read: asked first; the list empties, the request goes out, the list loads again.
    f.sim().clearJournal();
    QTest::mouseClick(list->markAllReadButton(), Qt::LeftButton);
    YesNoDialog* question = nullptr;
    QTRY_VERIFY((question = f.question(QStringLiteral("markAllReadQuestion"))) != nullptr);
    QCOMPARE(question->text(), QStringLiteral("eInvoicesMarkAllReadConfirmation"));
    QSignalSpy loaded(list, &ETransactions::loaded);
    QList<int> rowsAtReset;
    // Records the number of rows at each reset. Two entries with zero first show that the list was
    // emptied at once and filled by the new load; the final row count could not show that.
    connect(list->model(), &QAbstractItemModel::modelReset, list, [&rowsAtReset, list] { rowsAtReset << list->model()->rowCount(); });
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QVERIFY(loaded.wait(15000));
    QCOMPARE(rowsAtReset.size(), 2);
    QCOMPARE(rowsAtReset.first(), 0);
    // Filtered by method, so only the request that changes something on the server is counted.
    QCOMPARE(f.requests(QStringLiteral("efaktura/purchase-invoice/markAsRead"), QStringLiteral("POST")).size(), 1);
    QCOMPARE(f.requests(QStringLiteral("efaktura/purchase-invoice/search")).size(), 1);
    QVERIFY(list->model()->rowCount() > 0);
    for (int row = 0; row < list->model()->rowCount(); ++row)
        QVERIFY(!list->model()->index(row).data(EInvoicesModel::UnreadRole).toBool());
    QTRY_VERIFY(badge->isHidden());
    QVERIFY(!bar->tabButton(incoming, QTabBar::LeftSide));
    QCOMPARE(spokenTab(bar, incoming), QStringLiteral("trTabEInvoiceIn"));
    QVERIFY(!list->markAllReadButton()->isEnabled());
}

void TestUiEInvoices::textsOfTheEInvoiceSystemStayPlain()
{
    EInvoicesFixture f;
    const qint64 id = f.storeEInvoice(QStringLiteral("purchase"),
                                      EInvoicesFixture::eInvoice("<b>МБ</b>-1", "Received", Json::array({ EInvoicesFixture::eItem("Сир", 1) }),
                                                        "<a href='x'>Добављач</a>"));
    ETransactions list(QStringLiteral("purchase"), {});
    QSignalSpy loaded(&list, &ETransactions::loaded);
    list.start(std::nullopt);
    QVERIFY(loaded.wait(15000));
    auto item = list.itemAt(f.rowOf(&list, id));
    QVERIFY(item);
    // The model passes the text on unchanged. Keeping it from being read as markup is left to the
    // places that draw it.
    QVERIFY(list.model()->index(f.rowOf(&list, id)).data(EInvoicesModel::PartyRole).toString().contains(QStringLiteral("<a href='x'>")));
    // The page title and the question name the number as it is.
    startDetached(item->open(), QStringLiteral("open"));
    PdfViewPage* page = nullptr;
    QTRY_VERIFY((page = qobject_cast<PdfViewPage*>(f.navigator()->currentPage())) != nullptr);
    QCOMPARE(page->appBar()->titleLabel()->textFormat(), Qt::PlainText);
    QVERIFY(page->appBar()->titleLabel()->text().endsWith(QStringLiteral("<b>МБ</b>-1")));
    f.navigator()->pop();
    // Started without a comment form, which is why null is passed: the question has to work on its
    // own too.
    startDetached(EInvoiceActions::changeStatus(item, nullptr, QStringLiteral("x"), QStringLiteral("reject")), QStringLiteral("reject"));
    YesNoDialog* question = nullptr;
    QTRY_VERIFY((question = f.question(QStringLiteral("statusChangeQuestion"))) != nullptr);
    auto* text = question->findChild<QLabel*>(QStringLiteral("yesNoText"));
    // The label's format is checked because a QLabel left on its automatic setting would take the
    // tags in the number for rich text.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QTest::mouseClick(question->backButton(), Qt::LeftButton);
    // An error text of the e-invoice system in an alert.
    startDetached(showAlertDialog(QStringLiteral("<i>Одбијено</i>")), QStringLiteral("alert"));
    AlertDialog* alert = nullptr;
    QTRY_VERIFY((alert = f.overlay<AlertDialog>()) != nullptr);
    // Covers each label in the alert, whichever of them carries the text.
    for (QLabel* label : alert->findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QTest::mouseClick(alert->okButton(), Qt::LeftButton);
}

void TestUiEInvoices::screenshots()
{
    EInvoicesFixture f;
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic, the longest texts
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/e_invoices");
    QDir().mkpath(dir);
    const qint64 id = f.storeEInvoice(QStringLiteral("purchase"),
                                      EInvoicesFixture::eInvoice("МБ-9400", "Received",
                                                        Json::array({ EInvoicesFixture::eItem("", 2), EInvoicesFixture::eItem("Сир млади 500 г", 6),
                                                                      EInvoicesFixture::eItem("Јогурт 1 кг", 12) })));
    // One narrow, one medium and one wide window, since the layout depends on the width. Each
    // round ends by popping its screen, so the next opens on a clean navigator.
    for (const int width : { 450, 900, 1400 }) {
        f.window->resize(width, 900);
        Transactions* screen = f.openScreen();
        ETransactions* list = f.openTab(screen, QStringLiteral("purchase"));
        QTest::qWait(50);
        QVERIFY(f.window->grab().save(dir + QStringLiteral("/purchase_%1.png").arg(width)));
        screen->openSearch();
        EInvoiceSearch* search = nullptr;
        // Depending on the width, the search opens as an overlay or inside the adaptive layout. In
        // the second case `search` stays null, and cleanHistory() below is what removes the form.
        QTRY_VERIFY((search = f.overlay<EInvoiceSearch>()) != nullptr || AdaptiveLayoutRoute::instance().current());
        QTest::qWait(50);
        QVERIFY(f.window->grab().save(dir + QStringLiteral("/search_%1.png").arg(width)));
        if (search)
            Q_EMIT search->closeRequested();
        AdaptiveLayoutRoute::instance().cleanHistory();

        auto item = list->itemAt(f.rowOf(list, id));
        EInvoiceComment* form = EInvoiceActions::openCommentForm(item, QStringLiteral("reject"), list);
        QTest::qWait(50);
        QVERIFY(f.window->grab().save(dir + QStringLiteral("/comment_%1.png").arg(width)));
        // Checks the longest texts in earnest: a label wider than its button would be cut off, and
        // a saved picture alone would not fail the test.
        for (QPushButton* button : { form->buttons()->okButton(), form->buttons()->cancelButton() })
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width(), qPrintable(button->text()));
        Q_EMIT form->closeRequested();
        AdaptiveLayoutRoute::instance().cleanHistory();

        auto* view = new EInvoiceImport(id, {});
        QSignalSpy loaded(view, &EInvoiceImport::dataLoaded);
        startDetached(view->getData(), QStringLiteral("dry run"));
        startDetached(myModal(list, view), QStringLiteral("import sheet"));
        QVERIFY(loaded.wait(15000));
        QTest::qWait(50);
        QVERIFY(f.window->grab().save(dir + QStringLiteral("/import_%1.png").arg(width)));
        // Closes the sheet from the event loop instead of from within this function. With the view
        // as context the call is dropped if the view has been deleted by then.
        QTimer::singleShot(0, view, [view] { closeEnclosingRoute(view); });
        QTest::qWait(50);
        AdaptiveLayoutRoute::instance().cleanHistory();
        f.navigator()->pop();
        QTest::qWait(50);
    }
}

// Creates the QApplication that the widgets and the fixture's theme need, then runs the slots. The
// .moc file has to be included after the class, because a class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestUiEInvoices)
#include "test_ui_e_invoices.moc"
