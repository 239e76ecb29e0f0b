// The instant payment (NBS IPS) on the print road against the simulator's gateway, whose buyer
// pays, declines or keeps the road waiting as the control API says: the choice of the method,
// our QR code or the scan of the buyer's, the progress dialog with its cancel, the transaction
// named in the fiscalisation, and a cash sale that never asks the gateway anything.
#include "payment_fixture.h"

#include "localization/localization.h"
#include "widgets/alert_dialog.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QToolButton>

using namespace std::chrono_literals;

// Lets the payments column of saleWithoutInstantPaymentNeverAsksTheGateway_data() pass through
// Qt's meta-type system, on which addColumn and QFETCH rely.
Q_DECLARE_METATYPE(QList<Payment>)

namespace {

// These names find the dialogs among the window's overlays. kProgress and kMethods also serve as
// expected values in the table of methodsFollowTheCameraAndTheGateway.
const QString kProgress = QStringLiteral("ipsProgressDialog");
const QString kQuestion = QStringLiteral("ipsCancelConfirmDialog");
const QString kMethods = QStringLiteral("ipsMethodDialog");

// The dialog fits the window, and no button or single-line label cuts its text.
void checkFits(PaymentFixture& f, YesNoDialog* dialog)
{
    // A failing check here returns from this helper only. The test is marked as failed, but its
    // body goes on after the call.
    QVERIFY(dialog);
    // The dialog's corner is translated to window coordinates first, since its own geometry is
    // relative to its parent. The dialog must therefore be a descendant of the window.
    const QRect inWindow(dialog->mapTo(&f.window(), QPoint(0, 0)), dialog->size());
    QVERIFY2(f.window().rect().contains(inWindow), qPrintable(dialog->objectName()));
    for (QPushButton* button : dialog->buttons()) {
        // The icon width is added even for a button without an icon, and padding is left out, so
        // this is a lower bound for the text and not the button's full size hint.
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width();
        QVERIFY2(button->width() >= needed, qPrintable(button->text()));
    }
    // Word-wrapped labels are skipped because they may rightly be narrower than their text, and
    // hidden ones because a layout need not have given them a width.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap())
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
    }
}

// Writes a picture for a human to look at and asserts nothing. The caller puts the window width
// into the name, so the three data rows don't overwrite each other's files.
void save(PaymentFixture& f, const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/payment");
    QDir().mkpath(dir);
    f.window().grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Gives null while another page is current, so the call can stand as the condition of a
// QTRY_VERIFY that waits for the scanner to open.
QRViewExample* scannerPage(PaymentFixture& f)
{
    return qobject_cast<QRViewExample*>(f.navigator()->currentPage());
}

} // namespace

// Each test builds a fixture, scripts the gateway, fills the bill of 730 and presses print, then
// reads the outcome from three places: the finished signal, the simulator's journal and the bill
// left in the state service. Qt Test calls the private slots in the order of their declaration and
// runs a slot ending in _data first to get the rows of its namesake.
class TestUiInstantPayment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ourQrCodeIsPaidAndNamedInTheInvoice();
    void defaultInstantPaymentTakesTheWholeBill();
    void methodsFollowTheCameraAndTheGateway_data();
    void methodsFollowTheCameraAndTheGateway();
    void pokaziSendsTheBuyersCode();
    void choiceCancelledOrNothingScannedSendsNothing();
    void gatewayRefusalShowsItsErrorAndKeepsTheBill_data();
    void gatewayRefusalShowsItsErrorAndKeepsTheBill();
    void buyerDeclineKeepsTheBill();
    void cancelAsksReopensAndCancelsAtTheGateway();
    void transactionIdIsEncodedInTheCancelPath();
    void aPanelClosedDuringThePaymentCancelsIt();
    void saleWithoutInstantPaymentNeverAsksTheGateway_data();
    void saleWithoutInstantPaymentNeverAsksTheGateway();
    void looksInSerbianAtThreeWidths_data();
    void looksInSerbianAtThreeWidths();

private:
    // Shared by the tests, so what one scripts could reach the next. The PrintUiFixture
    // constructor resets the simulator it is given, which is why modes, delays and failures are
    // set after the fixture has been built.
    SimHarness m_sim;
};

// Follows one successful payment from the press to the emptied bill, stopping halfway to look at
// the progress dialog while the buyer has not yet paid.
void TestUiInstantPayment::ourQrCodeIsPaidAndNamedInTheInvoice()
{
    PaymentFixture f(m_sim);
    // A waiting buyer holds the payment open. Without it the payment completes by itself, as in
    // defaultInstantPaymentTakesTheWholeBill, and the dialog could be gone before it is examined.
    f.control(QStringLiteral("lumo"), mwsim::Json { { "buyer", "waits" } });
    bill730({ pay(730, PaymentType::MobileMoney) });
    // The spy must exist before the press, because a road can end before its first wait and the
    // signal would then be missed.
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.press();

    // No camera: straight to our code, no choice to make.
    QTRY_VERIFY(f.dialog(kProgress));
    QVERIFY(!f.dialog(kMethods));
    YesNoDialog* progress = f.dialog(kProgress);
    // Compared as raw bytes, so the form counts too: the amount is sent as 730.0, and
    // ipsPokaziData is present as null when the buyer scans our code.
    QCOMPARE(m_sim.journal(QStringLiteral("lumo/payment")).last().body, QByteArray(R"({"amount":730.0,"ipsPokaziData":null})"));
    QCOMPARE(progress->text(), QStringLiteral("ipsLoader"));
    QCOMPARE(PaymentFixture::buttonTexts(progress), QStringList { QStringLiteral("ipsLoaderCancel") });
    auto* code = progress->findChild<QLabel*>(QStringLiteral("ipsQrCode"));
    QVERIFY(code);
    QCOMPARE(code->pixmap().size(), QSize(150, 150));
    QCOMPARE(progress->findChild<QLabel*>(QStringLiteral("ipsAmount"))->text(), QStringLiteral("730,00 RSD"));
    QVERIFY(f.spinnerShows());
    QCOMPARE(f.overlayNames().last(), kProgress);
    // The dialog can be up before the gateway holds anything, so the count is waited for and not
    // read once.
    QTRY_COMPARE(f.held("lumo"), 1);
    f.screenshot(QStringLiteral("ips-progress-qr"));

    // The buyer pays: the receipt names the gateway's transaction.
    const QString id = f.onlyTransactionId();
    QVERIFY(!id.isEmpty());
    f.control(QStringLiteral("lumo/pay"), mwsim::Json { { "id", id.toStdString() } });
    QTRY_COMPARE(finished.count(), 1);
    // The first value() argument of the first emission is an optional code: a number once the
    // fiscalisation has answered, nullopt when the road ended before it.
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::done));
    const Json body = PrintUiFixture::bodyOf(f.submissions().first());
    QCOMPARE(body["lumoTransactionId"], Json(id.toStdString()));
    QCOMPARE(body["invoiceRequest"]["payment"][0]["paymentType"], Json("MobileMoney"));
    QCOMPARE(f.transactions()[id.toStdString()]["status"], Json("Completed"));
    // Waited for, since the bill may be cleared only after finished has been emitted.
    QTRY_VERIFY(f.ds().invoice.items.isEmpty());
    QCOMPARE(f.navigator()->overlayCount(), 0);
    QVERIFY(f.alerts().isEmpty());
}

// The bill has no payment of its own, so the road has to make one from the preference: with the
// value 6 it sends a single MobileMoney payment of 2 x 65 + 600 = 730. No control call is needed,
// as the buyer here pays unprompted.
void TestUiInstantPayment::defaultInstantPaymentTakesTheWholeBill()
{
    PaymentFixture f(m_sim);
    f.prefs().set(pref::defaultPaymentType, 6);
    bill730({});
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    QCOMPARE(m_sim.journal(QStringLiteral("lumo/payment")).last().body, QByteArray(R"({"amount":730.0,"ipsPokaziData":null})"));
    const Json body = PrintUiFixture::bodyOf(f.submissions().first());
    QCOMPARE(body["lumoTransactionId"], Json(f.onlyTransactionId().toStdString()));
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(body["invoiceRequest"]["payment"], (Json::array({ { { "amount", 730.0 }, { "paymentType", "MobileMoney" } } })));
}

void TestUiInstantPayment::methodsFollowTheCameraAndTheGateway_data()
{
    QTest::addColumn<bool>("camera");
    QTest::addColumn<Json>("ipsStatus");
    QTest::addColumn<QString>("first"); // what the cashier meets first

    // allowIpsSkeniraj permits showing our code, allowIpsPokazi permits scanning the buyer's, and
    // the second also needs a camera. Two usable ways lead to the choice, one is taken without
    // asking, and none ends in an alert.
    const Json both { { "allowIpsSkeniraj", true }, { "allowIpsPokazi", true } };
    QTest::newRow("camera, both allowed: the choice") << true << both << kMethods;
    QTest::newRow("no camera: our code") << false << both << kProgress;
    QTest::newRow("camera, only showing allowed: the scanner")
        << true << Json { { "allowIpsSkeniraj", false }, { "allowIpsPokazi", true } } << QStringLiteral("scanner");
    QTest::newRow("camera, only scanning allowed: our code")
        << true << Json { { "allowIpsSkeniraj", true }, { "allowIpsPokazi", false } } << kProgress;
    // allowIpsPokazi is true but useless without a camera, and our own code is refused, so zero
    // ways remain.
    QTest::newRow("no camera, scanning refused: nothing allowed")
        << false << Json { { "allowIpsSkeniraj", false }, { "allowIpsPokazi", true } } << QStringLiteral("alert");
    // A null status counts as permission for both ways, not as a refusal, so the camera alone
    // decides between the choice and our code.
    QTest::newRow("gateway names no modes: both allowed") << true << Json(nullptr) << kMethods;
}

void TestUiInstantPayment::methodsFollowTheCameraAndTheGateway()
{
    QFETCH(bool, camera);
    QFETCH(Json, ipsStatus);
    QFETCH(QString, first);
    PaymentFixture f(m_sim);
    m_sim.setModes(Json { { "hasCamera", camera } });
    f.control(QStringLiteral("lumo"), mwsim::Json { { "buyer", "waits" }, { "ipsStatus", ipsStatus } });
    bill730({ pay(730, PaymentType::MobileMoney) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.press();
    // Waits for whichever of the four screens comes first and lets the branches check that it is
    // the right one. A wrong screen then fails on a direct check and not on a timeout.
    QTRY_VERIFY(f.dialog(kMethods) || f.dialog(kProgress) || scannerPage(f) || f.topOverlay<AlertDialog>());
    // Each branch also closes its screen or lets the buyer pay, because the finished signal
    // awaited below comes only when the road has ended.
    if (first == QLatin1String("scanner")) {
        QVERIFY(scannerPage(f));
        scannerPage(f)->closeWithoutCode();
    } else if (first == QLatin1String("alert")) {
        QCOMPARE(f.topOverlay<AlertDialog>()->message(), QStringLiteral("ipsNoPaymentMethodAllowed"));
        f.topOverlay<AlertDialog>()->okButton()->click();
    } else if (first == kMethods) {
        YesNoDialog* methods = f.dialog(kMethods);
        QVERIFY(methods);
        QCOMPARE(methods->text(), QStringLiteral("ipsSelectPaymentMethod"));
        // The order matters as well as the texts: other tests pick a button by its index in this
        // list.
        QCOMPARE(PaymentFixture::buttonTexts(methods),
            (QStringList { QStringLiteral("IPS Skeniraj"), QStringLiteral("IPS Pokaži"), QStringLiteral("cancel") }));
        QVERIFY(!methods->findChild<QLabel*>(QStringLiteral("ipsLogo"))->pixmap().isNull());
        f.screenshot(QStringLiteral("ips-methods"));
        methods->backButton()->click();
    } else {
        QVERIFY(f.dialog(kProgress));
        f.control(QStringLiteral("lumo/pay"));
    }
    QTRY_COMPARE(finished.count(), 1);
    // Only a payment under way reaches the fiscalisation.
    QCOMPARE(f.submissions().size(), qsizetype(first == kProgress ? 1 : 0));
    // The choice, the scanner and the alert all come before the payment request, so leaving the
    // road there must put nothing in the gateway's journal.
    QCOMPARE(m_sim.journal(QStringLiteral("lumo/payment")).size(), qsizetype(first == kProgress ? 1 : 0));
}

// Covers the opposite direction, where the buyer's phone shows the code: choice, scanner, payment
// request with the scanned text, then the progress dialog.
void TestUiInstantPayment::pokaziSendsTheBuyersCode()
{
    PaymentFixture f(m_sim);
    m_sim.setModes(Json { { "hasCamera", true } });
    f.control(QStringLiteral("lumo"), mwsim::Json { { "buyer", "waits" } });
    bill730({ pay(730, PaymentType::MobileMoney) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.press();
    QTRY_VERIFY(f.dialog(kMethods));
    f.dialog(kMethods)->buttons().at(1)->click(); // "IPS Pokaži"
    QTRY_VERIFY(scannerPage(f));
    QVERIFY(!f.dialog(kMethods));
    QCOMPARE(scannerPage(f)->titleLabel()->text(), QStringLiteral("amount: 730,00 RSD"));
    const QString buyersCode = QStringLiteral("K:PR|V:01|C:1|R:845000000040484987|N:Kupac|I:RSD730,00");
    // Hands the page a detection directly, so the test depends on neither a real camera nor image
    // decoding.
    scannerPage(f)->handleDetection({ ScannedCode { buyersCode } });

    QTRY_VERIFY(f.dialog(kProgress));
    const Json sent = PrintUiFixture::bodyOf(m_sim.journal(QStringLiteral("lumo/payment")).last());
    // The scanned text must arrive unchanged, separators and decimal comma included, while the
    // amount beside it stays a number taken from the bill.
    QCOMPARE(sent, (Json { { "amount", 730.0 }, { "ipsPokaziData", buyersCode.toStdString() } }));
    YesNoDialog* progress = f.dialog(kProgress);
    QCOMPARE(progress->text(), QStringLiteral("ipsLoaderIpsPokazi"));
    // There is nothing for the buyer to scan in this direction, so the label must be absent, not
    // just empty.
    QVERIFY(!progress->findChild<QLabel*>(QStringLiteral("ipsQrCode")));
    QCOMPARE(progress->findChild<QLabel*>(QStringLiteral("ipsAmount"))->text(), QStringLiteral("730,00 RSD"));
    f.screenshot(QStringLiteral("ips-progress-pokazi"));

    f.control(QStringLiteral("lumo/pay"));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::done));
    QCOMPARE(PrintUiFixture::bodyOf(f.submissions().first())["lumoTransactionId"], Json(f.onlyTransactionId().toStdString()));
}

// Leaves the road in two places before any payment exists and presses again on the same bill,
// which shows that the first exit left it ready for another attempt.
void TestUiInstantPayment::choiceCancelledOrNothingScannedSendsNothing()
{
    PaymentFixture f(m_sim);
    m_sim.setModes(Json { { "hasCamera", true } });
    bill730({ pay(730, PaymentType::MobileMoney) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);

    // Escape on the choice is its cancel.
    f.press();
    QTRY_VERIFY(f.dialog(kMethods));
    keyOn(f.dialog(kMethods), Qt::Key_Escape);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(f.navigator()->overlayCount(), 0);

    // The scanner closed without a code.
    f.press();
    QTRY_VERIFY(f.dialog(kMethods));
    f.dialog(kMethods)->buttons().at(1)->click();
    QTRY_VERIFY(scannerPage(f));
    scannerPage(f)->closeButton()->click();
    // The spy keeps counting across both roads, hence 2 for the second one.
    QTRY_COMPARE(finished.count(), 2);

    QVERIFY(m_sim.journal(QStringLiteral("lumo/payment")).isEmpty());
    QCOMPARE(f.submissions().size(), qsizetype(0));
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    // The payment entered by the cashier must survive as well as the items, so that a retry needs
    // no new input.
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(730, PaymentType::MobileMoney) }));
}

void TestUiInstantPayment::gatewayRefusalShowsItsErrorAndKeepsTheBill_data()
{
    QTest::addColumn<Json>("answer"); // of "lumo/payment", or null when the gateway is down
    QTest::addColumn<QString>("shown");

    QTest::newRow("refused with its message")
        << Json { { "success", false }, { "errorResponse", { { "status", 402 }, { "message", "Insufficient funds" } } } }
        << QStringLiteral("error:\n\nInsufficient funds");
    QTest::newRow("refused without a message") << Json { { "success", false } } << QStringLiteral("error:\n\ngenericError");
    QTest::newRow("success without a transaction") << Json { { "success", true } } << QStringLiteral("error:\n\ngenericError");
    // The id is what the invoice body and the cancel path carry. An answer without it can be
    // neither fiscalised nor cancelled, so it is treated as a refusal in spite of its success
    // flag.
    QTest::newRow("a transaction without its id")
        << Json { { "success", true }, { "transactionPublic", { { "status", "Authorized" }, { "amount", 730.0 } } } }
        << QStringLiteral("error:\n\ngenericError");
    QTest::newRow("gateway down") << Json(nullptr) << QStringLiteral("error:\n\nThe payment gateway cannot be reached");
}

void TestUiInstantPayment::gatewayRefusalShowsItsErrorAndKeepsTheBill()
{
    QFETCH(Json, answer);
    QFETCH(QString, shown);
    PaymentFixture f(m_sim);
    // A null row takes the gateway down. Otherwise the planted answer gets the HTTP status that
    // matches its flag: 402 for a refusal, and 200 for the two rows with success true, which
    // proves that a good status alone is not enough.
    if (answer.is_null())
        f.control(QStringLiteral("lumo"), mwsim::Json { { "down", true } });
    else
        m_sim.failNext(QStringLiteral("lumo/payment"), answer.value("success", false) ? 200 : 402, answer);
    bill730({ pay(730, PaymentType::MobileMoney) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.press();
    QTRY_COMPARE(finished.count(), 1);
    // nullopt, not print_result::refused, because the road stopped before an invoice was
    // submitted.
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::nullopt);
    // The error dialog is still open although finished has been emitted, so the end of the road
    // does not mean that the overlays are gone.
    auto* dialog = f.topOverlay<YesNoDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), shown);
    QCOMPARE(PaymentFixture::buttonTexts(dialog), QStringList { QStringLiteral("confirm") });
    QVERIFY(!f.spinnerShows());
    QCOMPARE(f.submissions().size(), qsizetype(0));
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(730, PaymentType::MobileMoney) }));
}

// Here the gateway accepts the payment and the buyer turns it down later, when the fiscalisation
// is already waiting on it. The refusal thus comes back through the invoice request and not
// through the payment request.
void TestUiInstantPayment::buyerDeclineKeepsTheBill()
{
    PaymentFixture f(m_sim);
    f.control(QStringLiteral("lumo"), mwsim::Json { { "buyer", "waits" } });
    bill730({ pay(730, PaymentType::MobileMoney) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.press();
    QTRY_VERIFY(f.dialog(kProgress));
    // Declining only once the gateway holds something makes sure that a waiting request is there
    // to receive the decline.
    QTRY_COMPARE(f.held("lumo"), 1);
    f.control(QStringLiteral("lumo/decline"));
    QTRY_COMPARE(finished.count(), 1);
    // A result code is expected, unlike the nullopt of a gateway refusal, since the fiscalisation
    // had begun and gave an answer.
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::refused));
    // The middleware's refusal of the fiscalisation is the error the cashier reads.
    QCOMPARE(f.alerts().size(), qsizetype(1));
    QVERIFY2(f.alerts().first().contains(QStringLiteral("declined")), qPrintable(f.alerts().first()));
    QCOMPARE(f.navigator()->overlayCount(), 0);
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    QCOMPARE(f.ds().invoice.payment, (QList<Payment> { pay(730, PaymentType::MobileMoney) }));
    QCOMPARE(f.transactions()[f.onlyTransactionId().toStdString()]["status"], Json("Declined"));
}

// Runs the cancel question twice on one transaction: "no" must bring the progress back without a
// word to the gateway, "yes" must cancel there and let the road end by the normal path.
void TestUiInstantPayment::cancelAsksReopensAndCancelsAtTheGateway()
{
    PaymentFixture f(m_sim);
    f.control(QStringLiteral("lumo"), mwsim::Json { { "buyer", "waits" } });
    bill730({ pay(730, PaymentType::MobileMoney) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.press();
    QTRY_VERIFY(f.dialog(kProgress));
    // Read while the progress dialog is up, when the transaction already exists. The cancel path
    // checked below is built from it.
    const QString id = f.onlyTransactionId();

    // "no": the same progress dialog, our code included, is back after the pause.
    f.dialog(kProgress)->confirmButton()->click();
    QTRY_VERIFY(f.dialog(kQuestion));
    YesNoDialog* question = f.dialog(kQuestion);
    QCOMPARE(question->text(), QStringLiteral("ipsCancelConfirm"));
    QCOMPARE(PaymentFixture::buttonTexts(question), (QStringList { QStringLiteral("yes"), QStringLiteral("no") }));
    QVERIFY(f.spinnerShows());
    f.screenshot(QStringLiteral("ips-cancel-question"));
    QElapsedTimer clock;
    // Started before the click so that the measured time covers the whole pause.
    clock.start();
    // On the question backButton is "no" and confirmButton is "yes", whereas on the progress
    // dialog confirmButton is the single cancel button.
    question->backButton()->click();
    QVERIFY(!f.dialog(kProgress));
    QTRY_VERIFY(f.dialog(kProgress));
    // Qt's coarse timers may fire up to 5% early, so the bound is lowered by that much: a delay of
    // 1000 ms would have to last 950. Multiplying before dividing keeps the integer arithmetic
    // from giving zero.
    QVERIFY(clock.elapsed() >= PaymentProgress::kReopenDelayMs * 95 / 100);
    QVERIFY(!f.dialog(kProgress)->findChild<QLabel*>(QStringLiteral("ipsQrCode"))->pixmap().isNull());
    QVERIFY(m_sim.journal(QStringLiteral("lumo/cancel/") + id).isEmpty());

    // Escape asks again; "yes" cancels the transaction, and the fiscalisation's answer ends the road.
    keyOn(f.dialog(kProgress), Qt::Key_Escape);
    QTRY_VERIFY(f.dialog(kQuestion));
    f.dialog(kQuestion)->confirmButton()->click();
    // Checked straight after the click with no wait, so the progress must count as closed at once
    // and not only when the gateway answers.
    QVERIFY(!f.road()->progressDialogShown());
    QTRY_COMPARE(m_sim.journal(QStringLiteral("lumo/cancel/") + id).size(), qsizetype(1));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::refused));
    QCOMPARE(f.transactions()[id.toStdString()]["status"], Json("Cancelled"));
    QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
    // Waits past the reopen delay, because a reopening still pending after "yes" would put the
    // dialog back over a finished sale.
    QTest::qWait(PaymentProgress::kReopenDelayMs + 100);
    QCOMPARE(f.navigator()->overlayCount(), 0);
}

// Uses an id full of characters with a meaning in a URL. Sent as it stands, the slash would split
// the segment, the question mark would start a query and the hash would cut off the rest.
void TestUiInstantPayment::transactionIdIsEncodedInTheCancelPath()
{
    PaymentFixture f(m_sim);
    const std::string id = "tx/1?a=b#c d";
    // failNext serves here to plant a successful answer, the only way in this test to have the
    // gateway return an id of our choosing.
    m_sim.failNext(QStringLiteral("lumo/payment"), 200,
        Json { { "success", true }, { "transactionPublic", { { "id", id }, { "status", "Authorized" }, { "amount", 730.0 } } } });
    // The fiscalisation's answer (a refusal: the simulator's gateway never issued that id) waits.
    m_sim.delay(QStringLiteral("invoices"), 1500, 1, QStringLiteral("POST"));
    bill730({ pay(730, PaymentType::MobileMoney) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.press();
    QTRY_VERIFY(f.dialog(kProgress));
    f.dialog(kProgress)->confirmButton()->click();
    QTRY_VERIFY(f.dialog(kQuestion));
    f.dialog(kQuestion)->confirmButton()->click();
    QTRY_COMPARE(finished.count(), 1);

    // One request, its path holding the whole id as one segment, and no query.
    QList<mwsim::JournalEntry> cancels;
    // Goes through the whole journal by prefix, so a request with a broken id is still found and
    // counted.
    for (const mwsim::JournalEntry& entry : m_sim.journal()) {
        if (entry.path.startsWith(QLatin1String("/api/lumo/cancel/")))
            cancels << entry;
    }
    QCOMPARE(cancels.size(), qsizetype(1));
    // The comparison is with the raw id, since the journal gives the path decoded. An unencoded
    // question mark would have left "tx/1" here and moved "a=b" into the query.
    QCOMPARE(cancels.first().path, QStringLiteral("/api/lumo/cancel/") + QString::fromStdString(id));
    QCOMPARE(cancels.first().query, QString());
    QCOMPARE(PrintUiFixture::bodyOf(f.submissions().first())["lumoTransactionId"], Json(id));
}

// Closes the panel between the payment request and its answer. The buyer could then pay for a sale
// that no longer exists, so the late answer must lead to a cancel.
void TestUiInstantPayment::aPanelClosedDuringThePaymentCancelsIt()
{
    PaymentFixture f(m_sim);
    // The delay opens the gap in which the page is removed. With an immediate answer the road
    // would be past this state before the test could act.
    m_sim.delay(QStringLiteral("lumo/payment"), 400, 1);
    bill730({ pay(730, PaymentType::MobileMoney) });
    f.press();
    // The request must have reached the gateway before the page goes, otherwise there might be no
    // payment left to cancel.
    QTRY_COMPARE(m_sim.journal(QStringLiteral("lumo/payment")).size(), qsizetype(1));
    f.navigator()->removePage(f.host());
    // host() is a QPointer that turns null when the widget is destroyed, so this waits for the
    // real deletion and not just for the page to leave the navigator.
    QTRY_VERIFY(!f.host());
    // The gateway took the payment after the panel had gone: nothing will be fiscalised for it.
    QTRY_VERIFY(!f.onlyTransactionId().isEmpty());
    const QString id = f.onlyTransactionId();
    QTRY_COMPARE(m_sim.journal(QStringLiteral("lumo/cancel/") + id).size(), qsizetype(1));
    QCOMPARE(f.transactions()[id.toStdString()]["status"], Json("Cancelled"));
    QCOMPARE(f.submissions().size(), qsizetype(0));
    QTRY_COMPARE(f.navigator()->overlayCount(), 0);
}

void TestUiInstantPayment::saleWithoutInstantPaymentNeverAsksTheGateway_data()
{
    QTest::addColumn<QList<Payment>>("payments");
    QTest::addColumn<bool>("gatewayConfigured");

    // Pays 1000 on a bill of 730, so the amount handed over exceeds the total by 270.
    QTest::newRow("cash") << QList<Payment> { pay(1000, PaymentType::Cash) } << true;
    QTest::newRow("card") << QList<Payment> { pay(730, PaymentType::Card) } << true;
    QTest::newRow("instant payment, gateway not configured")
        << QList<Payment> { pay(730, PaymentType::MobileMoney) } << false;
}

// Sets the gateway up to fail on contact, so a stray request would show both in the journal and as
// trouble in the sale.
void TestUiInstantPayment::saleWithoutInstantPaymentNeverAsksTheGateway()
{
    QFETCH(QList<Payment>, payments);
    QFETCH(bool, gatewayConfigured);
    PaymentFixture f(m_sim);
    // The gateway is down, and its status would not even read.
    f.control(QStringLiteral("lumo"), mwsim::Json { { "down", true } });
    m_sim.failNextWithText(QStringLiteral("lumo/status/ips"), 502, QStringLiteral("Bad gateway"), 10);
    // Removes the key only from the settings held in the state service. It has to follow the
    // fixture's construction, during which those settings are loaded.
    if (!gatewayConfigured)
        f.ds().deviceSettings->erase("lumoTerminalApiKey");
    bill730(payments);
    QCOMPARE(f.pressAndWait(), std::optional<int>(print_result::done));
    // The prefix covers status, payment and cancel requests alike, so even a harmless question
    // about the allowed modes would fail the test.
    for (const mwsim::JournalEntry& entry : m_sim.journal())
        QVERIFY2(!entry.path.startsWith(QLatin1String("/api/lumo/")), qPrintable(entry.path));
    QCOMPARE(f.submissions().size(), qsizetype(1));
    QCOMPARE(json::dump(PrintUiFixture::bodyOf(f.submissions().first())["lumoTransactionId"]), QByteArray("null"));
    QVERIFY(f.alerts().isEmpty());
}

void TestUiInstantPayment::looksInSerbianAtThreeWidths_data()
{
    QTest::addColumn<int>("width");
    for (const int width : { 450, 900, 1400 })
        QTest::addRow("%d", width) << width;
}

void TestUiInstantPayment::looksInSerbianAtThreeWidths()
{
    QFETCH(int, width);
    // Only the width varies between the rows, as it is what squeezes button texts and single-line
    // labels.
    PaymentFixture f(m_sim, QSize(width, 820));
    // Real texts are needed for measuring: the fake translator shows keys, whose lengths say
    // nothing about the Serbian layout.
    Localization localization;
    localization.setLocale(AppLocale { QStringLiteral("sr"), QString(), QStringLiteral("RS") });
    m_sim.setModes(Json { { "hasCamera", true } });
    f.control(QStringLiteral("lumo"), mwsim::Json { { "buyer", "waits" } });
    bill730({ pay(730, PaymentType::MobileMoney) });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.press();
    QTRY_VERIFY(f.dialog(kMethods));
    // Runs the event loop briefly so that pending layout work is done before sizes are measured
    // and the picture is taken.
    QTest::qWait(20);
    checkFits(f, f.dialog(kMethods));
    save(f, QStringLiteral("ips-methods-sr-%1").arg(width));
    // Takes the way of our own code, so the progress dialog follows without a scanner in between.
    f.dialog(kMethods)->confirmButton()->click();
    QTRY_VERIFY(f.dialog(kProgress));
    QTest::qWait(20);
    checkFits(f, f.dialog(kProgress));
    save(f, QStringLiteral("ips-progress-sr-%1").arg(width));
    f.dialog(kProgress)->confirmButton()->click();
    QTRY_VERIFY(f.dialog(kQuestion));
    QTest::qWait(20);
    checkFits(f, f.dialog(kQuestion));
    save(f, QStringLiteral("ips-cancel-sr-%1").arg(width));
    // Ends the first road by cancelling. The card sale below starts on the same panel and needs
    // that road to be over.
    f.dialog(kQuestion)->confirmButton()->click();
    QTRY_COMPARE(finished.count(), 1);

    // The card terminal's dialog in the same locale.
    f.prefs().set(pref::prefPtEnabled, true);
    f.control(QStringLiteral("eftpos"), mwsim::Json { { "hold", true } });
    // Replaces both the items and the payment, so the second sale does not depend on what the
    // cancelled one left in the bill.
    bill730({ pay(730, PaymentType::Card) });
    f.press();
    QTRY_VERIFY(f.dialog(QStringLiteral("cardProgressDialog")));
    QTest::qWait(20);
    checkFits(f, f.dialog(QStringLiteral("cardProgressDialog")));
    save(f, QStringLiteral("card-progress-sr-%1").arg(width));
    // The terminal must hold the request before eftpos/pay releases it.
    QTRY_COMPARE(f.held("card"), 1);
    f.control(QStringLiteral("eftpos/pay"));
    QTRY_COMPARE(finished.count(), 2);
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUiInstantPayment)
#include "test_ui_instant_payment.moc"
