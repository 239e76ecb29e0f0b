// The transactions screen in the demo shop's window, driven as a cashier does from the keyboard: the
// search forms take the keyboard as they open, in the wide layout's pane and in the narrow sheet,
// Tab goes through the screen in reading order, and an e-invoice's page acts on the row shown.
#include "screens/transactions/e_invoices/e_invoice_comment.h"
#include "screens/transactions/e_invoices/e_invoice_search.h"
#include "screens/transactions/e_invoices/e_invoices_model.h"
#include "screens/transactions/e_invoices/e_transactions.h"
#include "screens/transactions/number_search.h"
#include "screens/transactions/transactions_screen.h"
#include "support/await_task.h"
#include "support/demo_shop_window.h"
#include "support/reading_order.h"
#include "support/sim_harness.h"
#include "utils/text_controller.h"
#include "utils/ws_utils.h"
#include "widgets/date_dropdown_item.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/viewers/pdf_view_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The name of a control (the focused one unless given), for a readable failure.
QString focusName(QWidget* focus = QApplication::focusWidget())
{
    return focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char('#') + focus->objectName()
                 : QStringLiteral("<none>");
}

// Logs in and opens the transactions screen from the navigation: the rail where the window is
// wide enough for one, else the bottom bar.
Transactions* openTransactions(DemoShopWindow& road)
{
    if (!road.loginByKeyboard(QStringLiteral("1234")) || !road.openMenu(MyNavigation::kTransactions))
        return nullptr;
    return road.waitForShown<Transactions>();
}

// The cashier picks the tab; the keyboard is on the tab bar, behind the form to come.
bool pickTab(Transactions* screen, int tab)
{
    QTabWidget* tabs = screen->tabs();
    if (!tabs)
        return false;
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    if (!QTest::qWaitFor([tabs, tab] { return tabs->currentIndex() == tab; }, 5000))
        return false;
    tabs->tabBar()->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([tabs] { return QApplication::focusWidget() == tabs->tabBar(); }, 5000);
}

} // namespace

class TestUiTransactionsKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void searchFormsTakeTheKeyboard_data();
    void searchFormsTakeTheKeyboard();
    void keysRightAfterF3AreKept_data();
    void keysRightAfterF3AreKept();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
    void statusChangeAfterMarkAllRead_data();
    void statusChangeAfterMarkAllRead();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiTransactionsKeyboard::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
}

void TestUiTransactionsKeyboard::searchFormsTakeTheKeyboard_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tab"); // 0 the receipts, 1 the incoming e-invoices
    QTest::addColumn<bool>("byButton"); // the search button, or F3
    // The last receipt's answer is slow: the cashier types before the prefix has come.
    QTest::addColumn<bool>("slowPrefix");
    QTest::newRow("receipts, 1280, F3") << 1280 << 0 << false << false;
    QTest::newRow("receipts, 1280, button") << 1280 << 0 << true << false;
    QTest::newRow("receipts, 450, F3") << 450 << 0 << false << false;
    QTest::newRow("receipts, 450, button") << 450 << 0 << true << false;
    QTest::newRow("receipts, 450, typed before the prefix came") << 450 << 0 << false << true;
    QTest::newRow("e-invoices, 1280, F3") << 1280 << 1 << false << false;
    QTest::newRow("e-invoices, 450, button") << 450 << 1 << true << false;
}

void TestUiTransactionsKeyboard::searchFormsTakeTheKeyboard()
{
    QFETCH(int, width);
    QFETCH(int, tab);
    QFETCH(bool, byButton);
    QFETCH(bool, slowPrefix);
    DemoShopWindow road(*m_sim, width, 800);
    Transactions* screen = openTransactions(road);
    QVERIFY(screen);
    QVERIFY(pickTab(screen, tab));

    if (slowPrefix)
        m_sim->delay(QStringLiteral("invoices/last"), 1500, 1);
    if (byButton)
        QTest::mouseClick(screen->searchButton(), Qt::LeftButton);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);

    if (tab == 1) {
        auto* form = road.waitForShown<EInvoiceSearch>();
        QVERIFY(form);
        auto* date = form->findChild<DateDropdownItem*>();
        QVERIFY(date);
        QTRY_VERIFY2(QApplication::focusWidget() == date->field(), qPrintable(focusName()));
        return;
    }
    auto* form = road.waitForShown<NumberSearch>();
    QVERIFY(form);
    QTRY_VERIFY2(QApplication::focusWidget() == form->numberEdit(), qPrintable(focusName()));
    QString prefix;
    if (!slowPrefix) {
        // The form is ready when its check lists are built.
        QTRY_COMPARE(form->checkLists().size(), 3);
        prefix = form->numberController()->text();
        QVERIFY(prefix.endsWith(QLatin1Char('-')));
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("73"));
    if (slowPrefix) {
        // The counter typed early goes after the prefix when it comes.
        QTRY_COMPARE_WITH_TIMEOUT(form->checkLists().size(), 3, 5000);
        QVERIFY(form->numberController()->text().endsWith(QLatin1String("-73")));
        QCOMPARE(form->numberEdit()->cursorPosition(), form->numberEdit()->text().size());
        return;
    }
    QCOMPARE(form->numberController()->text(), prefix + QStringLiteral("73"));
}

void TestUiTransactionsKeyboard::keysRightAfterF3AreKept_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tab");
    QTest::newRow("receipts, 1280") << 1280 << 0;
    QTest::newRow("e-invoices, 1280") << 1280 << 1;
    QTest::newRow("e-invoices, 450") << 450 << 1;
}

// F3 and a digit typed together, as a programmable key sends them: both are queued before the
// event loop turns, and each goes to the control that has the keyboard when it is handled.
void TestUiTransactionsKeyboard::keysRightAfterF3AreKept()
{
    QFETCH(int, width);
    QFETCH(int, tab);
    DemoShopWindow road(*m_sim, width, 800);
    Transactions* screen = openTransactions(road);
    QVERIFY(screen);
    QVERIFY(pickTab(screen, tab));

    // Each key goes to whatever has the keyboard when its turn comes; the digit's receiver is kept.
    QPointer<QWidget> digitReceiver;
    QMetaObject::invokeMethod(
        qApp, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        qApp,
        [&digitReceiver] {
            digitReceiver = QApplication::focusWidget();
            QTest::keyClick(digitReceiver, Qt::Key_7);
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(digitReceiver);

    if (tab == 1) {
        // The date range opens the form; it is filled from its menu, so only its focus is seen.
        auto* form = road.waitForShown<EInvoiceSearch>();
        QVERIFY(form);
        auto* date = form->findChild<DateDropdownItem*>();
        QVERIFY(date);
        QVERIFY2(digitReceiver == date->field(), qPrintable(focusName(digitReceiver)));
        return;
    }
    auto* form = road.waitForShown<NumberSearch>();
    QVERIFY(form);
    QVERIFY2(digitReceiver == form->numberEdit(), qPrintable(focusName(digitReceiver)));
    QTRY_COMPARE(form->checkLists().size(), 3);
    QVERIFY2(form->numberController()->text().endsWith(QLatin1String("-7")), qPrintable(form->numberController()->text()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->numberEdit()));
}

void TestUiTransactionsKeyboard::tabFollowsReadingOrder_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tab");
    QTest::newRow("receipts, 1280") << 1280 << 0;
    QTest::newRow("incoming e-invoices, 1280") << 1280 << 1;
    QTest::newRow("outgoing e-invoices, 1280") << 1280 << 2;
}

// From the page tab down through the list's header to the list, and the same stops back.
void TestUiTransactionsKeyboard::tabFollowsReadingOrder()
{
    QFETCH(int, width);
    QFETCH(int, tab);
    DemoShopWindow road(*m_sim, width, 800);
    Transactions* screen = openTransactions(road);
    QVERIFY(screen);
    QVERIFY(pickTab(screen, tab));
    // The rows are a stop once the day's receipts (or e-invoices) are in.
    auto* rows = screen->tabs()->currentWidget()->findChild<QListView*>(
        tab == 0 ? QStringLiteral("transactionRows") : QStringLiteral("eInvoiceRows"));
    QVERIFY(rows);
    QTRY_VERIFY(rows->isVisible());
    const QStringList faults = reading_order::check(screen, screen->tabs()->tabBar());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestUiTransactionsKeyboard::statusChangeAfterMarkAllRead_data()
{
    QTest::addColumn<int>("entry"); // of the page's actions menu
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("status");
    QTest::newRow("accept") << 0 << QString() << QStringLiteral("Approved");
    QTest::newRow("reject") << 1 << QStringLiteral("Nije naruceno") << QStringLiteral("Rejected"); // typed: ASCII keys
}

// An e-invoice's page stays open beside its list while the list loads anew (mark-all-read): a
// status changed from the page shows in the row of the list that is shown, as the middleware
// holds it.
void TestUiTransactionsKeyboard::statusChangeAfterMarkAllRead()
{
    QFETCH(int, entry);
    QFETCH(QString, comment);
    QFETCH(QString, status);
    // The unread count comes afresh from the reset simulator, not from the last row's socket.
    WsUtils::resetForTests();
    DemoShopWindow road(*m_sim, 1400, 800);
    Transactions* screen = openTransactions(road);
    QVERIFY(screen);
    QVERIFY(pickTab(screen, 1));
    ETransactions* list = screen->incomingList();
    QVERIFY(list);
    const auto rowOf = [list](const QString& number) {
        const QList<EInvoice>& shown = list->model()->invoices();
        for (int row = 0; row < shown.size(); ++row) {
            if (shown[row].invoiceNumber == number)
                return row;
        }
        return -1;
    };
    const QString number = QStringLiteral("МБ-7802");
    QTRY_VERIFY(rowOf(number) >= 0);
    const qint64 id = list->model()->invoices().at(rowOf(number)).invoiceId.value_or(0);

    // Return on its row opens its page beside the list.
    QListView* view = list->view();
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    view->setCurrentIndex(list->model()->index(rowOf(number)));
    QTest::keyClick(view, Qt::Key_Return);
    PdfViewPage* page = nullptr;
    QTRY_VERIFY((page = road.window->findChild<PdfViewPage*>(QString::number(id))) && page->isVisible());

    // Mark all read, confirmed by Return: the list loads again under the open page.
    QTRY_VERIFY(list->markAllReadButton()->isEnabled());
    QSignalSpy loaded(list, &ETransactions::loaded);
    QTest::mouseClick(list->markAllReadButton(), Qt::LeftButton);
    YesNoDialog* question = nullptr;
    QTRY_VERIFY((question = road.window->findChild<YesNoDialog*>(QStringLiteral("markAllReadQuestion"))) != nullptr);
    QTRY_VERIFY(question->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(loaded.wait(15000));
    QTRY_VERIFY(rowOf(number) >= 0);
    QVERIFY(page->isVisible());

    // The page's action, its comment and its question, each by Return.
    page->actionsMenuButton()->menu()->actions().at(entry)->trigger();
    EInvoiceComment* form = nullptr;
    QTRY_VERIFY((form = road.waitForShown<EInvoiceComment>()) != nullptr);
    QTRY_VERIFY(form->isAncestorOf(QApplication::focusWidget()));
    if (!comment.isEmpty())
        QTest::keyClicks(QApplication::focusWidget(), comment);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY((question = road.window->findChild<YesNoDialog*>(QStringLiteral("statusChangeQuestion"))) != nullptr);
    QTRY_VERIFY(question->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!road.window->findChild<EInvoiceComment*>(), 15000);

    const EInvoice held = awaitTask(PosMwUtils::getETransaction(id, QStringLiteral("purchase"), false));
    QCOMPARE(held.status.value_or(QString()), status);
    QTRY_COMPARE(list->model()->index(rowOf(number)).data(EInvoicesModel::AmountStatusRole).toString(),
                 EInvoicesModel::amountStatus(held));
}

QTEST_MAIN(TestUiTransactionsKeyboard)
#include "test_ui_transactions_keyboard.moc"
