// A sale from end to end on the real current invoice panel against the simulator: lines on the
// bill, the payment split in the payment dialog, print by long press or F10, and what the
// middleware and the cashier see afterwards.
#include "print_ui_fixture.h"

#include "localization/localization.h"
#include "screens/invoice/current_invoice.h"
#include "screens/invoice/payment_dialog.h"
#include "screens/invoice/payment_shortcuts.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/loading_widget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Waits for the middleware's answer and gives an empty string when there is no transaction or it
// has no number, so a comparison before and after a sale also works for a first receipt.
QString saleLastReceiptNumber()
{
    const auto last = awaitTask(PosMwUtils::getLastTransaction());
    return last ? last->invoiceResponse.invoiceNumber.value_or(QString()) : QString();
}

// Looks through the whole overlay stack, not just its top, so a loader lying under a dialog still
// counts as shown.
bool saleSpinnerShows(Navigator* navigator)
{
    for (QWidget* overlay : navigator->overlays()) {
        if (qobject_cast<FullScreenLoader*>(overlay))
            return true;
    }
    return false;
}

// The current invoice as the home layout embeds it, on top of the fixture's pages.
CurrentInvoice* openInvoicePanel(PrintUiFixture& f)
{
    auto* panel = new CurrentInvoice(true);
    f.navigator()->push(panel);
    QTest::qWait(10);
    return panel;
}

// The bill is changed through the data service, not the panel. A failed check leaves this helper
// only, and the calling test goes on.
void addLine(const Item& item)
{
    QVERIFY(awaitTask(DataService::instance().addToInvoice(item, false)));
}

// Null while the top overlay is no sheet or the sheet holds something else, which lets the tests
// poll it until the dialog opens.
PaymentDialog* paymentDialogOnTop(PrintUiFixture& f)
{
    auto* sheet = f.topOverlay<ModalSheet>();
    return sheet ? qobject_cast<PaymentDialog*>(sheet->content()) : nullptr;
}

} // namespace

class TestUiSale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cashSaleWithChangeFromThePanel();
    void f10PrintsOnceWhileTheRoadRuns();
    void paymentsBelowTheSumReopenThePaymentDialog();
    void footRowInSerbianAtThreeWidths_data();
    void footRowInSerbianAtThreeWidths();

private:
    SimHarness m_sim;
};

void TestUiSale::cashSaleWithChangeFromThePanel()
{
    PrintUiFixture f(m_sim);
    CurrentInvoice* panel = openInvoicePanel(f);
    QVERIFY(panel->printEnabled());
    addLine(saleLine(QStringLiteral("Bread"), 2, 65.0));
    // 2 x 65 for the bread and 600 for the cheese make the 730 that the dialog must show as its
    // total.
    addLine(saleLine(QStringLiteral("Cheese"), 1, 600.0));
    const QString before = saleLastReceiptNumber();

    // Others opens the payment dialog: 1000 in cash for a bill of 730.
    panel->shortcuts()->othersButton()->click();
    QTRY_VERIFY(paymentDialogOnTop(f));
    // The guarded pointer turns null when the dialog is destroyed, so waiting for !dialog below
    // waits for the real close without touching a dead widget.
    QPointer<PaymentDialog> dialog = paymentDialogOnTop(f);
    QCOMPARE(dialog->total(), 730.0);
    QLineEdit* cash = dialog->field(PaymentType::Cash);
    // The typed digits must replace what the field holds. They fill the amount from the hundredths
    // up: 100000 becomes 1.000,00.
    cash->selectAll();
    QTest::keyClicks(cash, QStringLiteral("100000"));
    QCOMPARE(cash->text(), QStringLiteral("1.000,00"));
    QTest::keyClick(cash, Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    // The payment keeps the full 1000 handed over; the 270 of change is not taken off it.
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(1000, PaymentType::Cash) }));

    // A tap only tells how to print; holding the button prints.
    LongPressButton* print = panel->printPanel()->printButton();
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("longPresAlert") });
    // Both spies are connected before the press, so neither signal can slip by. The button is
    // released only after longPressed has come, since an earlier release would be a mere tap.
    QSignalSpy finished(panel->printPanel()->road(), &PrintRoad::finished);
    QSignalSpy held(print, &LongPressButton::longPressed);
    QTest::mousePress(print, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(held.count(), 1, 10000);
    QTest::mouseRelease(print, Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::done));

    QCOMPARE(f.submissions().size(), qsizetype(1));
    const Json body = PrintUiFixture::bodyOf(f.submissions().first());
    QCOMPARE(json::dump(body), cashSale730Body());
    const QString number = saleLastReceiptNumber();
    // A number unlike the one read before the sale shows that a new receipt was made and not an
    // old one read again.
    QVERIFY(number != before);
    QCOMPARE(f.ds().lastInvoiceNumber, number);
    // The embedded panel stays, with an empty bill.
    QTRY_VERIFY(f.ds().invoice.items.isEmpty());
    QCOMPARE(f.navigator()->currentPage(), panel);
    QVERIFY(!saleSpinnerShows(f.navigator()));
}

void TestUiSale::f10PrintsOnceWhileTheRoadRuns()
{
    PrintUiFixture f(m_sim);
    CurrentInvoice* panel = openInvoicePanel(f);
    addLine(saleLine(QStringLiteral("Bread"), 2, 65.0));
    // The slowed answer to the POST keeps the road running while F10 is pressed twice more.
    f.sim().delay(QStringLiteral("invoices"), 400, 1, QStringLiteral("POST"));
    QSignalSpy finished(panel->printPanel()->road(), &PrintRoad::finished);

    f.ds().f10IsPressed();
    QTRY_VERIFY(saleSpinnerShows(f.navigator()));
    // Pressed again while the middleware works: nothing more is sent.
    f.ds().f10IsPressed();
    f.ds().f10IsPressed();
    QTRY_COMPARE(finished.count(), 1);
    // The polling above stops at the first finish. This pause gives a second one time to appear
    // before the count is checked again.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(f.submissions().size(), qsizetype(1));
    QTRY_VERIFY(f.ds().invoice.items.isEmpty());
    QVERIFY(!saleSpinnerShows(f.navigator()));
}

void TestUiSale::paymentsBelowTheSumReopenThePaymentDialog()
{
    PrintUiFixture f(m_sim);
    CurrentInvoice* panel = openInvoicePanel(f);
    addLine(saleLine(QStringLiteral("Bread"), 2, 65.0));
    // A card payment of 0 against a bill of 130 is below the sum, so F10 must open the dialog and
    // send nothing.
    f.ds().setPayments({ pay(0, PaymentType::Card) });
    f.ds().f10IsPressed();
    QTRY_VERIFY(paymentDialogOnTop(f));
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("paymentLtSum") });
    QCOMPARE(f.submissions().size(), qsizetype(0));

    // The Card row takes the bill; the next F10 prints it.
    QPointer<PaymentDialog> dialog = paymentDialogOnTop(f);
    QTest::mouseClick(dialog->checkButton(PaymentType::Card), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(130, PaymentType::Card) }));
    // Connected after the first F10, so it counts only the run that prints.
    QSignalSpy finished(panel->printPanel()->road(), &PrintRoad::finished);
    f.ds().f10IsPressed();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(f.submissions().size(), qsizetype(1));
}

void TestUiSale::footRowInSerbianAtThreeWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shortcuts");
    for (const int width : { 450, 900, 1400 }) {
        QTest::addRow("%d", width) << width << true;
        QTest::addRow("%d without shortcuts", width) << width << false;
    }
}

void TestUiSale::footRowInSerbianAtThreeWidths()
{
    QFETCH(int, width);
    QFETCH(bool, shortcuts);
    PrintUiFixture f(m_sim, QSize(width, 700));
    Localization localization;
    localization.setLocale(AppLocale { QStringLiteral("sr"), QString(), QStringLiteral("RS") });
    // The preference and the locale are set before the panel is built, so it is laid out with them
    // from the start.
    f.prefs().set(pref::paymentTypeShortcuts, shortcuts);
    CurrentInvoice* panel = openInvoicePanel(f);
    addLine(saleLine(QStringLiteral("Хлеб"), 2, 65.0));
    QTest::qWait(50);
    QPushButton* print = panel->printPanel()->printButton();
    QCOMPARE(print->text(), QStringLiteral("Штампај"));
    // A button narrower than its size hint would cut the Serbian text; the next check keeps the
    // print panel inside the right edge of the foot row.
    QVERIFY2(print->width() >= print->sizeHint().width(), qPrintable(QString::number(print->width())));
    QVERIFY(panel->printPanel()->geometry().right() <= panel->footRow()->width());
    f.screenshot(QStringLiteral("sale-sr-%1%2").arg(width).arg(shortcuts ? "" : "-no-shortcuts"));
}

QTEST_MAIN(TestUiSale)
#include "test_ui_sale.moc"
