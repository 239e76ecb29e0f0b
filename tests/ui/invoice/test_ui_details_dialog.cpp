// The invoice details dialog against the simulator: the buyer id and cost centre with their code
// menus and the buyer picker, the reference lookup (its number kept in one path segment), the
// confirm that writes all or nothing, the issue time kept in local time, code 31 with the tax
// removal, and the IPS QR section up to the proforma request. Pictures in Serbian Cyrillic at three
// widths, also of the advance split sheet.
#include "invoice_fixture.h"

#include "layouts/client_pickers.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/invoice/advance_payment_dialog.h"
#include "screens/invoice/buyer_code_box.h"
#include "screens/invoice/buyer_picker.h"
#include "screens/invoice/details_dialog.h"
#include "screens/invoice/invoice_sheets.h"
#include "screens/invoice/ips_qr_section.h"
#include "services/print_invoice_flow.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/invoice_submission.h"
#include "utils/text_controller.h"
#include "widgets/alert_dialog.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <time.h>

namespace {

// Eighteen digits, well above 2^53, so a detour through a double would show: at this size doubles
// lie 32 apart and the value would come back as 265000000001234528.
const QString kAccount = QStringLiteral("265000000001234526"); // MOD 97 gives 1

// Opens the sheet by name and waits twice, first for the overlay, then for the number field to be
// ready. Either wait gives up after 15 s and yields nullptr, so the callers check the pointer
// before using it. A test about the time before the prefix answer cannot use this helper.
DetailsDialog* openDetails(InvoiceFixture& f)
{
    invoice_sheets::open(f.navigator(), QStringLiteral("DetailsDialog"), QStringLiteral("detalji-računa"));
    DetailsDialog* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = f.topOverlay<DetailsDialog>()) != nullptr; }, 15000))
        return nullptr;
    // The reference prefix arrives with the middleware's answer.
    return QTest::qWaitFor([&] { return dialog->isNumberReady(); }, 15000) ? dialog : nullptr;
}

// click() runs the directly connected handlers before it returns, which is why the tests can
// compare a refusal's toast on the very next line. A successful confirm is awaited with closed().
void pressOk(DetailsDialog* dialog)
{
    dialog->actionButtons()->okButton()->click();
}

// Polls until the dialog is no longer the top overlay, and returns false after 15 s. Once it
// returns true, a test that goes on opens a new dialog and takes a new pointer instead of reusing
// the old one.
bool closed(InvoiceFixture& f)
{
    return QTest::qWaitFor([&] { return f.topOverlay<DetailsDialog>() == nullptr; }, 15000);
}

// A receipt of the simulator with a buyer, a cost centre and an issue time; its number.
QString storedReceipt(InvoiceFixture& f, const QDateTime& issued)
{
    // The payment matches the one line, 1 x 100. Buyer and cost centre get different codes, 10 and
    // 11, so a lookup that swaps the two fields cannot pass.
    InvoiceSubmission submission;
    submission.invoice = DataServiceState::freshInvoice();
    submission.invoice.items = { InvoiceFixture::line(QStringLiteral("Hleb"), 1, 100) };
    submission.invoice.payment = { Payment { .amount = 100, .paymentType = PaymentType::Cash } };
    submission.invoice.buyerId = QStringLiteral("10:123456789");
    submission.invoice.buyerCostCenterId = QStringLiteral("11:77");
    submission.invoice.dateAndTimeOfIssue = issued;
    submission.invoice.cashier = QStringLiteral("Ana");
    const OrError<InvoiceResult> answer = f.await(PosMwUtils::printInvoice(submission));
    // An error answer gives an empty string, as does a result without a number, so one isEmpty()
    // check in the caller covers both.
    const auto* result = std::get_if<InvoiceResult>(&answer);
    return result ? result->invoiceNumber.value_or(QString()) : QString();
}

// Turns the IPS QR feature on and stores a payee as JSON text. The account is a string here,
// though the invoice carries it as an integer. Call it before opening the dialog: the payment code
// 289 is the default the section shows when the invoice has none.
void payeeOn(InvoiceFixture& f)
{
    f.prefs().set(pref::ipsQrEnabled, true);
    f.prefs().set(pref::ipsQrSettings,
                  QStringLiteral("{\"accountNumber\":\"%1\",\"businessName\":\"Prodavnica Ana\",\"paymentCode\":\"289\"}").arg(kAccount));
}

} // namespace

// QtTest runs the private slots in the order declared, with initTestCase once before the rest, and
// feeds buyerIdRoundTrip from the slot of the same name ending in _data. The test slots build
// their own InvoiceFixture, so invoice, preferences and simulator are set up anew; the picker
// factories are shared and have to be put back by hand.
class TestUiDetailsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void buyerIdRoundTrip_data();
    void buyerIdRoundTrip();
    void pickersAndCodeMenu();
    void confirmWritesAllOrNothing();
    void referenceLookup();
    void issueTimeKeepsLocalTime();
    void keyboardAndLateAnswer();
    void readOnlyInvoice();
    void code31TaxRemoval();
    void ipsProformaSentWithExactAccount();
    void ipsRefusalsAndReopening();
    void screenshots();
};

// tzset() makes the C library read TZ again. Both calls have to come before the first local time
// is computed, or the tests could run in the machine's own zone. Belgrade is one hour ahead of UTC
// in winter and two in summer.
void TestUiDetailsDialog::initTestCase()
{
    // A zone away from UTC, so that a shifted time cannot pass unnoticed.
    qputenv("TZ", "Europe/Belgrade");
    tzset();
}

// The rows cover how a stored id splits into code and number. The split is at the first colon, and
// only when the code is in the table: 12:100200300:12345 gives 12 and keeps the second colon in
// the number, while 99:123 stays whole in the number field.
void TestUiDetailsDialog::buyerIdRoundTrip_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("code"); // -1: none
    QTest::addColumn<QString>("number");
    QTest::newRow("tax number under 10") << "10:123456789" << 10 << "123456789";
    QTest::newRow("code outside the table") << "99:123" << -1 << "99:123";
    QTest::newRow("budget user under 12") << "12:100200300:12345" << 12 << "100200300:12345";
    QTest::newRow("number alone") << "AB 123" << -1 << "AB 123";
    QTest::newRow("none") << "" << -1 << "";
}

// Opens the dialog on a stored id and confirms without an edit. The id has to come back exactly as
// it was, including an absent one, which must not turn into an empty string.
void TestUiDetailsDialog::buyerIdRoundTrip()
{
    QFETCH(QString, stored);
    QFETCH(int, code);
    QFETCH(QString, number);
    InvoiceFixture f;
    // A table column cannot say "absent" in a plain QString, so the empty string of the last row
    // stands for no id.
    const std::optional<QString> storedId = stored.isEmpty() ? std::nullopt : std::optional<QString>(stored);
    f.ds().invoice.buyerId = storedId;
    // The cost centre is the same in all rows and has a code of its own, so whatever happens to
    // the buyer id must leave it alone.
    f.ds().invoice.buyerCostCenterId = QStringLiteral("10:555");
    DetailsDialog* dialog = openDetails(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->buyerCode()->code(), code < 0 ? std::nullopt : std::optional<int>(code));
    QCOMPARE(dialog->buyerNumber()->text(), number);
    QCOMPARE(dialog->costCenterCode()->code(), std::optional<int>(10));
    QCOMPARE(dialog->costCenterNumber()->text(), QStringLiteral("555"));
    // The label follows the chosen code.
    QCOMPARE(dialog->buyerInput()->label()->text(), code < 0 ? QStringLiteral("buyerId") : QStringLiteral("buyerId%1").arg(code));
    pressOk(dialog);
    QVERIFY(closed(f));
    // With a code the two parts are joined again, 10 and 123456789 to 10:123456789. Without one
    // the number is stored alone, which is how 99:123 survives.
    QCOMPARE(f.ds().invoice.buyerId, storedId);
    QCOMPARE(f.ds().invoice.buyerCostCenterId, std::optional<QString>(QStringLiteral("10:555")));
}

// Fills the buyer from both tabs of the picker, then from the code menu, then clears it, and
// confirms at the end to see that the last pick is what reaches the invoice.
void TestUiDetailsDialog::pickersAndCodeMenu()
{
    InvoiceFixture f;
    // The catalogue's lists stand in as two buttons that pick at once.
    ClientPickers::Factories& pickers = ClientPickers::factories();
    pickers.clientsList = [](ClientPickers::ClientCallback onSelect, ClientPickers::ClientCallback) -> QWidget* {
        auto* button = new QPushButton(QStringLiteral("client"));
        button->setObjectName(QStringLiteral("pickClient"));
        // The callback is captured by value because the factory's parameter is gone by the time of
        // the click. The button as context object ends the connection together with the button.
        QObject::connect(button, &QPushButton::clicked, button, [onSelect] {
            Client client;
            client.clientName = QStringLiteral("Budžet");
            // The number already carries its code, so the dialog has to split it into 12 and
            // 100200300:12345 as it does with a stored id.
            client.clientNumber = QStringLiteral("12:100200300:12345");
            onSelect(client);
        });
        return button;
    };
    pickers.companiesSearch = [](ClientPickers::CompanyCallback onSelected, bool) -> QWidget* {
        auto* button = new QPushButton(QStringLiteral("company"));
        button->setObjectName(QStringLiteral("pickCompany"));
        QObject::connect(button, &QPushButton::clicked, button, [onSelected] {
            CompanySearch company;
            company.taxId = QStringLiteral("101234567");
            // Filled in on purpose: the check further down expects code 10 with the tax number, so
            // a budget id in the hit must not switch the code to 12.
            company.budgetId = QStringLiteral("12345");
            onSelected(company);
        });
        return button;
    };
    DetailsDialog* dialog = openDetails(f);
    QVERIFY(dialog);

    auto pick = [&](const QString& name) {
        dialog->clientSearchButton()->click();
        BuyerPicker* picker = nullptr;
        QTRY_VERIFY((picker = f.topOverlay<BuyerPicker>()));
        // The tab is switched before the visibility check because the page of an inactive tab is
        // hidden. Index 0 holds the client list, index 1 the company search.
        picker->tabs()->setCurrentIndex(name == QLatin1String("pickClient") ? 0 : 1);
        auto* button = picker->findChild<QPushButton*>(name);
        QVERIFY(button && button->isVisible());
        button->click();
        QTRY_VERIFY(!f.window().findChild<QPushButton*>(name));
    };
    pick(QStringLiteral("pickClient"));
    QCOMPARE(dialog->buyerCode()->code(), std::optional<int>(12));
    QCOMPARE(dialog->buyerNumber()->text(), QStringLiteral("100200300:12345"));
    // A company hit gives code 10 with its tax number, also for a budget user.
    pick(QStringLiteral("pickCompany"));
    QCOMPARE(dialog->buyerCode()->code(), std::optional<int>(10));
    QCOMPARE(dialog->buyerNumber()->text(), QStringLiteral("101234567"));

    // The code menu by keyboard: the chosen entry moves the focus on to the number.
    dialog->buyerCode()->setFocus();
    // The row is looked up by its data, the code itself, and not by position, so a reordered table
    // does not break the test. findData gives -1 if the code is missing.
    const int index20 = dialog->buyerCode()->findData(20);
    QVERIFY(index20 >= 0);
    // The spy has to exist before the popup opens, or the signal could be missed. A count of
    // exactly one also catches a choice that is reported twice.
    QSignalSpy chosen(dialog->buyerCode(), &BuyerCodeBox::codeChosen);
    dialog->buyerCode()->showPopup();
    QTRY_VERIFY(dialog->buyerCode()->view()->isVisible());
    // Moving the current index in the list only highlights the entry; the Return key sent to the
    // view is what chooses it.
    dialog->buyerCode()->view()->setCurrentIndex(dialog->buyerCode()->model()->index(index20, 0));
    QTest::keyClick(dialog->buyerCode()->view(), Qt::Key_Return);
    QTRY_COMPARE(chosen.size(), 1);
    QCOMPARE(dialog->buyerCode()->code(), std::optional<int>(20));
    QTRY_VERIFY(dialog->buyerInput()->lineEdit()->hasFocus());
    QCOMPARE(dialog->buyerInput()->label()->text(), QStringLiteral("buyerId20"));

    // The clear icon takes code and number together.
    dialog->buyerInput()->clearAction()->trigger();
    // The code goes back to none, not to a default such as 10; the pick that follows has to set
    // both parts again.
    QCOMPARE(dialog->buyerCode()->code(), std::nullopt);
    QCOMPARE(dialog->buyerNumber()->text(), QString());
    pick(QStringLiteral("pickCompany"));
    pressOk(dialog);
    QVERIFY(closed(f));
    QCOMPARE(f.ds().invoice.buyerId, std::optional<QString>(QStringLiteral("10:101234567")));
    ClientPickers::restoreDefaults();
}

// First three refused confirms, then one that passes, then one that empties the invoice's fields.
// The note and reference number typed at the start are valid the whole time, so their absence from
// the invoice after a refusal shows that nothing is written before the checks are done.
void TestUiDetailsDialog::confirmWritesAllOrNothing()
{
    InvoiceFixture f;
    f.ds().invoice.buyerId = QStringLiteral("10:1");
    f.ds().note = QStringLiteral("stara");
    DetailsDialog* dialog = openDetails(f);
    QVERIFY(dialog);
    dialog->note()->setPlainText(QStringLiteral("  nova napomena "));
    dialog->referenceNumber()->setText(QStringLiteral("AB12CD34-AB12CD34-5"));

    struct Case {
        QString refTime;
        QString buyer;
        QString toast;
    };
    // Each case has one faulty field: a time without seconds, a time in year-first order, and a
    // buyer number with a letter outside the permitted set. The time in the last case is valid and
    // stays in the field for the confirm after the loop.
    const Case refused[] = {
        { QStringLiteral("01.02.2024 10:20"), QStringLiteral("1"), QStringLiteral("errorDateTimeFormat") },
        { QStringLiteral("2024-02-01 10:20:30"), QStringLiteral("1"), QStringLiteral("errorDateTimeFormat") },
        { QStringLiteral("01.02.2024. 10:20:30"), QStringLiteral("12č"), QStringLiteral("errorBuyerIdFormat") },
    };
    for (const Case& c : refused) {
        // Emptied per case, so the comparison below sees just this refusal and would notice a
        // second toast.
        f.notifier().toasts.clear();
        dialog->referenceTime()->setText(c.refTime);
        dialog->buyerNumber()->setText(c.buyer);
        pressOk(dialog);
        QCOMPARE(f.toastMessages(), QStringList { c.toast });
        QVERIFY(f.topOverlay<DetailsDialog>());
        // Nothing of the invoice moved.
        QCOMPARE(f.ds().note, QStringLiteral("stara"));
        QCOMPARE(f.ds().invoice.buyerId, std::optional<QString>(QStringLiteral("10:1")));
        QVERIFY(!f.ds().invoice.referentDocumentNumber);
    }

    // A dot after the year and blanks inside the number pass.
    dialog->buyerNumber()->setText(QStringLiteral(" 12 34 "));
    pressOk(dialog);
    QVERIFY(closed(f));
    // The outer blanks are trimmed and the inner one is kept: " 12 34 " becomes 12 34. The 10 in
    // front comes from the code box, which still holds the code of the id stored at the start.
    QCOMPARE(f.ds().invoice.buyerId, std::optional<QString>(QStringLiteral("10:12 34")));
    QCOMPARE(f.ds().invoice.referentDocumentNumber, std::optional<QString>(QStringLiteral("AB12CD34-AB12CD34-5")));
    // The text 01.02.2024. 10:20:30 is read day first, as 1 February, and as local time.
    QCOMPARE(f.ds().invoice.referentDocumentDT, std::optional<QDateTime>(QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30))));
    QCOMPARE(f.ds().note, QStringLiteral("nova napomena"));

    // A field left at the bare prefix is no reference number; clean empties the texts.
    dialog = openDetails(f);
    QVERIFY(dialog);
    // A stored reference number wins over the prefix when the dialog opens again.
    QCOMPARE(dialog->referenceNumber()->text(), QStringLiteral("AB12CD34-AB12CD34-5"));
    dialog->cleanForm();
    // The clean keeps the code chosen. A code without a number is no buyer id, so the confirm
    // below still stores none instead of a bare "10:".
    QCOMPARE(dialog->buyerCode()->code(), std::optional<int>(10));
    QCOMPARE(dialog->note()->toPlainText(), QString());
    dialog->referenceNumber()->setText(dialog->prefix());
    pressOk(dialog);
    QVERIFY(closed(f));
    QVERIFY(!f.ds().invoice.referentDocumentNumber);
    // The time goes too, because the clean emptied its field and an empty time is accepted, unlike
    // a malformed one.
    QVERIFY(!f.ds().invoice.referentDocumentDT);
    QVERIFY(!f.ds().invoice.buyerId);
    QCOMPARE(f.ds().note, QString());
}

// Looks up a receipt that the simulator really issued and checks the fields it fills, then looks
// up one that does not exist and checks that the form is left alone.
void TestUiDetailsDialog::referenceLookup()
{
    InvoiceFixture f;
    const QDateTime issued(QDate(2024, 3, 4), QTime(8, 9, 10));
    // Has to come before the dialog opens: the receipt becomes the last one, and the prefix is
    // taken from it.
    const QString number = storedReceipt(f, issued);
    QVERIFY(!number.isEmpty());
    // The issue time row is shown for an advance invoice; the type is read when the dialog is
    // opened.
    f.ds().invoice.invoiceType = InvoiceType::Advance;
    DetailsDialog* dialog = openDetails(f);
    QVERIFY(dialog);
    QVERIFY(dialog->issueRow()->isVisible());
    // The prefix is the last receipt's first two parts.
    const QStringList parts = number.split(QLatin1Char('-'));
    QCOMPARE(dialog->referenceNumber()->text(), parts[0] + QLatin1Char('-') + parts[1] + QLatin1Char('-'));

    // The blanks around the number have to be trimmed before the request, and the trimmed form is
    // also what ends up in the invoice.
    dialog->referenceNumber()->setText(QLatin1Char(' ') + number + QLatin1Char(' '));
    dialog->searchButton()->click();
    // The answer arrives through the event loop, so the first check waits. Once the buyer number
    // is there the other fields are compared at once, which requires that the lookup fills them in
    // one go.
    QTRY_COMPARE(dialog->buyerNumber()->text(), QStringLiteral("123456789"));
    QCOMPARE(dialog->buyerCode()->code(), std::optional<int>(10));
    QCOMPARE(dialog->costCenterCode()->code(), std::optional<int>(11));
    QCOMPARE(dialog->costCenterNumber()->text(), QStringLiteral("77"));
    QCOMPARE(dialog->issueTime()->text(), QStringLiteral("04.03.2024. 08:09:10"));
    // The reference time is the receipt's sdcDateTime turned into local time, not the issue time
    // the receipt was sent with. The receipt is fetched again here because that time is set on the
    // other side and is not known to the test.
    const TransactionResponse stored = f.await(PosMwUtils::getTransaction(number));
    QCOMPARE(dialog->referenceTime()->text(), stored.invoiceResponse.sdcDateTime.toLocalTime().toString(QStringLiteral("dd.MM.yyyy. HH:mm:ss")));
    pressOk(dialog);
    QVERIFY(closed(f));
    QCOMPARE(f.ds().invoice.referentDocumentNumber, std::optional<QString>(number));
    QCOMPARE(f.ds().invoice.dateAndTimeOfIssue, std::optional<QDateTime>(issued));

    // A number with characters that would change the request stays one path segment.
    dialog = openDetails(f);
    QVERIFY(dialog);
    // A buyer number that the receipt does not have: if it is still there afterwards, the failed
    // lookup has not touched the form.
    dialog->buyerNumber()->setText(QStringLiteral("typed"));
    dialog->referenceNumber()->setText(QStringLiteral("X/../Y?print=1"));
    f.sim().clearJournal();
    f.notifier().toasts.clear();
    dialog->searchButton()->click();
    QTRY_COMPARE(f.toastMessages(), QStringList { QStringLiteral("cantFindTransaction") });
    QCOMPARE(dialog->buyerNumber()->text(), QStringLiteral("typed"));
    // Stays false if no request matches. Left unencoded, X/../Y could collapse to Y, so no path
    // would begin with the expected X, and print=1 would turn up in the query.
    bool encoded = false;
    for (const auto& entry : f.sim().journal()) {
        // The journal may show the segment decoded; the "?" never began the query.
        if (entry.path.startsWith(QStringLiteral("/api/invoices/X")))
            encoded = (entry.path == QStringLiteral("/api/invoices/X%2F..%2FY%3Fprint%3D1")
                       || entry.path == QStringLiteral("/api/invoices/X/../Y?print=1"))
                && !entry.query.contains(QStringLiteral("print=1"));
    }
    QVERIFY(encoded);
}

// Shows and stores an issue time held in UTC. The instant must stay the same although the text is
// local, and the field takes part in confirm and clean even while its row is hidden.
void TestUiDetailsDialog::issueTimeKeepsLocalTime()
{
    InvoiceFixture f;
    // Held in UTC, as a time read back from the middleware is.
    const QDateTime issued = QDateTime(QDate(2024, 7, 1), QTime(22, 30, 15), Qt::UTC);
    f.ds().invoice.dateAndTimeOfIssue = issued;
    DetailsDialog* dialog = openDetails(f);
    QVERIFY(dialog);
    QVERIFY(!dialog->issueRow()->isVisible());
    // Belgrade is two hours ahead in July, so 22:30:15 UTC on the 1st is 00:30:15 on the 2nd. The
    // hour was picked so that the date changes too.
    QCOMPARE(dialog->issueTime()->text(), QStringLiteral("02.07.2024 00:30:15"));
    pressOk(dialog);
    QVERIFY(closed(f));
    QVERIFY(f.ds().invoice.dateAndTimeOfIssue);
    // Compared in epoch seconds because the instant matters here, not whether the value is held in
    // UTC or local time.
    QCOMPARE(f.ds().invoice.dateAndTimeOfIssue->toSecsSinceEpoch(), issued.toSecsSinceEpoch());

    dialog = openDetails(f);
    QVERIFY(dialog);
    dialog->cleanForm();
    pressOk(dialog);
    QVERIFY(closed(f));
    QVERIFY(!f.ds().invoice.dateAndTimeOfIssue);
}

// Covers typing before the prefix answer has arrived, then the way Return and Tab move through the
// form, and last Ctrl+Enter in the note.
void TestUiDetailsDialog::keyboardAndLateAnswer()
{
    InvoiceFixture f;
    f.ds().invoice.referentDocumentNumber = QStringLiteral("AB12CD34-AB12CD34-9");
    // The prefix answer comes late: what the cashier typed meanwhile stays.
    f.sim().delay(QStringLiteral("invoices/last"), 400, 1);
    // Opened without openDetails(), which would wait for the number to be ready and so skip the
    // very moment tested here.
    invoice_sheets::open(f.navigator(), QStringLiteral("DetailsDialog"), QStringLiteral("detalji-računa"));
    DetailsDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = f.topOverlay<DetailsDialog>()));
    QLineEdit* reference = dialog->findChild<MainInput*>(QStringLiteral("refDocNr"))->lineEdit();
    QTRY_VERIFY(reference->hasFocus());
    QTest::keyClicks(reference, QStringLiteral("XY-XY-1"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isNumberReady(), 15000);
    // Just the typed text may be left: neither the stored number ending in 9 nor the late prefix
    // may be mixed into it.
    QCOMPARE(dialog->referenceNumber()->text(), QStringLiteral("XY-XY-1"));

    // Return in the number moves on to its time and looks nothing up: the search button does.
    f.sim().clearJournal();
    QTest::keyClick(reference, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog->findChild<MainInput*>(QStringLiteral("refDocDate"))->lineEdit());
    // Gives a request started by mistake the time to reach the journal; checked at once, the
    // journal could be empty for the wrong reason.
    QTest::qWait(50);
    QVERIFY(f.sim().journal().isEmpty());
    QCOMPARE(f.topOverlay<DetailsDialog>(), dialog);

    // Tab walks the fields in screen order; Enter in a field confirms.
    reference->setFocus();
    // Four Tabs lead from the reference number to the buyer's code box and a fifth to its number.
    // A field added between them changes the count.
    QTest::keyClick(reference, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // QCOMPARE wants the same type on both sides, hence the cast to QWidget*.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->buyerCode()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->buyerInput()->lineEdit()));
    QTest::keyClicks(dialog->buyerInput()->lineEdit(), QStringLiteral("555"));
    QTest::keyClick(dialog->buyerInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(closed(f));
    // No code was chosen, so the number is stored alone, with no colon in front.
    QCOMPARE(f.ds().invoice.buyerId, std::optional<QString>(QStringLiteral("555")));
    QCOMPARE(f.ds().invoice.referentDocumentNumber, std::optional<QString>(QStringLiteral("XY-XY-1")));

    // Ctrl+Enter confirms from the note, where Enter starts a new line.
    dialog = openDetails(f);
    QVERIFY(dialog);
    dialog->note()->setFocus();
    QTest::keyClicks(dialog->note(), QStringLiteral("a"));
    QTest::keyClick(dialog->note(), Qt::Key_Return);
    QTest::keyClicks(dialog->note(), QStringLiteral("b"));
    QTest::keyClick(dialog->note(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(closed(f));
    QCOMPARE(f.ds().note, QStringLiteral("a\nb"));
}

// A read-only invoice locks the reference and buyer fields, but the note can still be written. The
// flag is set before the dialog opens so that the fields start out locked.
void TestUiDetailsDialog::readOnlyInvoice()
{
    InvoiceFixture f;
    f.ds().isReadOnlyInvoice = true;
    f.ds().invoice.referentDocumentNumber = QStringLiteral("AB12CD34-AB12CD34-9");
    f.ds().invoice.buyerId = QStringLiteral("10:1");
    DetailsDialog* dialog = openDetails(f);
    QVERIFY(dialog);
    QVERIFY(!dialog->findChild<MainInput*>(QStringLiteral("refDocNr"))->lineEdit()->isEnabled());
    QVERIFY(!dialog->buyerInput()->lineEdit()->isEnabled());
    QVERIFY(!dialog->buyerCode()->isEnabled());
    QVERIFY(!dialog->searchButton()->isEnabled());
    // The buyer picker stays; clean does nothing.
    QVERIFY(dialog->clientSearchButton()->isEnabled());
    dialog->cleanForm();
    QCOMPARE(dialog->buyerNumber()->text(), QStringLiteral("1"));
    f.sim().clearJournal();
    // Called directly because a click on the disabled button would do nothing. The lookup has to
    // hold back by itself and send no request for the stored number.
    f.await(dialog->findAndPopulate());
    QVERIFY(f.requests(QStringLiteral("invoices/AB12CD34-AB12CD34-9")).isEmpty());
    dialog->note()->setPlainText(QStringLiteral("napomena"));
    pressOk(dialog);
    QVERIFY(closed(f));
    QCOMPARE(f.ds().note, QStringLiteral("napomena"));
    // The confirm still runs and writes the note, yet the buyer id comes out as it went in.
    QCOMPARE(f.ds().invoice.buyerId, std::optional<QString>(QStringLiteral("10:1")));
}

// Walks the tax removal offered for buyer code 31: once with success, once without a zero rate to
// move the lines to, and once without any fiscal status.
void TestUiDetailsDialog::code31TaxRemoval()
{
    InvoiceFixture f;
    f.ds().invoice.items = { InvoiceFixture::line(QStringLiteral("Kafa"), 2, 120, QStringLiteral("Ђ")),
                             InvoiceFixture::line(QStringLiteral("Hleb"), 1, 50, QStringLiteral("А")) };
    // The total before the removal: 2 x 120 + 1 x 50 = 290.
    f.ds().invoice.payment = { Payment { .amount = 290, .paymentType = PaymentType::Cash } };
    DetailsDialog* dialog = openDetails(f);
    QVERIFY(dialog);
    QVERIFY(!dialog->removeTaxButton()->isVisible());
    // The button needs both conditions, code 31 and at least one taxed line. The line was there
    // from the start, so the code alone brings it up.
    dialog->setBuyerId(QStringLiteral("31:D-123"));
    QVERIFY(dialog->removeTaxButton()->isVisible());

    dialog->removeTaxButton()->click();
    YesNoDialog* question = nullptr;
    QTRY_VERIFY((question = f.topOverlay<YesNoDialog>()));
    QCOMPARE(question->text(), QStringLiteral("removeTaxConfirmation"));
    question->confirmButton()->click();
    AlertDialog* alert = nullptr;
    QTRY_VERIFY((alert = f.topOverlay<AlertDialog>()));
    QCOMPARE(alert->message(), QStringLiteral("removeTaxSuccessBody"));
    // A reference to the live invoice, so it shows the prices after the removal and not a copy
    // from before.
    const QList<Item>& lines = f.ds().invoice.items;
    // The tax is taken out of the price at 20 %: 120 / 1.2 = 100, and two pieces make 200. The
    // label changes to the zero-rated one, which the 50 line already had, so that price stays.
    QCOMPARE(lines[0].unitPrice, 100.0);
    QCOMPARE(lines[0].totalAmount, 200.0);
    QCOMPARE(lines[0].labels, QStringList { QStringLiteral("А") });
    QCOMPARE(lines[1].unitPrice, 50.0);
    // The payment follows the new total, 200 + 50 = 250; left at 290 it would no longer match the
    // lines.
    QCOMPARE(f.ds().invoice.payment.first().amount, 250.0);
    QTRY_VERIFY(!dialog->removeTaxButton()->isVisible());

    // Lines at 0 % only: code 31 offers nothing.
    QVERIFY(!DetailsDialog::hasArticlesWithTax());
    // The alert has to be gone before the next round, which checks that no alert appears.
    alert->findChild<QPushButton*>()->click();
    QTRY_VERIFY(!f.topOverlay<AlertDialog>());

    // Without a zero rate in the fiscal status nothing moves, and no success is reported.
    Status taxedOnly = InvoiceFixture::taxStatus();
    taxedOnly.currentTaxRates->taxCategories.removeLast();
    f.ds().lpfrStatus = taxedOnly;
    // The earlier removal left untaxed lines behind, so a taxed one is put back to make the button
    // appear again.
    f.ds().invoice.items = { InvoiceFixture::line(QStringLiteral("Kafa"), 1, 120, QStringLiteral("Ђ")) };
    // Assigning to the state directly tells nobody; this call is what makes the open dialog work
    // out the button anew.
    f.ds().notifyListeners();
    QVERIFY(dialog->removeTaxButton()->isVisible());
    dialog->removeTaxButton()->click();
    QTRY_VERIFY((question = f.topOverlay<YesNoDialog>()));
    question->confirmButton()->click();
    QTRY_COMPARE(f.toastMessages(), QStringList { QStringLiteral("genericError") });
    QVERIFY(!f.topOverlay<AlertDialog>());
    QCOMPARE(f.ds().invoice.items.first().unitPrice, 120.0);
    // Without a status no rates are known, so a line counts as untaxed even though it still
    // carries the label that was taxed before.
    f.ds().lpfrStatus.reset();
    f.ds().invoice.items = { InvoiceFixture::line(QStringLiteral("Kafa"), 1, 120, QStringLiteral("Ђ")) };
    QVERIFY(!DetailsDialog::hasArticlesWithTax());
}

// Follows the IPS data the whole way: from the dialog's fields into the invoice, then through the
// print flow into the body of the request.
void TestUiDetailsDialog::ipsProformaSentWithExactAccount()
{
    InvoiceFixture f;
    payeeOn(f);
    f.prefs().set(pref::prefPrintEnabled, true);
    f.ds().cashier = Cashier::fromJson(Json { { "id", 1 }, { "pin", "1234" }, { "name", "Ana" }, { "isAdmin", true } });
    f.ds().invoice.cashier = QStringLiteral("Ana");
    f.ds().invoice.invoiceType = InvoiceType::Proforma;
    f.ds().invoice.items = { InvoiceFixture::line(QStringLiteral("Kafa"), 2, 120) };
    // Matches the line, 2 x 120 = 240.
    f.ds().invoice.payment = { Payment { .amount = 240, .paymentType = PaymentType::WireTransfer } };
    DetailsDialog* dialog = openDetails(f);
    QVERIFY(dialog);
    IpsQrSection* ips = dialog->ipsSection();
    QVERIFY(ips);
    // The payee's default code; the box set, so no purpose field.
    QCOMPARE(ips->paymentCode()->text(), QStringLiteral("289"));
    QVERIFY(ips->purposeIsFiscal()->isChecked());
    QVERIFY(!ips->purposeInput()->isVisible());
    ips->purposeIsFiscal()->click();
    QVERIFY(ips->purposeInput()->isVisible());
    ips->paymentPurpose()->setText(QStringLiteral("Plaćanje robe"));
    // What the reference may not hold is refused as typed.
    QLineEdit* number = ips->findChild<MainInput*>(QStringLiteral("ipsReferenceNumber"))->lineEdit();
    // Sent key by key, because the refusal works on typing: the blank and the slash are dropped
    // while digits and the dash stay.
    QTest::keyClicks(number, QStringLiteral("123-4 5/6"));
    QCOMPARE(ips->referenceNumber()->text(), QStringLiteral("123-456"));
    pressOk(dialog);
    QVERIFY(closed(f));
    const std::optional<NbsIpsQrCodeData>& data = f.ds().invoice.nbsIpsQrCodeData;
    QVERIFY(data);
    // Stored without dashes and with two digits for the model in front. No model was entered, so
    // those are 00: 123-456 becomes 00123456.
    QCOMPARE(data->referenceNumber, std::optional<QString>(QStringLiteral("00123456")));
    QCOMPARE(data->paymentPurpose, std::optional<QString>(QStringLiteral("Plaćanje robe")));
    QCOMPARE(data->accountNumber, std::optional<qint64>(265000000001234526LL));

    f.sim().clearJournal();
    // Runs the flow to its end before the journal is read, so the request is known to have been
    // sent.
    QCOMPARE(f.await(PrintInvoiceFlow(f.ds(), false, std::nullopt).run()), print_result::done);
    const auto posts = f.requests(QStringLiteral("invoices"), QStringLiteral("POST"));
    QCOMPARE(posts.size(), qsizetype(1));
    // All 18 digits, as a JSON integer: never through a double.
    QVERIFY2(posts.first().body.contains("\"accountNumber\":265000000001234526,"), posts.first().body.constData());
    // The parsed body serves for the text fields. The account is checked in the raw bytes instead,
    // where its exact digits and the missing quotes can be seen.
    const Json sent = StateSimFixture::bodyOf(posts.first())["invoiceRequest"]["nbsIpsQrCodeData"];
    QCOMPARE(sent["paymentCode"], Json("289"));
    QCOMPARE(sent["businessName"], Json("Prodavnica Ana"));
    QCOMPARE(sent["referenceNumber"], Json("00123456"));
}

// Two refusals, a confirm with an empty payment code, a reopening, and finally a change to a
// Normal sale. The steps build on each other, so their order matters.
void TestUiDetailsDialog::ipsRefusalsAndReopening()
{
    InvoiceFixture f;
    payeeOn(f);
    f.ds().invoice.invoiceType = InvoiceType::Proforma;
    f.ds().note = QStringLiteral("stara");
    DetailsDialog* dialog = openDetails(f);
    QVERIFY(dialog);
    IpsQrSection* ips = dialog->ipsSection();
    QVERIFY(ips);
    dialog->note()->setPlainText(QStringLiteral("nova"));
    ips->referenceModel()->setText(QStringLiteral("97"));
    // Under model 97 the first two digits are check digits: 98 minus the remainder of 234500 by
    // 97, which is 51, gives 47 for 2345, so 21 is refused.
    ips->referenceNumber()->setText(QStringLiteral("21-2345"));
    pressOk(dialog);
    QCOMPARE(f.toastMessages(), QStringList { QStringLiteral("ipsReferenceNumberMod97Invalid") });
    QVERIFY(f.topOverlay<DetailsDialog>());
    QVERIFY(!f.ds().invoice.nbsIpsQrCodeData);
    // The new note was valid, but a refusal in the IPS section holds back the rest of the form as
    // well.
    QCOMPARE(f.ds().note, QStringLiteral("stara"));

    // The number's clear icon takes the model with it.
    ips->findChild<MainInput*>(QStringLiteral("ipsReferenceNumber"))->clearAction()->trigger();
    QCOMPARE(ips->referenceModel()->text(), QString());
    ips->paymentCode()->setText(QStringLiteral("28"));
    pressOk(dialog);
    // The toasts are not cleared in this test, so the list still holds the first refusal and the
    // last entry is the one to look at.
    QCOMPARE(f.toastMessages().last(), QStringLiteral("ipsPaymentCodeInvalidLength"));
    ips->paymentCode()->clear();
    ips->referenceModel()->setText(QStringLiteral("97"));
    // Valid this time: 1234500 leaves 78 when divided by 97, and 98 - 78 = 20. The model had to be
    // entered again because the clear icon emptied it.
    ips->referenceNumber()->setText(QStringLiteral("20-12345"));
    pressOk(dialog);
    QVERIFY(closed(f));
    // An empty code stays empty: the default is not put in at confirm.
    QCOMPARE(f.ds().invoice.nbsIpsQrCodeData->paymentCode, std::nullopt);
    // The model and the number are joined and the dash is dropped: 97 and 20-12345 give 972012345.
    // Reopening takes the first two digits off again as the model.
    QCOMPARE(f.ds().invoice.nbsIpsQrCodeData->referenceNumber, std::optional<QString>(QStringLiteral("972012345")));

    // Reopened: model 97 and the number without dashes; the default code fills the empty code.
    dialog = openDetails(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->ipsSection()->referenceModel()->text(), QStringLiteral("97"));
    QCOMPARE(dialog->ipsSection()->referenceNumber()->text(), QStringLiteral("2012345"));
    QCOMPARE(dialog->ipsSection()->paymentCode()->text(), QStringLiteral("289"));
    // Escape closes without a confirm, so the default code shown in the field does not get into
    // the invoice.
    QTest::keyClick(dialog->note(), Qt::Key_Escape);
    QVERIFY(closed(f));

    // A Normal sale has no section, and its confirm drops the data.
    f.ds().invoice.invoiceType = InvoiceType::Normal;
    dialog = openDetails(f);
    QVERIFY(dialog);
    QVERIFY(!dialog->ipsSection());
    pressOk(dialog);
    QVERIFY(closed(f));
    QVERIFY(!f.ds().invoice.nbsIpsQrCodeData);
}

// Opens both sheets at three window widths, saves pictures of them and measures the labels and
// buttons of the details dialog. The invoice is set up to show as much as possible at once: buyer
// code 31 with a taxed line brings the tax button, Proforma with a payee the IPS section.
void TestUiDetailsDialog::screenshots()
{
    InvoiceFixture f;
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic, the longest texts
    payeeOn(f);
    f.ds().invoice.invoiceType = InvoiceType::Proforma;
    f.ds().invoice.items = { InvoiceFixture::line(QStringLiteral("Кафа"), 2, 120, QStringLiteral("Ђ")),
                             InvoiceFixture::line(QStringLiteral("Хлеб"), 1, 50, QStringLiteral("Е")) };
    f.ds().invoice.payment = { Payment { .amount = 100, .paymentType = PaymentType::Cash } };
    f.ds().invoice.buyerId = QStringLiteral("31:D-123");
    f.ds().invoice.nbsIpsQrCodeData = NbsIpsQrCodeData { std::nullopt, std::nullopt, QStringLiteral("289"),
                                                         QStringLiteral("Плаћање робе"), QStringLiteral("972012345") };
    for (int width : { 450, 900, 1400 }) {
        // Resized before the dialog opens, so that it is laid out for this width from the start.
        f.window().resize(width, 1000);
        DetailsDialog* dialog = openDetails(f);
        QVERIFY(dialog);
        QTest::qWait(50);
        QVERIFY(dialog->removeTaxButton()->isVisible());
        // Every text has its room: nothing of a label or button is cut.
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // Hidden labels may have no proper size yet, and wrapping ones may be narrower than
            // their hint because they grow in height instead.
            if (label->isVisible() && !label->wordWrap())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible())
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
        f.screenshot(&f.window(), QStringLiteral("details_%1").arg(width));
        // Leaves without a confirm, so the invoice is the same for the next width.
        QTest::keyClick(dialog->note(), Qt::Key_Escape);
        QVERIFY(closed(f));

        // The advance split sheet, looked at the same way.
        f.ds().invoice.invoiceType = InvoiceType::Advance;
        // Started detached because the modal lasts until the sheet is closed; waiting for it here
        // would keep the test from taking the picture and sending Escape.
        startDetached(myModal(f.navigator(), new AdvancePaymentDialog([] {})), QStringLiteral("advance sheet"));
        QTRY_VERIFY(f.topOverlay<AdvancePaymentDialog>());
        QTest::qWait(50);
        f.screenshot(&f.window(), QStringLiteral("advance_%1").arg(width));
        QTest::keyClick(f.topOverlay<AdvancePaymentDialog>(), Qt::Key_Escape);
        QTRY_VERIFY(!f.topOverlay<AdvancePaymentDialog>());
        // Back to Proforma, or the next width would open the dialog as an advance invoice.
        f.ds().invoice.invoiceType = InvoiceType::Proforma;
    }
}

// Creates the application object and runs the slots. The .moc include is needed because the class
// with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestUiDetailsDialog)
#include "test_ui_details_dialog.moc"
