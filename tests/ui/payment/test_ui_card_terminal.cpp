// The card terminal on the print road against the simulator, whose terminal holds a card sale
// until the card is paid or the payment cancelled: the progress dialog over the spinner, a wait
// longer than a plain sale's without giving up, and the cancel with its confirmation, by mouse
// and by keyboard. Time runs through the transport's test clock (a "second" of 25 ms).
#include "payment_fixture.h"

#include "screens/invoice/card_terminal.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kSecond = 25ms;

} // namespace

class TestUiCardTerminal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardPaymentWaitsPastSeventySeconds();
    void cancelAsksAndStopsTheTerminal();
    void keyboardCancelsAndReopens();
    void answerDuringTheQuestionClosesItForGood_data();
    void answerDuringTheQuestionClosesItForGood();
    void noTerminalStepWithoutItsPreference();

private:
    // A card sale of 730.00 on a terminal named in the settings, printed with the terminal
    // holding it; answers once the progress dialog is up.
    YesNoDialog* startHeldCardSale(PaymentFixture& f);

    SimHarness m_sim;
};

YesNoDialog* TestUiCardTerminal::startHeldCardSale(PaymentFixture& f)
{
    f.prefs().set(pref::prefPtEnabled, true);
    (*f.ds().deviceSettings)["eftPosDeviceName"] = "Ingenico Move/5000";
    HttpUtils::setTimeoutSecond(kSecond);
    f.control(QStringLiteral("eftpos"), mwsim::Json { { "hold", true } });
    bill730({ pay(730, PaymentType::Card) });
    f.press();
    [&] { QTRY_VERIFY(f.dialog(QStringLiteral("cardProgressDialog"))); }();
    [&] { QTRY_COMPARE(f.held("card"), 1); }();
    return f.dialog(QStringLiteral("cardProgressDialog"));
}

void TestUiCardTerminal::cardPaymentWaitsPastSeventySeconds()
{
    PaymentFixture f(m_sim);
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    QElapsedTimer sincePress;
    sincePress.start();
    YesNoDialog* progress = startHeldCardSale(f);
    QVERIFY(progress);
    QCOMPARE(progress->text(), QStringLiteral("cardLoader"));
    QCOMPARE(PaymentFixture::buttonTexts(progress), QStringList { QStringLiteral("cardLoaderCancel") });
    QVERIFY(!progress->backButton());
    // Above the spinner, and not dismissible: a click beside it changes nothing.
    QCOMPARE(f.overlayNames().last(), QStringLiteral("cardProgressDialog"));
    QVERIFY(f.spinnerShows());
    f.screenshot(QStringLiteral("card-progress"));

    // 80 "seconds" after the press: a plain sale would have given up at 70. Counted from the press,
    // so that a slow start on a loaded machine does not bring the card's own limit (190) nearer.
    QTest::qWait(std::max<int>(0, int(80 * kSecond.count() - sincePress.elapsed())));
    QCOMPARE(finished.count(), 0);
    QVERIFY(f.dialog(QStringLiteral("cardProgressDialog")));
    QVERIFY(f.road()->progressDialogShown());

    // The buyer's card goes through: the receipt, and nothing of the payment is left.
    f.control(QStringLiteral("eftpos/pay"));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::done));
    QCOMPARE(f.submissions().size(), qsizetype(1));
    QVERIFY(f.alerts().isEmpty());
    QTRY_VERIFY(f.ds().invoice.items.isEmpty());
    QCOMPARE(f.navigator()->overlayCount(), 0);
    QVERIFY(!f.road()->progressDialogShown());
}

void TestUiCardTerminal::cancelAsksAndStopsTheTerminal()
{
    PaymentFixture f(m_sim);
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    QElapsedTimer sinceSent;
    sinceSent.start();
    YesNoDialog* progress = startHeldCardSale(f);

    // "no": the question goes, and the progress dialog is back a little later.
    progress->confirmButton()->click();
    QTRY_VERIFY(f.dialog(QStringLiteral("cardCancelConfirmDialog")));
    YesNoDialog* question = f.dialog(QStringLiteral("cardCancelConfirmDialog"));
    QVERIFY(!f.dialog(QStringLiteral("cardProgressDialog")));
    QCOMPARE(question->text(), QStringLiteral("cardCancelConfirm"));
    QCOMPARE(PaymentFixture::buttonTexts(question), (QStringList { QStringLiteral("yes"), QStringLiteral("no") }));
    QCOMPARE(question->confirmButton()->width(), 100);
    f.screenshot(QStringLiteral("card-cancel-question"));
    QElapsedTimer clock;
    clock.start();
    question->backButton()->click();
    QTRY_VERIFY(!f.dialog(QStringLiteral("cardCancelConfirmDialog")));
    QTRY_VERIFY(f.dialog(QStringLiteral("cardProgressDialog")));
    QVERIFY(clock.elapsed() >= PaymentProgress::kReopenDelayMs * 95 / 100);
    QVERIFY(m_sim.journal(QStringLiteral("eftpos/cancel")).isEmpty());
    QCOMPARE(f.held("card"), 1);

    // Past the 70 "seconds" of a plain sale, "yes": the terminal is told, and the sale is refused in
    // the fiscalisation's answer.
    QTest::qWait(std::max<int>(0, int(75 * kSecond.count() - sinceSent.elapsed())));
    QCOMPARE(finished.count(), 0);
    f.dialog(QStringLiteral("cardProgressDialog"))->confirmButton()->click();
    QTRY_VERIFY(f.dialog(QStringLiteral("cardCancelConfirmDialog")));
    f.dialog(QStringLiteral("cardCancelConfirmDialog"))->confirmButton()->click();
    QTRY_COMPARE(m_sim.journal(QStringLiteral("eftpos/cancel")).size(), qsizetype(1));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::refused));
    QCOMPARE(f.alerts().size(), qsizetype(1));
    QVERIFY2(f.alerts().first().contains(QStringLiteral("cancelled on the terminal")), qPrintable(f.alerts().first()));
    // The bill stays for another payment; nothing of the road is left over the screen.
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    QCOMPARE(f.ds().invoice.payment.first().paymentType, PaymentType::Card);
    QTest::qWait(PaymentProgress::kReopenDelayMs + 100);
    QCOMPARE(f.navigator()->overlayCount(), 0);
    QCOMPARE(f.held("card"), 0);
}

void TestUiCardTerminal::keyboardCancelsAndReopens()
{
    PaymentFixture f(m_sim);
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    YesNoDialog* progress = startHeldCardSale(f);

    // Escape asks to cancel; Escape on the question is "no".
    keyOn(progress, Qt::Key_Escape);
    QTRY_VERIFY(f.dialog(QStringLiteral("cardCancelConfirmDialog")));
    keyOn(f.dialog(QStringLiteral("cardCancelConfirmDialog")), Qt::Key_Escape);
    QTRY_VERIFY(f.dialog(QStringLiteral("cardProgressDialog")));
    QVERIFY(m_sim.journal(QStringLiteral("eftpos/cancel")).isEmpty());

    // Enter presses the focused button: the cancel, then "no" reached with Tab, then "yes".
    keyOn(f.dialog(QStringLiteral("cardProgressDialog")), Qt::Key_Return);
    QTRY_VERIFY(f.dialog(QStringLiteral("cardCancelConfirmDialog")));
    YesNoDialog* question = f.dialog(QStringLiteral("cardCancelConfirmDialog"));
    question->backButton()->setFocus();
    keyOn(question, Qt::Key_Return);
    QTRY_VERIFY(f.dialog(QStringLiteral("cardProgressDialog")));
    QVERIFY(m_sim.journal(QStringLiteral("eftpos/cancel")).isEmpty());
    keyOn(f.dialog(QStringLiteral("cardProgressDialog")), Qt::Key_Enter);
    QTRY_VERIFY(f.dialog(QStringLiteral("cardCancelConfirmDialog")));
    question = f.dialog(QStringLiteral("cardCancelConfirmDialog"));
    question->confirmButton()->setFocus();
    keyOn(question, Qt::Key_Return);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(m_sim.journal(QStringLiteral("eftpos/cancel")).size(), qsizetype(1));
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::refused));
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
}

void TestUiCardTerminal::answerDuringTheQuestionClosesItForGood_data()
{
    QTest::addColumn<bool>("answerNo"); // answered "no" before the card was paid
    QTest::newRow("card paid while the question is open") << false;
    QTest::newRow("card paid during the pause after no") << true;
}

void TestUiCardTerminal::answerDuringTheQuestionClosesItForGood()
{
    QFETCH(bool, answerNo);
    PaymentFixture f(m_sim);
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    YesNoDialog* progress = startHeldCardSale(f);
    progress->confirmButton()->click();
    QTRY_VERIFY(f.dialog(QStringLiteral("cardCancelConfirmDialog")));
    if (answerNo)
        f.dialog(QStringLiteral("cardCancelConfirmDialog"))->backButton()->click();
    f.control(QStringLiteral("eftpos/pay"));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::done));
    // The question went with the road, and the progress dialog does not come back.
    QTest::qWait(PaymentProgress::kReopenDelayMs + 200);
    QCOMPARE(f.overlayNames(), QStringList());
    QVERIFY(m_sim.journal(QStringLiteral("eftpos/cancel")).isEmpty());
}

void TestUiCardTerminal::noTerminalStepWithoutItsPreference()
{
    PaymentFixture f(m_sim);
    f.control(QStringLiteral("eftpos"), mwsim::Json { { "hold", false } });
    bool terminalShown = false;
    QObject::connect(f.navigator(), &Navigator::overlaysChanged, f.navigator(),
        [&] { terminalShown = terminalShown || f.dialog(QStringLiteral("cardProgressDialog")); });
    bill730({ pay(730, PaymentType::Card) });
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    QVERIFY(!terminalShown);

    // With the preference on, a sale without payments whose default type is Card asks the terminal.
    f.prefs().set(pref::prefPtEnabled, true);
    f.prefs().set(pref::defaultPaymentType, 2);
    f.control(QStringLiteral("eftpos"), mwsim::Json { { "hold", true } });
    bill730({});
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.press();
    QTRY_VERIFY(f.dialog(QStringLiteral("cardProgressDialog")));
    QTRY_COMPARE(f.held("card"), 1);
    f.control(QStringLiteral("eftpos/pay"));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(PrintUiFixture::bodyOf(f.submissions().last())["invoiceRequest"]["payment"][0]["paymentType"],
        Json("Card"));
    QVERIFY(!f.dialog(QStringLiteral("cardProgressDialog")));
}

QTEST_MAIN(TestUiCardTerminal)
#include "test_ui_card_terminal.moc"
