// The payment dialog driven like a cashier would: typed amounts, the check buttons, the banknote
// grid, automatic confirmation, the refund check and what reaches the invoice.
#include "print_ui_fixture.h"

#include "localization/json_translator.h"
#include "localization/localization.h"
#include "screens/invoice/payment_dialog.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/loading_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The sheet has to be on top as soon as show returns, since nothing is awaited here. Returns null
// if the top overlay is no sheet or holds other content.
PaymentDialog* openDialog(PrintUiFixture& f, double total)
{
    PaymentDialog::show(f.navigator(), total, QString());
    auto* sheet = f.topOverlay<ModalSheet>();
    return sheet ? qobject_cast<PaymentDialog*>(sheet->content()) : nullptr;
}

// The fields use a decimal comma, "730,00", while the labels and the rest button use a point,
// "730.00".
QString text(PaymentDialog* dialog, PaymentType type)
{
    return dialog->controller(type)->text();
}

// Empties a field with its clear icon, as the banknote mode shows it.
void clearField(PaymentDialog* dialog, PaymentType type)
{
    // field() gives the inner line edit; the clear action belongs to the MainInput that is its
    // parent.
    auto* input = qobject_cast<MainInput*>(dialog->field(type)->parentWidget());
    // On failure this leaves the helper alone: the test is marked as failed but carries on in the
    // caller.
    QVERIFY(input);
    input->clearAction()->trigger();
}

// The pointer turns null when the dialog is destroyed, not when it is hidden. Destruction can come
// a little after closing, so the tests poll for it.
bool isOpen(QPointer<PaymentDialog> dialog)
{
    return !dialog.isNull();
}

} // namespace

class TestUiPaymentDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensFromTheInvoicesPayments();
    void typedCheckButtonTakesTheRestAndConfirms();
    void typingReadsHundredthsAndEnterConfirms();
    void aDialogClosedAtOnceLeavesTheFocusBeneath();
    void banknotesBuildUpTheCash();
    void banknoteThenRestConfirms();
    void anExactlyCoveredSplitConfirms();
    void advancePaidCountsButIsNoPayment();
    void hiddenTypesKeepTheirAmounts();
    void refundPaidAboveItsTotalStaysOpen();
    void cancelEmptiesTheFormOnly();
    void gridWaitsForAFocusedField();
    void zeroTotalConfirmsAnEmptyList();
    void modeSwitchIsRememberedAndKeepsAmounts();
    void escapeClosesWithoutWriting();
    void looksInSerbianAtThreeWidths_data();
    void looksInSerbianAtThreeWidths();

private:
    // One simulator for all the tests here, while settings and invoice are reached through each
    // test's own fixture.
    SimHarness m_sim;
};

void TestUiPaymentDialog::opensFromTheInvoicesPayments()
{
    PrintUiFixture f(m_sim);
    bill730({});
    // Puts the whole bill on cash, which is why the form opens with 730,00 in that field and
    // nothing in the others.
    f.ds().setPaymentType(PaymentType::Cash);
    // Set before opening, because the dialog takes its mode from this preference when it is built.
    f.prefs().set(pref::denominationsPaymentInput, true);
    PaymentDialog* dialog = openDialog(f, f.ds().currentSum());
    QVERIFY(dialog);
    QCOMPARE(dialog->shownTypes(), PaymentDialog::typeOrder());
    QCOMPARE(text(dialog, PaymentType::Cash), QStringLiteral("730,00"));
    QCOMPARE(text(dialog, PaymentType::Card), QString());
    QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("total: 730.00"));
    QCOMPARE(dialog->paidLabel()->text(), QStringLiteral("payed: 730.00"));
    // With nothing left to pay the button reads OK; otherwise it shows the amount still due.
    QCOMPARE(dialog->restButton()->text(), QStringLiteral("OK"));
    QVERIFY(dialog->denominationsMode());
    QCOMPARE(dialog->activeAmountField(), std::optional(PaymentType::Cash));
    // Focus arrives after the dialog is shown, so it is polled, while the active field is known at
    // once.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->field(PaymentType::Cash));
}

void TestUiPaymentDialog::typedCheckButtonTakesTheRestAndConfirms()
{
    PrintUiFixture f(m_sim);
    bill730({});
    f.ds().setPaymentType(PaymentType::Cash);
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    // Without the preference the dialog opens in typed mode, with OK and Cancel in place of the
    // rest button.
    QVERIFY(!dialog->denominationsMode());
    QVERIFY(dialog->actionButtons()->isVisible());
    QVERIFY(!dialog->restButton()->isVisible());

    // Nothing left to pay: the Card row's button clears the form and takes the whole bill.
    QTest::mouseClick(dialog->checkButton(PaymentType::Card), Qt::LeftButton);
    QCOMPARE(text(dialog, PaymentType::Cash), QString());
    QCOMPARE(text(dialog, PaymentType::Card), QStringLiteral("730,00"));
    // The confirmation is delayed: the amounts are already in place, a loader covers the dialog,
    // and the close follows shortly after.
    QVERIFY(isOpen(dialog));
    QVERIFY(f.topOverlay<FullScreenLoader>());
    QTRY_VERIFY(!isOpen(dialog));
    // The emptied cash field leaves no entry of zero in the list.
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(730, PaymentType::Card) }));
    QVERIFY(!f.topOverlay<FullScreenLoader>());
}

void TestUiPaymentDialog::typingReadsHundredthsAndEnterConfirms()
{
    PrintUiFixture f(m_sim);
    bill730({});
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    QLineEdit* cash = dialog->field(PaymentType::Cash);
    cash->setFocus();
    // Digits fill from the right as hundredths: 1, 2, 3 become 0,01, then 0,12, then 1,23.
    QTest::keyClicks(cash, QStringLiteral("123"));
    QCOMPARE(cash->text(), QStringLiteral("1,23"));
    QLineEdit* card = dialog->field(PaymentType::Card);
    card->setFocus();
    // 728,77 and the 1,23 in cash make exactly 730,00, so an automatic confirmation would have a
    // reason to fire.
    QTest::keyClicks(card, QStringLiteral("72877"));
    QCOMPARE(dialog->paidLabel()->text(), QStringLiteral("payed: 730.00"));
    // Typing never confirms by itself; Enter does, as OK would.
    QTest::qWait(PaymentDialog::kAutoConfirmMs + 100);
    QVERIFY(isOpen(dialog));
    QTest::keyClick(card, Qt::Key_Return);
    QTRY_VERIFY(!isOpen(dialog));
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(1.23, PaymentType::Cash), pay(728.77, PaymentType::Card) }));
}

void TestUiPaymentDialog::aDialogClosedAtOnceLeavesTheFocusBeneath()
{
    PrintUiFixture f(m_sim);
    bill730({});
    // Typed and confirmed before the dialog's first focus was handed out (a fast keyboard or a
    // scanner), then print is held: the closed dialog must not take the focus, which would end
    // the hold.
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    QLineEdit* cash = dialog->field(PaymentType::Cash);
    // Sent straight to the field without waiting for the dialog's own focus, which is still
    // pending. Six digits make 1.000,00.
    QTest::keyClicks(cash, QStringLiteral("100000"));
    // A press without a release, as the hold that follows needs no key-up. Return must close the
    // sheet at once, with no delay.
    QTest::keyPress(cash, Qt::Key_Return);
    QVERIFY(!f.topOverlay<ModalSheet>());
    LongPressButton* print = f.panel()->printButton();
    print->setFocus();
    // Gives a focus request left over from the closed dialog time to run; the print button must
    // still have the focus afterwards.
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(print));
    // More than the bill is accepted for a sale and stored as handed over, not cut to 730,00.
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(1000, PaymentType::Cash) }));
}

void TestUiPaymentDialog::banknotesBuildUpTheCash()
{
    PrintUiFixture f(m_sim);
    f.prefs().set(pref::denominationsPaymentInput, true);
    bill730({});
    f.ds().setPaymentType(PaymentType::Cash);
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    // Starts from an empty field, because a banknote is added to what is there: on top of 730,00
    // it would give 1.730,00.
    clearField(dialog, PaymentType::Cash);
    QCOMPARE(dialog->paidLabel()->text(), QStringLiteral("payed: 0.00"));
    QCOMPARE(dialog->restButton()->text(), QStringLiteral("730.00"));

    QTest::mouseClick(dialog->denominationButton(QStringLiteral("1000")), Qt::LeftButton);
    QCOMPARE(text(dialog, PaymentType::Cash), QStringLiteral("1.000,00"));
    QCOMPARE(dialog->paidLabel()->text(), QStringLiteral("payed: 1000.00"));
    // Paying 270,00 too much counts as nothing left, so the button reads OK and not a negative
    // rest.
    QCOMPARE(dialog->restButton()->text(), QStringLiteral("OK"));
    // The click on the grid must not keep the focus, so typing can go on in the amount field.
    QCOMPARE(QApplication::focusWidget(), dialog->field(PaymentType::Cash));
    QTest::mouseClick(dialog->restButton(), Qt::LeftButton);
    // Still open right after the click, since OK on this button also goes through the delayed
    // confirmation.
    QVERIFY(isOpen(dialog));
    QTRY_VERIFY(!isOpen(dialog));
    // The change is the print road's business.
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(1000, PaymentType::Cash) }));
}

void TestUiPaymentDialog::banknoteThenRestConfirms()
{
    PrintUiFixture f(m_sim);
    f.prefs().set(pref::denominationsPaymentInput, true);
    bill730({});
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    // No payment type was chosen, so cash is empty, yet it is the active field and takes the
    // banknote.
    QCOMPARE(text(dialog, PaymentType::Cash), QString());
    QTest::mouseClick(dialog->denominationButton(QStringLiteral("500")), Qt::LeftButton);
    QCOMPARE(dialog->restButton()->text(), QStringLiteral("230.00"));
    // Adds the rest to the active field, 500 + 230 = 730, and starts the confirmation itself; no
    // second click is needed.
    QTest::mouseClick(dialog->restButton(), Qt::LeftButton);
    QCOMPARE(text(dialog, PaymentType::Cash), QStringLiteral("730,00"));
    QTRY_VERIFY(!isOpen(dialog));
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(730, PaymentType::Cash) }));
}

void TestUiPaymentDialog::anExactlyCoveredSplitConfirms()
{
    PrintUiFixture f(m_sim);
    f.prefs().set(pref::denominationsPaymentInput, true);
    f.ds().invoice.items = { saleLine(QStringLiteral("Set"), 1, 300.30) };
    f.ds().invoice.payment = { pay(100.10, PaymentType::Cash), pay(200.20, PaymentType::Card) };
    QPointer<PaymentDialog> dialog = openDialog(f, 300.30);
    // 100.10 + 200.20 is 300.29999999999995 in binary: the sum is rounded before it is compared.
    QCOMPARE(dialog->paidSum(), 300.30);
    // An unrounded sum would leave a tiny rest and keep the button from confirming.
    QCOMPARE(dialog->rest(), QStringLiteral("0.00"));
    QTest::mouseClick(dialog->restButton(), Qt::LeftButton);
    QTRY_VERIFY(!isOpen(dialog));
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(100.10, PaymentType::Cash), pay(200.20, PaymentType::Card) }));
}

void TestUiPaymentDialog::advancePaidCountsButIsNoPayment()
{
    PrintUiFixture f(m_sim);
    f.ds().invoice.items = { saleLine(QStringLiteral("Kitchen"), 1, 1000) };
    f.ds().isFinalInvoice = true;
    // Set along with the final-invoice flag before opening; the advance is counted as paid, though
    // no field shows it.
    f.ds().advanceAmounts = AdvanceAmounts { { QStringLiteral("advancePaid"), 200.0 } };
    f.ds().invoice.payment = { pay(800, PaymentType::Cash) };
    QPointer<PaymentDialog> dialog = openDialog(f, 1000);
    // 800 in cash plus the advance of 200 covers the total of 1000.
    QCOMPARE(dialog->paidLabel()->text(), QStringLiteral("payed: 1000.00"));
    QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!isOpen(dialog));
    // The advance stays out of the list; adding it would count it twice the next time the dialog
    // opens.
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(800, PaymentType::Cash) }));

    // After a clear, a check button takes the total less the advance.
    dialog = openDialog(f, 1000);
    QTest::mouseClick(dialog->actionButtons()->cancelButton(), Qt::LeftButton);
    // Clearing empties the fields but leaves the advance, which is not theirs to change.
    QCOMPARE(dialog->paidLabel()->text(), QStringLiteral("payed: 200.00"));
    QTest::mouseClick(dialog->checkButton(PaymentType::Card), Qt::LeftButton);
    // The rest is 1000 - 200 = 800, so the card takes that and not the full total.
    QCOMPARE(text(dialog, PaymentType::Card), QStringLiteral("800,00"));
    QTRY_VERIFY(!isOpen(dialog));
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(800, PaymentType::Card) }));
}

void TestUiPaymentDialog::hiddenTypesKeepTheirAmounts()
{
    PrintUiFixture f(m_sim);
    // The numbers are payment types as text: "1" is cash and "2" is card, as the shown types below
    // confirm.
    f.prefs().set(pref::allowedPaymentTypes, QStringList { QStringLiteral("1"), QStringLiteral("2") });
    bill730({ pay(500, PaymentType::Cash), pay(230, PaymentType::Voucher) });
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    QCOMPARE(dialog->shownTypes(), (QList<PaymentType> { PaymentType::Cash, PaymentType::Card }));
    // A hidden type has no field, so field() returns null and must be checked before use.
    QVERIFY(!dialog->field(PaymentType::Voucher));
    // The hidden voucher still counts, 500 + 230; leaving it out would ask the cashier for 230
    // again.
    QCOMPARE(dialog->paidLabel()->text(), QStringLiteral("payed: 730.00"));
    QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!isOpen(dialog));
    // OK writes the voucher back too, although it could not be seen or edited.
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(500, PaymentType::Cash), pay(230, PaymentType::Voucher) }));
}

void TestUiPaymentDialog::refundPaidAboveItsTotalStaysOpen()
{
    PrintUiFixture f(m_sim);
    f.ds().invoice.items = { saleLine(QStringLiteral("Return"), 1, 100) };
    // For a refund the paid sum may not exceed the total, unlike a sale, where the surplus is
    // change.
    f.ds().invoice.transactionType = TransactionType::Refund;
    f.ds().invoice.payment = {};
    QPointer<PaymentDialog> dialog = openDialog(f, 100);
    QLineEdit* cash = dialog->field(PaymentType::Cash);
    cash->setFocus();
    // Reads as 120,00, which is 20,00 above the refund.
    QTest::keyClicks(cash, QStringLiteral("12000"));
    QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);
    QVERIFY(isOpen(dialog));
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("printErr3100") });
    QCOMPARE(text(dialog, PaymentType::Cash), QStringLiteral("120,00"));
    // The payments are written before the refusal, so the invoice already holds 120,00 while the
    // dialog stays open.
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(120, PaymentType::Cash) }));

    // Paid exactly: it closes.
    QTest::mouseClick(dialog->checkButton(PaymentType::Cash), Qt::LeftButton);
    QCOMPARE(text(dialog, PaymentType::Cash), QStringLiteral("100,00"));
    QTRY_VERIFY(!isOpen(dialog));
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(100, PaymentType::Cash) }));
}

void TestUiPaymentDialog::cancelEmptiesTheFormOnly()
{
    PrintUiFixture f(m_sim);
    bill730({ pay(730, PaymentType::Cash) });
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    // This button clears the form and does not close the dialog; Escape is what closes it.
    QTest::mouseClick(dialog->actionButtons()->cancelButton(), Qt::LeftButton);
    QVERIFY(isOpen(dialog));
    for (const PaymentType type : PaymentDialog::typeOrder())
        QCOMPARE(text(dialog, type), QString());
    QCOMPARE(dialog->paidLabel()->text(), QStringLiteral("payed: 0.00"));
    // The invoice changes on confirmation only, so the old payment survives the clearing.
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(730, PaymentType::Cash) }));
}

void TestUiPaymentDialog::gridWaitsForAFocusedField()
{
    PrintUiFixture f(m_sim);
    f.prefs().set(pref::denominationsPaymentInput, true);
    // Card and check, without cash: no field is then active on opening, and the grid has no
    // target.
    f.prefs().set(pref::allowedPaymentTypes, QStringList { QStringLiteral("2"), QStringLiteral("3") });
    bill730({});
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    QVERIFY(!dialog->activeAmountField());
    QTest::mouseClick(dialog->denominationButton(QStringLiteral("100")), Qt::LeftButton);
    QTest::mouseClick(dialog->restButton(), Qt::LeftButton);
    // Both clicks must have done nothing, so the wait covers the delay in which a confirmation
    // would have closed the dialog.
    QTest::qWait(PaymentDialog::kAutoConfirmMs + 100);
    QVERIFY(isOpen(dialog));
    QCOMPARE(text(dialog, PaymentType::Card), QString());
    QCOMPARE(text(dialog, PaymentType::Check), QString());

    // Once the cheque field has had the focus, the grid writes into it.
    QTest::mouseClick(dialog->field(PaymentType::Check), Qt::LeftButton);
    QTest::mouseClick(dialog->denominationButton(QStringLiteral("100")), Qt::LeftButton);
    QCOMPARE(text(dialog, PaymentType::Check), QStringLiteral("100,00"));
}

void TestUiPaymentDialog::zeroTotalConfirmsAnEmptyList()
{
    PrintUiFixture f(m_sim);
    f.prefs().set(pref::denominationsPaymentInput, true);
    // A payment of zero, to be dropped on confirmation. No lines are added, so the bill is zero as
    // well.
    f.ds().invoice.payment = { pay(0, PaymentType::Cash) };
    QPointer<PaymentDialog> dialog = openDialog(f, 0);
    clearField(dialog, PaymentType::Cash);
    // With a total of 0 an empty form is already fully paid, so the button offers OK.
    QCOMPARE(dialog->restButton()->text(), QStringLiteral("OK"));
    QTest::mouseClick(dialog->restButton(), Qt::LeftButton);
    QTRY_VERIFY(!isOpen(dialog));
    QVERIFY(f.ds().invoice.payment.isEmpty());
}

void TestUiPaymentDialog::modeSwitchIsRememberedAndKeepsAmounts()
{
    PrintUiFixture f(m_sim);
    bill730({ pay(300, PaymentType::Cash) });
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    QTest::mouseClick(dialog->modeSwitch(), Qt::LeftButton);
    QVERIFY(dialog->denominationsMode());
    // Stored as soon as the switch is clicked, without waiting for OK.
    QCOMPARE(f.prefs().get(pref::denominationsPaymentInput), true);
    QVERIFY(dialog->restButton()->isVisible());
    QVERIFY(!dialog->actionButtons()->isVisible());
    // The buttons beside the fields belong to typed mode; here the rest button does their work.
    QVERIFY(!dialog->checkButton(PaymentType::Cash)->isVisible());
    QCOMPARE(text(dialog, PaymentType::Cash), QStringLiteral("300,00"));
    // The rest is worked out from the amounts kept: 730 - 300 = 430.
    QCOMPARE(dialog->restButton()->text(), QStringLiteral("430.00"));
    QTest::mouseClick(dialog->modeSwitch(), Qt::LeftButton);
    QCOMPARE(f.prefs().get(pref::denominationsPaymentInput), false);
    QVERIFY(dialog->actionButtons()->isVisible());
}

void TestUiPaymentDialog::escapeClosesWithoutWriting()
{
    PrintUiFixture f(m_sim);
    bill730({ pay(730, PaymentType::Cash) });
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    QLineEdit* card = dialog->field(PaymentType::Card);
    card->setFocus();
    // 5,00 stands in the form only; it must not reach the invoice when the dialog is left with
    // Escape.
    QTest::keyClicks(card, QStringLiteral("500"));
    QTest::keyClick(card, Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(dialog));
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(730, PaymentType::Cash) }));
}

void TestUiPaymentDialog::looksInSerbianAtThreeWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("banknotes");
    // Three widths in both modes give six rows.
    for (const int width : { 450, 900, 1400 }) {
        QTest::addRow("%d typed", width) << width << false;
        QTest::addRow("%d banknotes", width) << width << true;
    }
}

void TestUiPaymentDialog::looksInSerbianAtThreeWidths()
{
    QFETCH(int, width);
    QFETCH(bool, banknotes);
    PrintUiFixture f(m_sim, QSize(width, 820));
    Localization localization;
    // Set before the dialog is built, so its texts are Serbian from the start and the widths are
    // measured on them.
    localization.setLocale(AppLocale { QStringLiteral("sr"), QString(), QStringLiteral("RS") });
    f.prefs().set(pref::denominationsPaymentInput, banknotes);
    bill730({ pay(500, PaymentType::Cash) });
    QPointer<PaymentDialog> dialog = openDialog(f, 730);
    QTest::qWait(50);
    // Every label of the dialog has room for its whole text.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // Hidden and empty labels have nothing to cut, and one that wraps may rightly be narrower
        // than its text in a single line.
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
            continue;
        // Measures the text in the label's own font, so a style that enlarges it is taken into
        // account.
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(QStringLiteral("cut: ") + label->text()));
    }
    QCheckBox* toggle = dialog->modeSwitch();
    // The size hint includes the check mark and its gap; the width of the text alone would be too
    // low a bar.
    QVERIFY2(toggle->width() >= toggle->sizeHint().width(), qPrintable(toggle->text()));
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Buttons without text, such as those with just an icon, have nothing to measure.
        if (button->isVisible() && !button->text().isEmpty())
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()), qPrintable(button->text()));
    }
    f.screenshot(QStringLiteral("payment-dialog-sr-%1-%2").arg(width).arg(banknotes ? "banknotes" : "typed"));

    // The print panel of the foot row in the same locale, built after the switch as a screen is.
    f.navigator()->removeOverlay(f.topOverlay<ModalSheet>());
    // The fixture built this panel before the locale changed, so it is hidden and a new one takes
    // its place.
    f.panel()->hide();
    // The host is its parent and deletes it, so the test does not.
    auto* panel = new PrintPanel(f.host(), true, 320);
    f.host()->layout()->addWidget(panel);
    panel->show();
    // The layout needs a turn of the event loop before the button has its final width.
    QTest::qWait(20);
    QPushButton* print = panel->printButton();
    QVERIFY2(print->width() >= print->sizeHint().width(), qPrintable(print->text()));
    f.screenshot(QStringLiteral("print-panel-sr-%1").arg(width));
}

QTEST_MAIN(TestUiPaymentDialog)
#include "test_ui_payment_dialog.moc"
