// The final invoice of an advance series against the simulator: the advance receipt looked up by
// its number, the advance context written on OK (and only then), and the sale that closes the
// series sent with it.
#include "print_ui_fixture.h"

#include "screens/invoice/advance_payment_dialog.h"
#include "screens/invoice/final_invoice_dialog.h"
#include "screens/invoice/invoice_sheets.h"
#include "utils/lpfr_utils.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

Payment finalCash(double amount)
{
    return Payment { .amount = amount, .paymentType = PaymentType::Cash };
}

// Returns the first T below any overlay, or null. T needs Q_OBJECT, since findChild matches by
// meta-object.
template <class T>
T* opened(Navigator* navigator)
{
    for (QWidget* overlay : navigator->overlays()) {
        if (auto* dialog = overlay->findChild<T*>())
            return dialog;
    }
    return nullptr;
}

QStringList finalShownToasts(PrintUiFixture& f)
{
    QStringList out;
    for (const auto& toast : f.notifier().toasts)
        out.append(toast.message);
    return out;
}

// Gives an empty string both when there is no last receipt and when it carries no number, so
// callers need a single isEmpty check.
QString finalLastReceiptNumber()
{
    const auto last = awaitTask(PosMwUtils::getLastTransaction());
    return last ? last->invoiceResponse.invoiceNumber.value_or(QString()) : QString();
}

// Returns null if the dialog does not appear or its number does not become ready within 15 seconds
// each. QVERIFY cannot be used here, as it returns without a value; the caller verifies the
// pointer instead.
FinalInvoiceDialog* openFinalInvoice(PrintUiFixture& f)
{
    invoice_sheets::open(f.host(), QStringLiteral("FinalInvoiceDialog"), QStringLiteral("konačni-račun"));
    FinalInvoiceDialog* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = opened<FinalInvoiceDialog>(f.navigator())) != nullptr; }, 15000))
        return nullptr;
    // The prefix arrives with the middleware's answer.
    QSignalSpy ready(dialog, &FinalInvoiceDialog::numberReady);
    // The spy counts emissions from its creation on. No events run between finding the dialog and
    // attaching it, so an answer still on its way is caught.
    return ready.wait(15000) ? dialog : nullptr;
}

// An advance sale of 100,00 under Ђ, confirmed through the split dialog; its receipt number.
QString sellAdvance(PrintUiFixture& f)
{
    DataService& ds = DataService::instance();
    ds.invoice.items = { saleLine(QStringLiteral("Bread"), 1, 100.0) };
    // Equal to the bill, so the default split of 100,00 on the one label matches the payments and
    // OK accepts it unchanged.
    ds.invoice.payment = { finalCash(100) };
    ds.invoice.invoiceType = InvoiceType::Advance;
    // Must exist before the press, and the wait below must start before the road finishes.
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.road()->press(true);
    if (!QTest::qWaitFor([&] { return opened<AdvancePaymentDialog>(f.navigator()) != nullptr; }, 15000))
        return {};
    opened<AdvancePaymentDialog>(f.navigator())->actionButtons()->okButton()->click();
    if (!finished.wait(10000))
        return {};
    // Read after the road has finished, when the last receipt is the advance just sold.
    return finalLastReceiptNumber();
}

} // namespace

class TestUiFinalInvoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void advanceThenFinalInvoiceChainTwoReceipts();
    void searchRefusalsAndEncodedNumber();
    void keyboardReachesEveryControl();
    void refusedDateWritesNothing();
    void plainOkKeepsTheStoredValues();
    void readOnlyInvoiceWritesNothing();
    void unreadableLastReceiptStillGivesThePrefix();

private:
    // Shared by all the tests of this class, each of which builds its own fixture on it.
    SimHarness m_sim;
};

void TestUiFinalInvoice::advanceThenFinalInvoiceChainTwoReceipts()
{
    PrintUiFixture f(m_sim);
    f.road()->setEmbedded(true);
    // The split dialog inside sellAdvance needs the tax rates.
    f.ds().lpfrStatus = awaitTask(LpfrUtils::getStatus());
    const QString advanceNumber = sellAdvance(f);
    QVERIFY(!advanceNumber.isEmpty());
    // The road empties the invoice after the sale. The next bill is set only once that is done, or
    // the late reset could wipe it.
    QTRY_VERIFY(f.ds().invoice.items.isEmpty());

    // The final invoice: the number field opens with the prefix of the last receipt.
    f.ds().invoice.items = { saleLine(QStringLiteral("Bread"), 1, 100.0) };
    // The advance already covers the whole 100,00, so nothing is left to pay in cash.
    f.ds().invoice.payment = { finalCash(0) };
    FinalInvoiceDialog* dialog = openFinalInvoice(f);
    QVERIFY(dialog);
    // A receipt number has three parts joined by dashes. The first two with their dashes form the
    // prefix, so A-B-1 would give "A-B-".
    const QStringList parts = advanceNumber.split(QLatin1Char('-'));
    QCOMPARE(parts.size(), qsizetype(3));
    QCOMPARE(dialog->number()->text(), parts[0] + QLatin1Char('-') + parts[1] + QLatin1Char('-'));

    dialog->number()->setText(advanceNumber);
    dialog->searchButton()->click();
    // The search answers asynchronously, so the first field is polled; the others are read once it
    // is filled.
    QTRY_COMPARE(dialog->paid()->text(), QStringLiteral("100,00"));
    // The tax contained in a gross amount at 20 %: 100 * 20 / 120 = 16.67.
    QCOMPARE(dialog->tax()->text(), QStringLiteral("16,67"));
    // The searched date carries a point after the year, unlike a stored date shown again on
    // opening, which has none.
    static const QRegularExpression withPoint(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}\\. \\d\\d:\\d\\d:\\d\\d$"));
    QVERIFY2(withPoint.match(dialog->dateTime()->text()).hasMatch(), qPrintable(dialog->dateTime()->text()));
    dialog->actionButtons()->okButton()->click();
    QTRY_VERIFY(!opened<FinalInvoiceDialog>(f.navigator()));
    // OK writes the number, the amounts and the date to the shared data, where the print road
    // picks them up for the closing sale.
    QCOMPARE(f.ds().advanceLastInvoiceNumber, std::optional<QString>(advanceNumber));
    QCOMPARE(f.ds().advancePaid(), std::optional<double>(100.0));
    QVERIFY(f.ds().advanceLastInvoiceDateTime);

    // Drops the requests of the advance sale, so the count of one submission below covers the
    // final sale alone.
    f.sim().clearJournal();
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    QCOMPARE(f.submissions().size(), qsizetype(1));
    const Json body = PrintUiFixture::bodyOf(f.submissions().first());
    QCOMPARE(json::toQString(body["advanceLastInvoiceNumber"].get<std::string>()), advanceNumber);
    QCOMPARE(body["advancePaid"].get<double>(), 100.0);
    QCOMPARE(body["advanceTax"].get<double>(), 16.67);

    // The simulator keeps the final receipt chained to the advance.
    const QString finalNumber = finalLastReceiptNumber();
    // Proves that the last receipt is a new one; otherwise the lookup below would read the advance
    // itself.
    QVERIFY(finalNumber != advanceNumber);
    const TransactionResponse stored = awaitTask(PosMwUtils::getTransaction(finalNumber));
    QCOMPARE(stored.advanceLastInvoiceNumber, std::optional<QString>(advanceNumber));
}

void TestUiFinalInvoice::searchRefusalsAndEncodedNumber()
{
    PrintUiFixture f(m_sim);
    FinalInvoiceDialog* dialog = openFinalInvoice(f);
    QVERIFY(dialog);
    // A marker value: a failed search must leave what the cashier typed.
    dialog->paid()->setText(QStringLiteral("5,00"));
    // A number with characters that would change the request path goes in as one segment.
    dialog->number()->setText(QStringLiteral(" X/Y?Z-1 "));
    // Leaves the search as the request to find in the journal.
    f.sim().clearJournal();
    dialog->searchButton()->click();
    QTRY_COMPARE(finalShownToasts(f), QStringList { QStringLiteral("cantFindAdvanceTransaction") });
    QCOMPARE(dialog->paid()->text(), QStringLiteral("5,00"));
    // The "/" and "?" stayed inside the one path segment (the journal may show it decoded).
    bool encoded = false;
    for (const auto& entry : f.sim().journal()) {
        // Had the "?" gone out raw, the rest would have become the query and the path would end at
        // "X/Y". If no request matches, the flag stays false and the test fails.
        if (entry.path.contains(QStringLiteral("invoices/advance/")))
            encoded = entry.path.endsWith(QStringLiteral("X%2FY%3FZ-1")) || entry.path.endsWith(QStringLiteral("X/Y?Z-1"));
    }
    QVERIFY(encoded);
}

void TestUiFinalInvoice::keyboardReachesEveryControl()
{
    PrintUiFixture f(m_sim);
    FinalInvoiceDialog* dialog = openFinalInvoice(f);
    QVERIFY(dialog);
    // The fields are found by object name; focus sits on the inner line edit, not on the MainInput
    // around it.
    auto* number = dialog->findChild<MainInput*>(QStringLiteral("advanceLastInvoiceNumber"))->lineEdit();
    auto* date = dialog->findChild<MainInput*>(QStringLiteral("advanceLastInvoiceDateTime"))->lineEdit();
    // The first focus is handed out after the dialog opens, so it is awaited before any key is
    // sent.
    QTRY_COMPARE(QApplication::focusWidget(), number);
    // Tab stops at the search and clock buttons after their fields, in the order they are shown.
    const QList<QWidget*> expected { dialog->searchButton(), date, dialog->findChild<QToolButton*>(QStringLiteral("advanceClock")),
                                     dialog->findChild<MainInput*>(QStringLiteral("advancePaid"))->lineEdit(),
                                     dialog->findChild<MainInput*>(QStringLiteral("advanceTax"))->lineEdit() };
    // Each Tab goes to the widget that has the focus now, so the loop walks the real chain and
    // stops at the first wrong step.
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Enter in the number still moves on to the date.
    number->setFocus();
    // Return goes straight to the date, while Tab stops at the search button between them.
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), date);
}

void TestUiFinalInvoice::refusedDateWritesNothing()
{
    PrintUiFixture f(m_sim);
    // A stored number to tell apart from the typed one, so that a partial write would show.
    f.ds().advanceLastInvoiceNumber = QStringLiteral("A-B-1");
    FinalInvoiceDialog* dialog = openFinalInvoice(f);
    QVERIFY(dialog);
    dialog->number()->setText(QStringLiteral("A-B-2"));
    dialog->paid()->setText(QStringLiteral("5,00"));
    dialog->tax()->setText(QStringLiteral("1,00"));
    // Year first is not an accepted form; the day comes first, as in the second half of this test.
    dialog->dateTime()->setText(QStringLiteral("2024-02-01"));
    dialog->actionButtons()->okButton()->click();
    QCOMPARE(finalShownToasts(f), QStringList { QStringLiteral("errorDateTimeFormat") });
    // The number and amounts typed were valid, yet neither is written: the date is checked before
    // anything is stored.
    QVERIFY(!f.ds().advanceAmounts);
    QCOMPARE(f.ds().advanceLastInvoiceNumber, std::optional<QString>(QStringLiteral("A-B-1")));
    QVERIFY(opened<FinalInvoiceDialog>(f.navigator()));

    // Paid without tax removes the amounts; the typed date is taken in local time.
    dialog->tax()->clear();
    dialog->dateTime()->setText(QStringLiteral("01.02.2024. 10:20:30"));
    // Set so that the removal can be seen; the refused attempt above left the amounts unset.
    f.ds().advanceAmounts = AdvanceAmounts { { QStringLiteral("advancePaid"), 1.0 } };
    dialog->actionButtons()->okButton()->click();
    QTRY_VERIFY(!opened<FinalInvoiceDialog>(f.navigator()));
    QVERIFY(!f.ds().advanceAmounts);
    QCOMPARE(f.ds().advanceLastInvoiceNumber, std::optional<QString>(QStringLiteral("A-B-2")));
    // Converted before comparing, as the stored value may be held in another time zone; the
    // expected one is local.
    QCOMPARE(f.ds().advanceLastInvoiceDateTime->toLocalTime(), QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30)));
}

void TestUiFinalInvoice::plainOkKeepsTheStoredValues()
{
    PrintUiFixture f(m_sim);
    // Whole seconds, since the field shows no milliseconds and the value has to survive the trip
    // through its text.
    const QDateTime moment(QDate(2024, 2, 1), QTime(10, 20, 30));
    f.ds().lpfrStatus = awaitTask(LpfrUtils::getStatus());
    f.ds().advanceLastInvoiceDateTime = moment;
    // 20.08 is the tax within 120.50 at 20 %: 120.5 * 20 / 120, rounded.
    f.ds().advanceAmounts = AdvanceAmounts { { QStringLiteral("advancePaid"), 120.5 }, { QStringLiteral("advanceTax"), 20.08 } };
    FinalInvoiceDialog* dialog = openFinalInvoice(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->dateTime()->text(), QStringLiteral("01.02.2024 10:20:30"));
    QCOMPARE(dialog->paid()->text(), QStringLiteral("120,50"));
    // The bare unit-identifier prefix is not a number.
    const QString uid = f.ds().lpfrStatus->uid.value_or(QString());
    // The prefix is the identifier twice, each followed by a dash. Without an identifier there is
    // none to build, and the last check is skipped under the same condition.
    if (!uid.isEmpty())
        dialog->number()->setText(uid + QLatin1Char('-') + uid + QLatin1Char('-'));
    dialog->actionButtons()->okButton()->click();
    QTRY_VERIFY(!opened<FinalInvoiceDialog>(f.navigator()));
    QCOMPARE(*f.ds().advanceLastInvoiceDateTime, moment);
    // Equality of two moments ignores their zones, so the local clock time is checked as well.
    QCOMPARE(f.ds().advanceLastInvoiceDateTime->toLocalTime().time(), QTime(10, 20, 30));
    QCOMPARE(f.ds().advancePaid(), std::optional<double>(120.5));
    if (!uid.isEmpty())
        QVERIFY(!f.ds().advanceLastInvoiceNumber);
}

void TestUiFinalInvoice::readOnlyInvoiceWritesNothing()
{
    PrintUiFixture f(m_sim);
    // Set before the dialog opens, together with the values it has to show.
    f.ds().isReadOnlyInvoice = true;
    f.ds().advanceLastInvoiceNumber = QStringLiteral("A-B-7");
    f.ds().advanceAmounts = AdvanceAmounts { { QStringLiteral("advancePaid"), 50.0 }, { QStringLiteral("advanceTax"), 8.33 } };
    FinalInvoiceDialog* dialog = openFinalInvoice(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->number()->text(), QStringLiteral("A-B-7"));
    // Clearing has no effect on a read-only invoice, so the amount is still there.
    dialog->cleanForm();
    QCOMPARE(dialog->paid()->text(), QStringLiteral("50,00"));
    // Changes the form past the user interface. OK must then close the dialog without storing
    // 1,00.
    dialog->paid()->setText(QStringLiteral("1,00"));
    dialog->actionButtons()->okButton()->click();
    QTRY_VERIFY(!opened<FinalInvoiceDialog>(f.navigator()));
    QCOMPARE(f.ds().advancePaid(), std::optional<double>(50.0));
    QCOMPARE(f.ds().advanceLastInvoiceNumber, std::optional<QString>(QStringLiteral("A-B-7")));
}

void TestUiFinalInvoice::unreadableLastReceiptStillGivesThePrefix()
{
    PrintUiFixture f(m_sim);
    f.ds().lpfrStatus = awaitTask(LpfrUtils::getStatus());
    const QString uid = f.ds().lpfrStatus->uid.value_or(QString());
    // The expected prefix is built from the identifier, so an empty one would make the last
    // comparison meaningless.
    QVERIFY(!uid.isEmpty());
    // A success whose body is no receipt: the dialog is ready all the same, with the unit's prefix.
    m_sim.failNext(QStringLiteral("invoices/last"), 200, mwsim::Json { { "invoiceResponse", "not a receipt" } });
    FinalInvoiceDialog* dialog = openFinalInvoice(f);
    QVERIFY(dialog);
    // The fallback has the form of a real prefix, with the unit's identifier in both places.
    QCOMPARE(dialog->number()->text(), uid + QLatin1Char('-') + uid + QLatin1Char('-'));
}

QTEST_MAIN(TestUiFinalInvoice)
#include "test_ui_final_invoice.moc"
