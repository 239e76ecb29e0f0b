// The print road driven through the print panel against the simulator: what is sent, what the
// cashier sees, where the screen goes after each result, and what never happens twice.
#include "print_ui_fixture.h"

#include "routes_payments.h"
#include "sim_server.h"
#include "screens/invoice/payment_dialog.h"
#include "widgets/alert_dialog.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/loading_widget.h"

#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QToolButton>

using namespace std::chrono_literals;

// Drives one shared simulator through many short scenarios. Each test builds a fixture around it,
// usually puts a 730 bill with chosen payments into the data service, and starts the road by
// button, key handler or direct call. It then compares the road's optional result, the requests
// the simulator logged, the toasts, alerts and overlays, and the bill left behind. An empty result
// means the road stopped before it had a print result to report; otherwise it is one of the
// print_result values. Dialogs that need a person are replaced through PrintRoadSeams before the
// press. The metatypes let payments and transaction types serve as data-table columns.
Q_DECLARE_METATYPE(QList<Payment>)
Q_DECLARE_METATYPE(TransactionType)

namespace {

// Searches the whole overlay stack and not just its top, because a progress dialog may lie above
// the loader.
bool spinnerShows(Navigator* navigator)
{
    for (QWidget* overlay : navigator->overlays()) {
        if (qobject_cast<FullScreenLoader*>(overlay))
            return true;
    }
    return false;
}

// Blocks until the query has answered. No transaction and a transaction without a number both give
// an empty string, so tests compare a value taken before the sale with one taken after it.
QString lastReceiptNumber()
{
    const auto last = awaitTask(PosMwUtils::getLastTransaction());
    return last ? last->invoiceResponse.invoiceNumber.value_or(QString()) : QString();
}

// Held until the button has taken it as a long press, however late a loaded machine runs its timer.
void longPress(LongPressButton* button)
{
    // The spy has to exist before the press, or an early signal would go uncounted.
    QSignalSpy held(button, &LongPressButton::longPressed);
    QTest::mousePress(button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(held.count(), 1, 10000);
    QTest::mouseRelease(button, Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestUiPrintRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cashSaleWithChange();
    void changeControlRefusalsSendNothing_data();
    void changeControlRefusalsSendNothing();
    void tapLongPressAndF10();
    void aSecondPressWhileTheRoadRunsDoesNothing();
    void maximumAmount();
    void emptyBill();
    void rightsAreCheckedAtPrint_data();
    void rightsAreCheckedAtPrint();
    void paymentsBelowTheSumOpenThePaymentDialog();
    void printerNotReadyKeepsTheBill();
    void pinRequiredThenTheSameBodyAgain();
    void fiscalisedButFailedClearsTheBill_data();
    void fiscalisedButFailedClearsTheBill();
    void timeOutThatStillFiscalisesLeavesOneReceipt();
    void afterTheReceipt_data();
    void afterTheReceipt();
    void advanceGoesThroughItsDialogWithoutChangeControl();
    void emailRoadSetsTheAddressAndSkipsThePrinter();
    void instantPaymentWithoutAnAllowedMethodSendsNothing();
    void instantPaymentSendsTheGatewayTransaction();
    void cardTerminalProgressGoesWithTheRoad();
    void panelLooks();
    void aPanelClosedMidRoadLeavesNothingBehind();
    void cloudPdfGoesToThePrintDialog();

private:
    // Lives as long as the test object, so all tests talk to the same simulator while each builds
    // its own fixture on top of it.
    SimHarness m_sim;
};

// 1000 in cash on a bill of 730 leaves 270 change. That is less than the cash given, so the change
// control lets it through.
void TestUiPrintRoad::cashSaleWithChange()
{
    PrintUiFixture f(m_sim);
    bill730({ pay(1000, PaymentType::Cash) });
    // Read before the press; only a number that differs afterwards shows that a new receipt was
    // made.
    const QString before = lastReceiptNumber();

    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));

    QCOMPARE(f.submissions().size(), qsizetype(1));
    // Comparing the dumped text covers the whole body at once, so an extra or missing field fails
    // as surely as a wrong value.
    QCOMPARE(json::dump(PrintUiFixture::bodyOf(f.submissions().first())), cashSale730Body());
    const QString number = lastReceiptNumber();
    QVERIFY(number != before);
    QCOMPARE(f.ds().lastInvoiceNumber, number);
    // A fresh bill, and the page of the panel has closed.
    QTRY_VERIFY(f.ds().invoice.items.isEmpty());
    // A fresh bill is not without payments: it starts with a single payment of 0.
    QCOMPARE(f.ds().invoice.payment.size(), qsizetype(1));
    QCOMPARE(f.ds().invoice.payment.first().amount, 0.0);
    QTRY_COMPARE(f.topRoute(), QStringLiteral("route:home"));
    QVERIFY(!spinnerShows(f.navigator()));
    QVERIFY(f.alerts().isEmpty());
    QVERIFY(f.toasts().isEmpty());
}

void TestUiPrintRoad::changeControlRefusalsSendNothing_data()
{
    // The total is 730 in each row. Card 1000 gives 270 change with no cash to take it from; cash
    // 100 plus card 900 gives 270 change against only 100 cash; cash 700 is 30 short.
    QTest::addColumn<QList<Payment>>("payments");
    QTest::newRow("card above the total: change without cash") << QList<Payment> { pay(1000, PaymentType::Card) };
    QTest::newRow("change not smaller than the cash")
        << QList<Payment> { pay(100, PaymentType::Cash), pay(900, PaymentType::Card) };
    QTest::newRow("underpaid") << QList<Payment> { pay(700, PaymentType::Cash) };
}

void TestUiPrintRoad::changeControlRefusalsSendNothing()
{
    QFETCH(QList<Payment>, payments);
    PrintUiFixture f(m_sim);
    bill730(payments);
    // Cleared after the set-up, so that whatever is in the journal later was caused by the press.
    f.sim().clearJournal();

    QCOMPARE(f.pressAndWait(), std::nullopt);
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("strictChangeControlError") });
    // The whole journal is checked, not just the submissions: a refused bill must not cause even a
    // printer status request.
    QVERIFY(f.sim().journal().isEmpty());
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    // The payments stay exactly as entered, so the cashier can correct them and press again.
    QCOMPARE(f.ds().invoice.payment, payments);
    QCOMPARE(f.navigator()->currentPage(), f.host().data());
}

void TestUiPrintRoad::tapLongPressAndF10()
{
    PrintUiFixture f(m_sim);
    // An embedded panel stays open after a receipt, which lets one button and one spy serve all
    // four prints below.
    f.road()->setEmbedded(true);
    LongPressButton* button = f.panel()->printButton();
    QSignalSpy finished(f.road(), &PrintRoad::finished);

    // "longPressPrint" absent: a tap only says how to print.
    bill730({ pay(730, PaymentType::Cash) });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("longPresAlert") });
    // Gives a road started by mistake time to finish; a count of 0 read straight after the click
    // would prove little.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(f.submissions().size(), qsizetype(0));

    // A long press prints, with the mouse and with the Space key held.
    longPress(button);
    // The finished count and the submissions both run on through the test, so each further print
    // must raise each of them by exactly one.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(f.submissions().size(), qsizetype(1));
    bill730({ pay(730, PaymentType::Cash) });
    button->setFocus();
    // A spy of its own for the key, since the one inside longPress ended with that call.
    QSignalSpy heldByKey(button, &LongPressButton::longPressed);
    QTest::keyPress(button, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(heldByKey.count(), 1, 10000);
    QTest::keyRelease(button, Qt::Key_Space);
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(f.submissions().size(), qsizetype(2));

    // F10 prints whatever the preference says.
    bill730({ pay(730, PaymentType::Cash) });
    // Calls the panel's handler directly, without sending a key event.
    f.panel()->printKeyPressed();
    QTRY_COMPARE(finished.count(), 3);
    QCOMPARE(f.submissions().size(), qsizetype(3));

    // "disabled": a tap prints.
    f.prefs().set(pref::longPressPrint, false);
    bill730({ pay(730, PaymentType::Cash) });
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 4);
    QCOMPARE(f.submissions().size(), qsizetype(4));
    // Still the one toast from the first tap: none of the four prints added another.
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("longPresAlert") });
}

void TestUiPrintRoad::aSecondPressWhileTheRoadRunsDoesNothing()
{
    PrintUiFixture f(m_sim);
    bill730({ pay(730, PaymentType::Cash) });
    // Holds the answer back for 400 ms, so the road is still running when the further attempts
    // arrive.
    f.sim().delay(QStringLiteral("invoices"), 400, 1, QStringLiteral("POST"));
    QSignalSpy finished(f.road(), &PrintRoad::finished);

    // Called on the road directly because pressAndWait would return only after the road had ended,
    // too late to press again.
    f.road()->press(true);
    QTRY_VERIFY(spinnerShows(f.navigator()));
    QVERIFY(f.road()->isRunning());
    // Three ways in are tried during the run: a press, the print key and the e-mail road. All must
    // be ignored, not queued.
    f.road()->press(true);
    f.panel()->printKeyPressed();
    f.road()->sendAsEmail();
    QTRY_COMPARE(finished.count(), 1);
    // A queued second run would show up in this pause as another finished signal.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(f.submissions().size(), qsizetype(1));
    // The panel is not embedded here, so its page closes after the sale and the road may already
    // be gone; hence the null check.
    QVERIFY(!f.road() || !f.road()->isRunning());
    QVERIFY(!spinnerShows(f.navigator()));
}

void TestUiPrintRoad::maximumAmount()
{
    PrintUiFixture f(m_sim);
    f.road()->setEmbedded(true);
    // The limit is 0.01 below the total of 730, the smallest step that must be refused.
    f.prefs().setDouble(QStringLiteral("maxInvoiceAmount"), 729.99);
    bill730({ pay(730, PaymentType::Cash) });
    QCOMPARE(f.pressAndWait(), std::nullopt);
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("maxInvoiceAmountOverLimit") });
    QCOMPARE(f.submissions().size(), qsizetype(0));

    // A total equal to the maximum passes.
    f.prefs().setDouble(QStringLiteral("maxInvoiceAmount"), 730);
    // No new bill is set: the refused press left the old one in place, and this press prints it.
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    QCOMPARE(f.submissions().size(), qsizetype(1));
}

void TestUiPrintRoad::emptyBill()
{
    PrintUiFixture f(m_sim);
    int emailDialogs = 0;
    // Counts openings in the outer lambda and hands back a task that does nothing. The coroutine
    // lambda captures nothing on purpose: captures live in the lambda object, here a temporary,
    // and a coroutine that used them after it was gone would read dead memory.
    PrintRoadSeams::instance().emailDialog = [&emailDialogs](QPointer<QWidget>, PrintRoadSeams::Send) -> QCoro::Task<void> {
        ++emailDialogs;
        return []() -> QCoro::Task<void> { co_return; }();
    };
    QCOMPARE(f.pressAndWait(), std::nullopt);
    // Created after the first press, so it counts the e-mail road alone.
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.road()->sendAsEmail();
    QTRY_COMPARE(finished.count(), 1);
    // One toast from the press and one from the e-mail road; the e-mail dialog must not open for a
    // bill without items.
    QCOMPARE(f.toasts(), (QStringList { QStringLiteral("emptyInvoice"), QStringLiteral("emptyInvoice") }));
    QCOMPARE(emailDialogs, 0);
    QCOMPARE(f.submissions().size(), qsizetype(0));
}

// Each row pairs a transaction type with the right it needs, and the toast must name that right.
void TestUiPrintRoad::rightsAreCheckedAtPrint_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<TransactionType>("transaction");
    QTest::addColumn<QString>("toast");
    QTest::newRow("no Normal") << "Normal" << TransactionType::Sale << "printRightMissing(p=Normal)";
    QTest::newRow("no Refund") << "Refund" << TransactionType::Refund << "printRightMissing(p=Refund)";
}

void TestUiPrintRoad::rightsAreCheckedAtPrint()
{
    QFETCH(QString, right);
    QFETCH(TransactionType, transaction);
    QFETCH(QString, toast);
    PrintUiFixture f(m_sim);
    // The right is withdrawn before the press with the panel already built, so the check has to
    // read the rights at the press and not remember them.
    f.ds().cashier->accessRights["invoice"][right.toStdString()] = false;
    bill730({ pay(730, PaymentType::Cash) });
    f.ds().invoice.transactionType = transaction;
    QCOMPARE(f.pressAndWait(), std::nullopt);
    QCOMPARE(f.toasts(), QStringList { toast });
    QCOMPARE(f.submissions().size(), qsizetype(0));

    // Nobody logged in holds no right either.
    f.ds().cashier.reset();
    QCOMPARE(f.pressAndWait(), std::nullopt);
    QCOMPARE(f.submissions().size(), qsizetype(0));
}

void TestUiPrintRoad::paymentsBelowTheSumOpenThePaymentDialog()
{
    PrintUiFixture f(m_sim);
    // A Normal sale whose payments sum to 0 passes the change control and stops here.
    bill730({ pay(0, PaymentType::Cash) });
    QCOMPARE(f.pressAndWait(), std::nullopt);
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("paymentLtSum") });
    QTRY_VERIFY(f.topOverlay<ModalSheet>());
    // The payment dialog sits inside the modal sheet as its content, already carrying the bill's
    // total of 730.
    auto* dialog = qobject_cast<PaymentDialog*>(f.topOverlay<ModalSheet>()->content());
    QVERIFY(dialog);
    QCOMPARE(dialog->total(), 730.0);
    QCOMPARE(f.submissions().size(), qsizetype(0));
    // Taken down by hand, because the last check of this test requires that no sheet is open.
    f.navigator()->removeOverlay(f.topOverlay<ModalSheet>());

    // A refund paid below its total stops at the change control instead.
    bill730({ pay(100, PaymentType::Cash) });
    f.ds().invoice.transactionType = TransactionType::Refund;
    QCOMPARE(f.pressAndWait(), std::nullopt);
    // Toasts add up within a fixture and paymentLtSum is still first in the list, so the newest is
    // read. The refund is 630 short.
    QCOMPARE(f.toasts().last(), QStringLiteral("strictChangeControlError"));
    QVERIFY(!f.topOverlay<ModalSheet>());
}

void TestUiPrintRoad::printerNotReadyKeepsTheBill()
{
    PrintUiFixture f(m_sim);
    QVERIFY(f.sim().setModes(Json { { "printerStatus", 2 }, { "printerDescription", "No paper" } }));
    bill730({ pay(1000, PaymentType::Cash) });
    // A refusal by the printer is a real print result, unlike the empty result of the checks that
    // run before it.
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::refused));
    QCOMPARE(f.alerts().size(), qsizetype(1));
    QVERIFY(f.alerts().first().startsWith(QStringLiteral("printErr2")));
    // The printer is asked before the sale is submitted. That order is what allows the bill to be
    // kept: nothing has been signed yet.
    QCOMPARE(f.submissions().size(), qsizetype(0));
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(1000, PaymentType::Cash) }));
    QCOMPARE(f.navigator()->currentPage(), f.host().data());
    QVERIFY(!spinnerShows(f.navigator()));
}

void TestUiPrintRoad::pinRequiredThenTheSameBodyAgain()
{
    PrintUiFixture f(m_sim);
    QVERIFY(f.sim().setModes(Json { { "pinRequired", true }, { "pin", "1234" } }));
    bill730({ pay(1000, PaymentType::Cash) });
    // Here the invoice is posted and turned down, in contrast to a printer that is not ready; this
    // is why two posts are counted at the end.
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::needsPin));
    QCOMPARE(f.alerts(), QStringList { QStringLiteral("requiredPinAlert") });
    QTRY_COMPARE(f.topRoute(), QStringLiteral("route:cardPin"));
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));

    // The PIN is entered; back on the panel the same bill prints with a new press.
    QVERIFY(f.sim().setModes(Json { { "pinRequired", false } }));
    f.navigator()->pop();
    QCOMPARE(f.navigator()->currentPage(), f.host().data());
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    const auto posts = f.submissions();
    QCOMPARE(posts.size(), qsizetype(2));
    // Equal bodies show that the refused attempt changed nothing in the bill that goes into the
    // request.
    QCOMPARE(json::dump(PrintUiFixture::bodyOf(posts.at(1))), json::dump(PrintUiFixture::bodyOf(posts.at(0))));
}

// Both rows end in the same state and differ in the road taken, in how the failure is produced and
// in the dialog's text.
void TestUiPrintRoad::fiscalisedButFailedClearsTheBill_data()
{
    QTest::addColumn<bool>("email");
    QTest::addColumn<QString>("dialogText");
    QTest::newRow("print") << false << "printErrorDialog";
    QTest::newRow("e-mail") << true << "emailErrorDialog";
}

void TestUiPrintRoad::fiscalisedButFailedClearsTheBill()
{
    QFETCH(bool, email);
    QFETCH(QString, dialogText);
    PrintUiFixture f(m_sim);
    if (email) {
        // The receipt is signed, the mail cannot go: the answer carries the fiscal result.
        const auto signedBefore = awaitTask(PosMwUtils::getLastTransaction());
        QVERIFY(signedBefore);
        // The answer is a 500 that still contains an invoiceResponse, which tells the client the
        // receipt exists in spite of the error. The latest transaction supplies a well-formed one,
        // so the simulator must already hold a receipt.
        Json refusal { { "message", "Mail server down" }, { "statusCode", 500 },
                       { "invoiceResponse", signedBefore->invoiceResponse.toJson() } };
        f.sim().failNext(QStringLiteral("invoices"), 500, refusal, 1, QStringLiteral("POST"));
    } else {
        QVERIFY(f.sim().setModes(Json { { "printFailure", "Printer jammed" } }));
    }
    // Skips the dialog and sends to a given address at once. Set for both rows, but only the
    // e-mail road uses it.
    PrintRoadSeams::instance().emailDialog = [](QPointer<QWidget>, PrintRoadSeams::Send send) {
        return send(QStringLiteral("kupac@example.rs"), nullptr);
    };
    bill730({ pay(1000, PaymentType::Cash) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    if (email)
        f.road()->sendAsEmail();
    else
        f.road()->press(true);
    QTRY_COMPARE(finished.count(), 1);
    // The signal's single argument arrives as a QVariant holding the optional result.
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::failedAfterFiscal));
    QCOMPARE(f.alerts().size(), qsizetype(1));
    QVERIFY(f.alerts().first().startsWith(QStringLiteral("printErr")));
    // The bill must go although the road failed: the receipt is already signed, and a kept bill
    // could be fiscalised a second time.
    QVERIFY(f.ds().invoice.items.isEmpty());
    auto* dialog = f.topOverlay<YesNoDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), dialogText);
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("ok"));
    QVERIFY(!dialog->backButton());
    QVERIFY(!spinnerShows(f.navigator()));
    f.screenshot(QStringLiteral("fiscalised-but-failed-") + (email ? QStringLiteral("email") : QStringLiteral("print")));
    // Not dismissible: Escape leaves it up, only its button closes it.
    QTest::keyClick(dialog->confirmButton(), Qt::Key_Escape);
    QCOMPARE(f.topOverlay<YesNoDialog>(), dialog);
    QVERIFY(dialog->isVisible());
    dialog->confirmButton()->click();
    QVERIFY(!f.topOverlay<YesNoDialog>());
}

void TestUiPrintRoad::timeOutThatStillFiscalisesLeavesOneReceipt()
{
    PrintUiFixture f(m_sim);
    f.road()->setEmbedded(true);
    bill730({ pay(1000, PaymentType::Cash) });
    // Read while the normal time limit still applies, before it is cut to 20 ms.
    const QString before = lastReceiptNumber();
    // The client gives up on the submission; the middleware still signs it a little later.
    HttpUtils::setTimeoutSecond(20ms);
    f.sim().delay(QStringLiteral("invoices"), 2000, 1, QStringLiteral("POST"));

    // The outcome is unknown at this point, so the bill is kept and the cashier is told so.
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::refused));
    QCOMPARE(f.alerts(), QStringList { QStringLiteral("printOutcomeUnknown") });
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    // Restored before the polling below, whose queries need a normal limit to be answered.
    HttpUtils::setTimeoutSecond(2000ms);
    QTRY_VERIFY_WITH_TIMEOUT(lastReceiptNumber() != before, 15000);
    const QString number = lastReceiptNumber();

    // The second press finds the receipt: nothing is sent again and the bill is cleared.
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::failedAfterFiscal));
    QCOMPARE(f.alerts().last(), QStringLiteral("printOutcomeConfirmed(number=%1)").arg(number));
    // The timed-out submission is the only one; a second here would mean two receipts for one
    // sale.
    QCOMPARE(f.submissions().size(), qsizetype(1));
    QCOMPARE(lastReceiptNumber(), number);
    QVERIFY(f.ds().invoice.items.isEmpty());
    QCOMPARE(f.ds().lastInvoiceNumber, number);
}

void TestUiPrintRoad::afterTheReceipt_data()
{
    // Pages counts what is left on the navigator: 1 when the panel's page has closed over home, 2
    // when the embedded host stays above it. Logout overrides embedding and leaves the login page
    // alone. The 450 wide row must end like the 900 one.
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<bool>("logout");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("top");
    QTest::addColumn<int>("pages");
    QTest::newRow("page closes") << false << false << 900 << "route:home" << 1;
    QTest::newRow("embedded panel stays") << true << false << 900 << "invoicePanelHost" << 2;
    QTest::newRow("logout: login alone") << true << true << 900 << "route:login" << 1;
    QTest::newRow("narrow page closes") << false << false << 450 << "route:home" << 1;
}

void TestUiPrintRoad::afterTheReceipt()
{
    QFETCH(bool, embedded);
    QFETCH(bool, logout);
    QFETCH(int, width);
    QFETCH(QString, top);
    QFETCH(int, pages);
    PrintUiFixture f(m_sim, QSize(width, 700));
    f.road()->setEmbedded(embedded);
    f.ds().postPrintLogout = logout;
    // A card payment of exactly 730 leaves no change, so it passes the change control without any
    // cash.
    bill730({ pay(730, PaymentType::Card) });
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    QTRY_COMPARE(f.topRoute(), top);
    QCOMPARE(f.navigator()->pageCount(), pages);
    QVERIFY(f.ds().invoice.items.isEmpty());
    QVERIFY(!spinnerShows(f.navigator()));
}

void TestUiPrintRoad::advanceGoesThroughItsDialogWithoutChangeControl()
{
    PrintUiFixture f(m_sim);
    f.road()->setEmbedded(true);
    bool opened = false;
    // Plays the cashier who enters an advance and confirms. Returning the task from proceed lets
    // the road wait for the rest of the sale.
    PrintRoadSeams::instance().advancePayment = [&opened](QPointer<QWidget>, PrintRoadSeams::Proceed proceed) {
        opened = true;
        DataService::instance().advancePayment = QList<AdvancePayment> { AdvancePayment { .label = QStringLiteral("Ђ"), .amount = 300 } };
        return proceed();
    };
    // Paid by card above the total: the change control would refuse it.
    bill730({});
    f.ds().invoice.invoiceType = InvoiceType::Advance;
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    QVERIFY(opened);
    QVERIFY(f.toasts().isEmpty());
    QCOMPARE(f.submissions().size(), qsizetype(1));
    const Json body = PrintUiFixture::bodyOf(f.submissions().first());
    // The amount sent is the 300 of the advance entry, as a single cash payment, and not the
    // bill's total of 730.
    QCOMPARE(json::dump(body["invoiceRequest"]["payment"]), QByteArray("[{\"amount\":300.0,\"paymentType\":\"Cash\"}]"));
}

void TestUiPrintRoad::emailRoadSetsTheAddressAndSkipsThePrinter()
{
    PrintUiFixture f(m_sim);
    f.road()->setEmbedded(true);
    // The printer is out of paper: an e-mail does not need it.
    QVERIFY(f.sim().setModes(Json { { "printerStatus", 2 } }));
    PrintRoadSeams::instance().emailDialog = [](QPointer<QWidget>, PrintRoadSeams::Send send) {
        return send(QStringLiteral("kupac@example.rs"), nullptr);
    };
    bill730({ pay(730, PaymentType::Cash) });
    // Goes through the panel's menu, so the wiring of its first action is covered too.
    f.panel()->sendMenu()->actions().first()->trigger();
    QTRY_COMPARE(f.submissions().size(), qsizetype(1));
    const Json body = PrintUiFixture::bodyOf(f.submissions().first());
    QCOMPARE(json::dump(body["invoiceRequest"]["email"]), QByteArray("\"kupac@example.rs\""));
    // No device request at all: the e-mail road does not even ask for the printer's status.
    QCOMPARE(f.sim().journal(QStringLiteral("device/")).size(), qsizetype(0));
    // The first road has to clear its bill before the next one is set, or it could clear the new
    // one instead.
    QTRY_VERIFY(f.ds().invoice.items.isEmpty());

    // A press of print forgets the address again.
    bill730({ pay(730, PaymentType::Cash) });
    // Puts an address on the bill as if left from an earlier e-mail; the press must send null in
    // its place.
    f.ds().invoice.email = QStringLiteral("kupac@example.rs");
    QVERIFY(f.sim().setModes(Json { { "printerStatus", 0 } }));
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    QCOMPARE(json::dump(PrintUiFixture::bodyOf(f.submissions().last())["invoiceRequest"]["email"]), QByteArray("null"));
}

void TestUiPrintRoad::instantPaymentWithoutAnAllowedMethodSendsNothing()
{
    PrintUiFixture f(m_sim);
    QVERIFY(f.ds().isLumoEnabled());
    // Switches off both instant-payment methods at the gateway, which leaves the cashier nothing
    // to choose from.
    mwsim::PaymentRoutes::configureGateway(m_sim.server().context(),
        Json { { "ipsStatus", { { "allowIpsSkeniraj", false }, { "allowIpsPokazi", false } } } });
    bill730({ pay(730, PaymentType::MobileMoney) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.road()->press(true);
    // The road waits on this alert until it is closed, so the test presses without waiting and
    // clicks the button itself.
    QTRY_VERIFY(f.topOverlay<AlertDialog>());
    QCOMPARE(f.topOverlay<AlertDialog>()->message(), QStringLiteral("ipsNoPaymentMethodAllowed"));
    f.topOverlay<AlertDialog>()->okButton()->click();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::nullopt);
    QCOMPARE(f.submissions().size(), qsizetype(0));
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
}

void TestUiPrintRoad::instantPaymentSendsTheGatewayTransaction()
{
    PrintUiFixture f(m_sim);
    f.road()->setEmbedded(true);
    QPointer<QWidget> progressDialog;
    // Answers the choice of method at once with a default value, so no chooser opens.
    PrintRoadSeams::instance().chooseInstantPayment = [](QPointer<QWidget>) {
        return []() -> QCoro::Task<std::optional<InstantPaymentMethod>> { co_return InstantPaymentMethod {}; }();
    };
    // Paid through the simulator's gateway, as the instant-payment step does.
    QString paidId;
    PrintRoadSeams::instance().instantPayment = [&progressDialog, &paidId](QPointer<PrintRoad> road, std::optional<QString>) {
        progressDialog = new QLabel(QStringLiteral("paying"));
        road->showProgressDialog(progressDialog);
        // The id's address is a parameter and not a capture: parameters are copied into the
        // coroutine and survive the co_await, while captures would go with the temporary lambda.
        // The paidId it points to outlives the road, because pressAndWait returns only at its end.
        return [](QString* id) -> QCoro::Task<InstantPaymentOutcome> {
            const LumoResult paid = co_await PosMwUtils::lumoPayment(std::nullopt, 730);
            *id = paid.transactionPublic ? paid.transactionPublic->id.value_or(QString()) : QString();
            co_return InstantPaymentOutcome { InstantPaymentOutcome::Status::Paid, *id, std::nullopt };
        }(&paidId);
    };
    bill730({ pay(730, PaymentType::MobileMoney) });
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    const Json body = PrintUiFixture::bodyOf(f.submissions().first());
    // Checked first, so that an empty id on both sides cannot pass for a match.
    QVERIFY(!paidId.isEmpty());
    QCOMPARE(QString::fromStdString(body["lumoTransactionId"].get<std::string>()), paidId);
    // The road disposes of a dialog given to showProgressDialog when it ends; the QPointer turns
    // null with the label.
    QVERIFY(!progressDialog);
    QVERIFY(!f.road()->progressDialogShown());

    // A declined payment: its error, and nothing is fiscalised.
    PrintRoadSeams::instance().instantPayment = [](QPointer<PrintRoad>, std::optional<QString>) {
        return []() -> QCoro::Task<InstantPaymentOutcome> {
            co_return InstantPaymentOutcome { InstantPaymentOutcome::Status::Failed, std::nullopt, QStringLiteral("Declined") };
        }();
    };
    bill730({ pay(730, PaymentType::MobileMoney) });
    QCOMPARE(f.pressAndWait(), std::nullopt);
    // Still the one submission of the paid sale above; the declined one added none.
    QCOMPARE(f.submissions().size(), qsizetype(1));
    auto* dialog = f.topOverlay<YesNoDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), QStringLiteral("error:\n\nDeclined"));
    QVERIFY(!spinnerShows(f.navigator()));
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
}

void TestUiPrintRoad::cardTerminalProgressGoesWithTheRoad()
{
    PrintUiFixture f(m_sim);
    f.road()->setEmbedded(true);
    f.prefs().set(pref::prefPtEnabled, true);
    QPointer<QWidget> progressDialog;
    int opened = 0;
    // Returns nothing to wait for, so the road goes on to submit the invoice while the terminal's
    // dialog is showing.
    PrintRoadSeams::instance().cardTerminal = [&](PrintRoad& road) {
        ++opened;
        progressDialog = new QLabel(QStringLiteral("card"));
        road.showProgressDialog(progressDialog);
    };
    // Keeps the submission open for 300 ms, long enough to look at the progress dialog before the
    // road removes it.
    f.sim().delay(QStringLiteral("invoices"), 300, 1, QStringLiteral("POST"));
    bill730({ pay(730, PaymentType::Card) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.road()->press(true);
    QTRY_VERIFY(progressDialog);
    QVERIFY(f.road()->progressDialogShown());
    // The progress dialog lies above the spinner.
    QCOMPARE(f.navigator()->overlays().last(), progressDialog.data());
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!progressDialog);
    QVERIFY(!spinnerShows(f.navigator()));

    // A cash sale has no terminal to wait for.
    bill730({ pay(730, PaymentType::Cash) });
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    // Still 1 from the card sale, so the cash sale did not call the terminal.
    QCOMPARE(opened, 1);
}

void TestUiPrintRoad::panelLooks()
{
    PrintUiFixture f(m_sim);
    PrintPanel* panel = f.panel();
    QCOMPARE(panel->height(), PrintPanel::kHeight);
    QCOMPARE(panel->printButton()->text(), QStringLiteral("print"));
    QVERIFY(panel->menuButton()->isVisible());
    QCOMPARE(panel->sendMenu()->actions().size(), qsizetype(1));
    QCOMPARE(panel->sendMenu()->actions().first()->text(), QStringLiteral("invoiceToEmail"));
    f.screenshot(QStringLiteral("panel-print"));

    // With printing off the button e-mails and there is no menu.
    panel->setPrintEnabled(false);
    QCOMPARE(panel->printButton()->text(), QStringLiteral("email"));
    QVERIFY(!panel->menuButton()->isVisible());
    int emailDialogs = 0;
    // Counts the opening and returns without sending, which is why no submission may follow.
    PrintRoadSeams::instance().emailDialog = [&emailDialogs](QPointer<QWidget>, PrintRoadSeams::Send) {
        ++emailDialogs;
        return []() -> QCoro::Task<void> { co_return; }();
    };
    bill730({ pay(730, PaymentType::Cash) });
    // With printing off, the print key has to follow the button and start the e-mail road.
    panel->printKeyPressed();
    QTRY_COMPARE(emailDialogs, 1);
    QCOMPARE(f.submissions().size(), qsizetype(0));
    f.screenshot(QStringLiteral("panel-email"));
}

void TestUiPrintRoad::aPanelClosedMidRoadLeavesNothingBehind()
{
    PrintUiFixture f(m_sim);
    f.prefs().set(pref::prefPtEnabled, true);
    QPointer<QWidget> progressDialog;
    PrintRoadSeams::instance().cardTerminal = [&progressDialog](PrintRoad& road) {
        progressDialog = new QLabel(QStringLiteral("card"));
        road.showProgressDialog(progressDialog);
    };
    // The 400 ms delay leaves time to remove the page while the submission is still unanswered.
    f.sim().delay(QStringLiteral("invoices"), 400, 1, QStringLiteral("POST"));
    bill730({ pay(730, PaymentType::Card) });
    f.road()->press(true);
    QTRY_VERIFY(spinnerShows(f.navigator()));
    QVERIFY(progressDialog);

    // The panel goes while the middleware works: the progress dialog goes with the road, the
    // spinner as soon as the answer is in.
    f.navigator()->removePage(f.host());
    QTRY_VERIFY(!f.host());
    QTRY_VERIFY(!progressDialog);
    QTRY_VERIFY(!spinnerShows(f.navigator()));
    // The sale itself is fiscalised once, and a fresh bill begins.
    QTRY_COMPARE(f.submissions().size(), qsizetype(1));
    QTRY_VERIFY(f.ds().invoice.items.isEmpty());
    // Gives a late overlay or page change time to appear before the final state is checked.
    QTest::qWait(100);
    QCOMPARE(f.navigator()->overlayCount(), 0);
    QCOMPARE(f.topRoute(), QStringLiteral("route:home"));
}

void TestUiPrintRoad::cloudPdfGoesToThePrintDialog()
{
    PrintUiFixture f(m_sim);
    // The cloud setting and the printer name PDF together select the PDF printer; the check two
    // lines down confirms it before the test relies on it.
    Env::loadText("SN=SIM-0001\nCLOUD=true\n");
    f.ds().deviceSettings->operator[]("printerName") = "PDF";
    QVERIFY(f.ds().isCloudPdfPrinter());
    f.road()->setEmbedded(true);
    bill730({ pay(730, PaymentType::Cash) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.road()->press(true);
    QPrintDialog* dialog = nullptr;
    // The road opens this dialog itself, so it is found by polling the top-level widgets. The cast
    // on the last return is needed because a lambda with a deduced return type must return the
    // same type everywhere.
    QTRY_VERIFY((dialog = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QPrintDialog*>(widget); found && found->isVisible())
                return found;
        }
        return static_cast<QPrintDialog*>(nullptr);
    }()));
    // The road waits for the dialog; the receipt's PDF is what it prints.
    QCOMPARE(finished.count(), 0);
    QVERIFY(f.ds().lastInvoicePdf);
    // The PDF is kept as base64 text; decoded, it must begin with the PDF file signature.
    QVERIFY(QByteArray::fromBase64(f.ds().lastInvoicePdf->toLatin1()).startsWith("%PDF"));
    QCOMPARE(json::dump(PrintUiFixture::bodyOf(f.submissions().first())["receiptImageFormat"]), QByteArray("\"Pdf\""));
    dialog->reject();
    QTRY_COMPARE(finished.count(), 1);
    // Cancelling the dialog still ends as done, since the sale was submitted and answered before
    // the dialog opened.
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::done));
}

// Supplies main with an application object and runs the slots. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestUiPrintRoad)
#include "test_ui_print_road.moc"
