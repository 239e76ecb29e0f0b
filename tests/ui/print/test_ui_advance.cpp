// The advance split on the print road against the simulator: the default split, its checks, and
// what the middleware receives once the cashier confirms it.
#include "print_ui_fixture.h"

#include "screens/invoice/advance_payment_dialog.h"
#include "utils/advance_split.h"
#include "utils/lpfr_utils.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The simulator's current rates: Ђ 20 %, Е 10 %.
void loadStatus()
{
    // Loaded before the dialog opens, because a label is refused when it has no rate; with this
    // status Ђ and Е both have one.
    DataService::instance().lpfrStatus = awaitTask(LpfrUtils::getStatus());
}

Payment cash(double amount)
{
    return Payment { .amount = amount, .paymentType = PaymentType::Cash };
}

// An Advance bill of 100,00 under Ђ and 50,00 under Е.
void advanceBill(const QList<Payment>& payments)
{
    // The same object that the fixture's ds() returns, so a test can add to the bill after this
    // call.
    DataService& ds = DataService::instance();
    // The first line names no label and takes the default, Ђ; the bill totals 150,00.
    ds.invoice.items = { saleLine(QStringLiteral("Bread"), 1, 100.0), saleLine(QStringLiteral("Milk"), 1, 50.0, QStringLiteral("Е")) };
    ds.invoice.payment = payments;
    ds.invoice.invoiceType = InvoiceType::Advance;
}

// Looks below each overlay and returns the first dialog found. Null means none is open, so the
// tests also use it to see that the dialog has closed.
AdvancePaymentDialog* openedDialog(Navigator* navigator)
{
    for (QWidget* overlay : navigator->overlays()) {
        if (auto* dialog = overlay->findChild<AdvancePaymentDialog*>())
            return dialog;
    }
    return nullptr;
}

// The dialog's refusals, through the notifier.
QStringList shownToasts(PrintUiFixture& f)
{
    // The whole history in order, so comparing it with a one-entry list also proves that no second
    // message was shown.
    QStringList out;
    for (const auto& toast : f.notifier().toasts)
        out.append(toast.message);
    return out;
}

// Sets just the two values these split cases vary; the other members keep their defaults.
Item lineOf(double total, QStringList labels)
{
    Item item;
    item.totalAmount = total;
    item.labels = std::move(labels);
    return item;
}

} // namespace

Q_DECLARE_METATYPE(advance_split::Input)
using Shares = QMap<QString, double>;
// The alias is needed because the comma in QMap<QString, double> would read as two macro
// arguments.
Q_DECLARE_METATYPE(Shares)

class TestUiAdvance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultShares_data();
    void defaultShares();
    void splitIsCheckedThenSent();
    void refusalsKeepTheDialogOpen_data();
    void refusalsKeepTheDialogOpen();
    void labelWithoutRateIsRefused();
    void escapeSendsNothing();
    void looks();

private:
    // One simulator for the whole test object; the tests that open the dialog each build their own
    // fixture on it.
    SimHarness m_sim;
};

void TestUiAdvance::defaultShares_data()
{
    QTest::addColumn<advance_split::Input>("input");
    QTest::addColumn<Shares>("expected");
    // Each label holds a third of the bill: 100 * 10 / 30 rounds to 33.33. Three of those make
    // 99.99, so C gets the last 0.01.
    advance_split::Input three;
    three.items = { lineOf(10, { "A" }), lineOf(10, { "B" }), lineOf(10, { "C" }) };
    three.billTotal = three.advanceBase = 30;
    three.advanceAmount = 100;
    QTest::newRow("roundings fall short: the last label takes the cent")
        << three << Shares { { "A", 33.33 }, { "B", 33.33 }, { "C", 33.34 } };

    // One line under two labels counts half for each: 5.125 rounds up to 5.13 twice, giving 10.26.
    // The extra cent is not taken back from the last label.
    advance_split::Input twoLabels;
    twoLabels.items = { lineOf(10.25, { "A", "B" }) };
    twoLabels.billTotal = twoLabels.advanceBase = twoLabels.advanceAmount = 10.25;
    QTest::newRow("an excess from rounding stays") << twoLabels << Shares { { "A", 5.13 }, { "B", 5.13 } };

    // An empty list is set here, which is not the same as leaving the remainder unset. With a base
    // of 0 each proportional share counts as 0, and the shortfall of 40 lands on B.
    advance_split::Input emptyRemainder = twoLabels;
    emptyRemainder.remainingByTax = QList<AdvancePayment> {};
    emptyRemainder.advanceBase = 0;
    emptyRemainder.advanceAmount = 40;
    QTest::newRow("empty remainder by tax, zero base: no division, the last takes all")
        << emptyRemainder << Shares { { "A", 0 }, { "B", 40 } };

    advance_split::Input zeroBill;
    zeroBill.items = { lineOf(0, { "A" }) };
    QTest::newRow("zero bill total: no division") << zeroBill << Shares { { "A", 0 } };

    // The remainders drive the split here, not the lines: 400 of the 400 still open gives A its
    // 300 and B its 100. By the lines, A would get 400 * 500 / 700 = 285.71.
    advance_split::Input series;
    series.items = { lineOf(500, { "A" }), lineOf(200, { "B" }) };
    series.billTotal = 700;
    series.advanceBase = series.advanceAmount = 400;
    series.remainingByTax = QList<AdvancePayment> { { "A", 300 }, { "B", 100 } };
    QTest::newRow("next advance of a series") << series << Shares { { "A", 300 }, { "B", 100 } };
}

void TestUiAdvance::defaultShares()
{
    QFETCH(advance_split::Input, input);
    QFETCH(Shares, expected);
    // QMap returns its keys sorted, so the label that takes the leftover is the last one
    // alphabetically.
    const Shares shares = advance_split::defaultShares(input, expected.keys());
    // Compared before the amounts, because reading an absent key of a const map yields 0 and would
    // pass for a share of 0.
    QCOMPARE(shares.keys(), expected.keys());
    for (const QString& label : expected.keys())
        QCOMPARE(qRound64(shares[label] * 100), qRound64(expected[label] * 100));
}

void TestUiAdvance::splitIsCheckedThenSent()
{
    PrintUiFixture f(m_sim);
    loadStatus();
    advanceBill({ cash(100) });
    // Attached before the press, so no emission can be lost.
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.road()->press(true);
    QTRY_VERIFY(openedDialog(f.navigator()));
    AdvancePaymentDialog* dialog = openedDialog(f.navigator());
    QCOMPARE(dialog->fieldLabels(), (QStringList { QStringLiteral("Ђ"), QStringLiteral("Е") }));
    // The 100,00 paid is divided by the line totals: 100 * 100 / 150 = 66,67 for Ђ and the other
    // 33,33 for Е.
    QCOMPARE(dialog->controller(QStringLiteral("Ђ"))->text(), QStringLiteral("66,67"));
    QCOMPARE(dialog->controller(QStringLiteral("Е"))->text(), QStringLiteral("33,33"));
    QCOMPARE(dialog->splitSum(), 100.0);

    // A split off the payments by a cent is refused; nothing stored, nothing sent.
    dialog->controller(QStringLiteral("Е"))->setText(QStringLiteral("33,32"));
    QCOMPARE(dialog->splitSum(), 99.99);
    dialog->actionButtons()->okButton()->click();
    // Checked without waiting: the click itself must raise the refusal.
    QCOMPARE(shownToasts(f), QStringList { QStringLiteral("advancesAmountsSumWarn(p=100,00)") });
    QVERIFY(!f.ds().advancePayment);
    QVERIFY(openedDialog(f.navigator()));

    // Corrects the same dialog, which shows that a refusal leaves it usable.
    dialog->controller(QStringLiteral("Е"))->setText(QStringLiteral("33,33"));
    dialog->actionButtons()->okButton()->click();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::done));
    QCOMPARE(f.submissions().size(), qsizetype(1));
    const Json body = PrintUiFixture::bodyOf(f.submissions().first());
    // Compares the serialized text, which fixes the order of the labels and keeps the amounts at
    // two decimals.
    QCOMPARE(json::dump(body["advancePayment"]),
             QByteArray("[{\"label\":\"Ђ\",\"amount\":66.67},{\"label\":\"Е\",\"amount\":33.33}]"));
}

void TestUiAdvance::refusalsKeepTheDialogOpen_data()
{
    QTest::addColumn<QList<Payment>>("payments");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("toast");
    // 160,00 exceeds the bill of 150,00. Е is also above its own 50,00, so this row proves too
    // that the bill limit is checked before the labels.
    QTest::newRow("above the bill") << QList<Payment> {} << "100,00" << "60,00" << "advancesAmountsLimit";
    QTest::newRow("all empty, no payments") << QList<Payment> {} << "" << "" << "advancesAmountsZero";
    // The sum of 0 differs from the 60,00 paid, and that message wins over the one for a zero
    // advance.
    QTest::newRow("all empty, with payments") << QList<Payment> { cash(60) } << "" << "" << "advancesAmountsSumWarn(p=60,00)";
    // 60,00 fits the bill but not the 50,00 of the Е line. Without payments there is no sum to
    // match, so the label check is reached.
    QTest::newRow("a label above its lines") << QList<Payment> {} << "0,00" << "60,00" << "advancesItemAmountWarn(p=Е)";
}

void TestUiAdvance::refusalsKeepTheDialogOpen()
{
    QFETCH(QList<Payment>, payments);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, toast);
    PrintUiFixture f(m_sim);
    loadStatus();
    advanceBill(payments);
    f.road()->press(true);
    QTRY_VERIFY(openedDialog(f.navigator()));
    AdvancePaymentDialog* dialog = openedDialog(f.navigator());
    dialog->controller(QStringLiteral("Ђ"))->setText(first);
    dialog->controller(QStringLiteral("Е"))->setText(second);
    dialog->actionButtons()->okButton()->click();
    QCOMPARE(shownToasts(f), QStringList { toast });
    QVERIFY(!f.ds().advancePayment);
    QVERIFY(openedDialog(f.navigator()));
    QVERIFY(f.submissions().isEmpty());
}

void TestUiAdvance::labelWithoutRateIsRefused()
{
    PrintUiFixture f(m_sim);
    loadStatus();
    advanceBill({});
    // Added before the press, so the dialog finds Q among the bill's labels when it opens.
    f.ds().invoice.items.append(saleLine(QStringLiteral("Odd"), 1, 10.0, QStringLiteral("Q")));
    f.road()->press(true);
    QTRY_VERIFY(openedDialog(f.navigator()));
    AdvancePaymentDialog* dialog = openedDialog(f.navigator());
    QCOMPARE(dialog->labelsWithoutRate(), QStringList { QStringLiteral("Q") });
    dialog->actionButtons()->okButton()->click();
    QCOMPARE(shownToasts(f), QStringList { QStringLiteral("advancesLabelWithoutRate(p=Q)") });
    QVERIFY(!f.ds().advancePayment);
    QVERIFY(f.submissions().isEmpty());
}

void TestUiAdvance::escapeSendsNothing()
{
    PrintUiFixture f(m_sim);
    loadStatus();
    advanceBill({});
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.road()->press(true);
    QTRY_VERIFY(openedDialog(f.navigator()));
    AdvancePaymentDialog* dialog = openedDialog(f.navigator());
    QLineEdit* edit = dialog->input(QStringLiteral("Ђ"))->lineEdit();
    edit->setFocus();
    // Sent to the focused field, so Escape has to work from inside an input.
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!openedDialog(f.navigator()));
    // A cancelled split must still end the road, or whoever waits for its signal would hang.
    QTRY_VERIFY(!finished.isEmpty());
    QVERIFY(f.submissions().isEmpty());
    QVERIFY(!f.ds().advancePayment);
}

void TestUiAdvance::looks()
{
    for (const int width : { 450, 900, 1400 }) {
        // A new fixture for each width, destroyed before the next is built.
        PrintUiFixture f(m_sim, QSize(width, 760));
        loadStatus();
        advanceBill({ cash(100) });
        f.road()->press(true);
        QTRY_VERIFY(openedDialog(f.navigator()));
        // Lets layout and painting settle before the picture is taken.
        QTest::qWait(50);
        f.screenshot(QStringLiteral("advance_%1").arg(width));
        AdvancePaymentDialog* dialog = openedDialog(f.navigator());
        QVERIFY(dialog->actionButtons()->okButton()->isVisible());
        // The field shows the default split, not only its controller.
        QCOMPARE(dialog->input(QStringLiteral("Ђ"))->lineEdit()->text(), QStringLiteral("66,67"));
    }
}

QTEST_MAIN(TestUiAdvance)
#include "test_ui_advance.moc"
