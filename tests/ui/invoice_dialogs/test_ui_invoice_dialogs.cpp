// The order dialog and the e-mail dialog, driven like a cashier would, against the simulator
// in-process; and a sale sent by e-mail through the print road.

#include "ui/invoice/invoice_fixture.h"
#include "ui/print/print_ui_fixture.h"

#include "layouts/client_pickers.h"
#include "localization/json_translator.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/invoice/invoice_sheets.h"
#include "screens/invoice/order_dialog.h"
#include "screens/invoice/order_line_delegate.h"
#include "screens/invoice/order_lines_model.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/usb_printer_utils.h"
#include "widgets/email_dialog.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/viewers/page_closer.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The price is the same for all lines, since the order tests look at names, quantities and tax
// labels only.
Item bill(const QString& name, double quantity, const QString& label = QStringLiteral("Ђ"))
{
    return InvoiceFixture::line(name, quantity, 120, label);
}

// Where a click lands on the option of a row of the order list.
QPoint optionPoint(QListView* view, int row, bool bar)
{
    // The delegate itself is asked for the geometry, with an option set up from the view, so the
    // click follows the layout when the delegate changes.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(view->model()->index(row, 0));
    const OrderLineDelegate::Geometry g = OrderLineDelegate::geometry(option, view->model()->index(row, 0));
    // On the label, not the mark: a label click chooses the option too.
    const QRect rect = bar ? g.bar : g.kitchen;
    // Three pixels in from the right edge, at half height. With a left edge of 100 and a width of
    // 80, right() is 179 and the click lands at 176.
    return QPoint(rect.right() - 3, rect.center().y());
}

// Finds the topmost overlay that is a T or contains one, and gives null when there is none. Unlike
// a test of the overlay alone, it also finds a dialog wrapped in a sheet, as myModal does with the
// e-mail dialog.
template <class T>
T* overlayContent(Navigator* navigator)
{
    const QList<QWidget*> overlays = navigator->overlays();
    // Walks from the last overlay to the first, so that the one opened last wins when several
    // contain a T.
    for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
        if (auto* found = qobject_cast<T*>(*it))
            return found;
        if (auto* found = (*it)->findChild<T*>())
            return found;
    }
    return nullptr;
}

// A cloud terminal's USB printer that keeps what it is given; it refuses from the `failAt`-th job.
class RecordingUsbPrinter : public UsbPrinterUtils {
public:
    // Only accepted jobs are kept, and the limit is compared with their number. With failAt at 1
    // the first job finds 0 kept and passes, the second finds 1 and is refused. A refused job does
    // not count, so later ones fail too until failAt or the list is changed.
    QCoro::Task<bool> printData(QByteArray bytes) override
    {
        if (failAt >= 0 && printed.size() >= failAt)
            co_return false;
        printed << bytes;
        co_return true;
    }
    QList<QByteArray> printed;
    // A negative value means that no job is refused.
    int failAt = -1;
};

} // namespace

// The two tests that sell through the print road share one simulator, held here. The others work
// with the one their InvoiceFixture provides.
class TestUiInvoiceDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void orderModelUnderTheTester();
    void orderToTheBarWithMergedLines();
    void orderRefusedKeepsTheDialog();
    void cloudOrderPrintsItsImages();
    void emailDialogChecksConfirmsAndRemembers();
    void emailDialogWithoutMemoryAndItsClientSearch();
    void emailSaleDoesNotPrintAndLandsInTheOutbox();
    void emailSaleOnTheWideLayout();
    void emailAddressesStayOneQueryValue();
    void looks();

private:
    // Created in initTestCase and kept until the test object goes, so it outlives the
    // PrintUiFixture objects that are handed a reference to it.
    std::unique_ptr<SimHarness> m_sim;
};

// Qt Test runs this once before the tests. When the check fails, the test functions are skipped,
// and the simulator's own error text is the message.
void TestUiInvoiceDialogs::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
}

void TestUiInvoiceDialogs::orderModelUnderTheTester()
{
    // Row 0 is the select-all row, so the two lines sit at rows 1 and 2.
    OrderLinesModel model({ bill(QStringLiteral("Espresso"), 1), bill(QStringLiteral("Voda"), 2) }, QStringLiteral("kitchen"));
    // Follows the model's signals from here on and reports a broken model rule as a failure of
    // this test, even where no comparison below looks.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Unmarking row 0 changes all rows, and must be announced by one signal that spans rows 0 to 2
    // and not by one signal for each row.
    model.setMarked(0, false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
    model.setDestination(2, QStringLiteral("bar"));
    QCOMPARE(changed.last().at(0).toModelIndex().row(), 2);
    // A single line's change leaves the select-all row as it was.
    QCOMPARE(model.allDestination(), QStringLiteral("kitchen"));
    // A destination other than the known ones is turned down, and setData() says so with false.
    QVERIFY(!model.setData(model.index(1), QStringLiteral("terrace"), OrderLinesModel::DestinationRole));
}

void TestUiInvoiceDialogs::orderToTheBarWithMergedLines()
{
    InvoiceFixture f;
    f.prefs().set(pref::defaultOrder, QStringLiteral("bar"));
    DataService& ds = InvoiceFixture::ds();
    // Lines merge when name and tax label agree: Espresso 1 and 2 under Ђ become 3.0, while the
    // Espresso under Е stays on its own. With the select-all row that makes four rows: select all,
    // Espresso 3.0, Voda, Espresso 1.0.
    ds.invoice.items = { bill(QStringLiteral("Espresso"), 1), bill(QStringLiteral("Voda"), 2),
                         bill(QStringLiteral("Espresso"), 2), bill(QStringLiteral("Espresso"), 1, QStringLiteral("Е")) };
    ds.invoice.cashier = QStringLiteral("Ana");
    // A copy to compare with at the end: merging, marking and sending must leave the lines of the
    // bill untouched.
    const QList<Item> before = ds.invoice.items;
    CurrentInvoice* panel = f.openPanel();
    invoice_sheets::open(panel, QStringLiteral("OrderDialog"), QStringLiteral("nalog"));
    OrderDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = f.topOverlay<OrderDialog>()));
    OrderLinesModel* model = dialog->model();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(0).data().toString(), QStringLiteral("selectAll"));
    QCOMPARE(model->index(1).data().toString(), QStringLiteral("Espresso 3.0"));
    // The row does not show the tax label, so the two espresso rows differ only in their quantity.
    QCOMPARE(model->index(3).data().toString(), QStringLiteral("Espresso 1.0"));
    for (int row = 0; row < 4; ++row)
        QCOMPARE(model->index(row).data(OrderLinesModel::DestinationRole).toString(), QStringLiteral("bar"));

    // Keys: clear the select-all mark, mark the merged espresso and the water; a click on the
    // water's "kitchen" label sends it to the kitchen.
    QListView* view = dialog->view();
    // The keys below go to the view, so the test first waits until the dialog has given it the
    // focus.
    QTRY_VERIFY(view->hasFocus());
    // The list that holds the keyboard is heard by the dialog's title.
    QCOMPARE(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name), QStringLiteral("order"));
    // The current row is the select-all row at the start, so one Space takes the mark off all
    // lines; row 2 is looked at as a sample.
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(model->index(2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Down and Space twice mark rows 1 and 2. Row 3, the espresso under Е, is left unmarked and
    // must be missing from the request.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Space);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Space);
    // Only the outcome of both keys is checked: after B the line is set to the bar. lines() has no
    // select-all row, so the water is row 2 in the view but index 1 here.
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_B);
    QCOMPARE(model->lines()[1].destination, QStringLiteral("bar"));
    // The click changes the destination without touching the mark set by the keyboard, as the two
    // checks after it show.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, optionPoint(view, 2, false));
    QCOMPARE(model->lines()[1].destination, QStringLiteral("kitchen"));
    QCOMPARE(model->lines()[1].marked, true);
    f.screenshot(f.navigator(), QStringLiteral("order-dialog"));

    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(f.requests(QStringLiteral("orders"), QStringLiteral("POST")).size(), qsizetype(1));
    const Json body = StateSimFixture::bodyOf(f.requests(QStringLiteral("orders")).first());
    // The comparison is made on the text, so it also fixes the order of the keys and the nulls for
    // values that are not set. Each marked line appears under its own destination, with the merged
    // quantity.
    QCOMPARE(json::dump(body),
             QByteArray("{\"print\":true,\"receiptImageFormat\":null,\"cashier\":\"Ana\",\"position\":null,"
                        "\"articlesForKitchen\":[{\"name\":\"Voda\",\"quantity\":2.0,\"gtin\":null,\"plu\":null}],"
                        "\"articlesForBar\":[{\"name\":\"Espresso\",\"quantity\":3.0,\"gtin\":null,\"plu\":null}]}"));
    QTRY_VERIFY(!f.topOverlay<OrderDialog>());
    QCOMPARE(ds.invoice.items, before);
    QVERIFY(f.toastMessages().isEmpty());
}

void TestUiInvoiceDialogs::orderRefusedKeepsTheDialog()
{
    InvoiceFixture f;
    InvoiceFixture::ds().invoice.items = { bill(QStringLiteral("Supa"), 1) };
    // Only the next request to orders fails, so the second try in this test is answered normally.
    f.sim().failNext(QStringLiteral("orders"), 500, Json { { "message", "Printer offline" } });
    CurrentInvoice* panel = f.openPanel();
    invoice_sheets::open(panel, QStringLiteral("OrderDialog"), QStringLiteral("nalog"));
    OrderDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = f.topOverlay<OrderDialog>()));
    // No preference: the kitchen.
    QCOMPARE(dialog->model()->lines().first().destination, QStringLiteral("kitchen"));
    dialog->actionButtons()->okButton()->click();
    QTRY_COMPARE(f.toastMessages(), QStringList { QStringLiteral("error") });
    // Gives a close that comes late the time to happen; without the wait the next check could pass
    // too early.
    QTest::qWait(50);
    QCOMPARE(f.topOverlay<OrderDialog>(), dialog);
    // A second try goes out: Enter on the focused print button.
    dialog->actionButtons()->okButton()->setFocus();
    QTest::keyClick(dialog->actionButtons()->okButton(), Qt::Key_Return);
    QTRY_VERIFY(!f.topOverlay<OrderDialog>());
    // The last request is the second try. A destination without lines is left out of the body
    // altogether, not sent as an empty list.
    const Json body = StateSimFixture::bodyOf(f.requests(QStringLiteral("orders")).last());
    QCOMPARE(body["articlesForKitchen"][0]["name"], Json("Supa"));
    QVERIFY(!body.contains("articlesForBar"));

    // Escape closes it without a request.
    invoice_sheets::open(panel, QStringLiteral("OrderDialog"), QStringLiteral("nalog"));
    QTRY_VERIFY((dialog = f.topOverlay<OrderDialog>()));
    QTRY_VERIFY(dialog->view()->hasFocus());
    QTest::keyClick(dialog->view(), Qt::Key_Escape);
    QTRY_VERIFY(!f.topOverlay<OrderDialog>());
    // The refused order and its repetition make two; the dialog closed with Escape adds none.
    QCOMPARE(f.requests(QStringLiteral("orders")).size(), qsizetype(2));
}

void TestUiInvoiceDialogs::cloudOrderPrintsItsImages()
{
    InvoiceFixture f;
    // Switches the fixture to a cloud terminal before the panel and the dialog are created.
    Env::loadText("SN=SIM-TEST\nCLOUD=true\n");
    DataService& ds = InvoiceFixture::ds();
    ds.deviceSettings = Json { { "printerName", "USB" }, { "printerType", "Cpcl" }, { "receiptsDelay", 0 } };
    ds.invoice.items = { bill(QStringLiteral("Supa"), 1), bill(QStringLiteral("Pivo"), 2) };
    CurrentInvoice* panel = f.openPanel();
    invoice_sheets::open(panel, QStringLiteral("OrderDialog"), QStringLiteral("nalog"));
    OrderDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = f.topOverlay<OrderDialog>()));
    // Row 2 is the Pivo line. Sending it to the bar gives the order two destinations, and so two
    // tickets to print.
    dialog->model()->setDestination(2, QStringLiteral("bar"));

    // This platform has no USB printing: the order is rendered, printing fails, the dialog stays.
    dialog->actionButtons()->okButton()->click();
    QTRY_COMPARE(f.toastMessages(), QStringList { QStringLiteral("printError(p=Platform not supported)") });
    const Json body = StateSimFixture::bodyOf(f.requests(QStringLiteral("orders")).first());
    // The middleware is asked not to print but to return images, in the format named by
    // printerType in the settings. The terminal then prints them itself.
    QCOMPARE(body["print"], Json(false));
    QCOMPARE(body["receiptImageFormat"], Json("Cpcl"));
    QCOMPARE(f.topOverlay<OrderDialog>(), dialog);

    // A printer that takes the first ticket only: printing stops there.
    auto printer = std::make_shared<RecordingUsbPrinter>();
    // The kitchen ticket passes and the second one is refused. One kept job and a second toast
    // show this; the toast's parameter is empty, because the printer only returned false and gave
    // no reason.
    printer->failAt = 1;
    UsbPrinterUtils::install(printer);
    dialog->actionButtons()->okButton()->click();
    QTRY_COMPARE(f.toastMessages().size(), qsizetype(2));
    QCOMPARE(f.toastMessages().last(), QStringLiteral("printError(p=)"));
    QCOMPARE(printer->printed.size(), qsizetype(1));

    // Both tickets, kitchen and bar, one after the other; then the dialog closes.
    printer->failAt = -1;
    // The job kept from the failed try is removed, so that the count of two below stands for this
    // try alone.
    printer->printed.clear();
    dialog->actionButtons()->okButton()->click();
    QTRY_VERIFY(!f.topOverlay<OrderDialog>());
    // Taken out before the comparisons, since a failing one leaves the function at once and the
    // recording printer would stay installed.
    UsbPrinterUtils::install(nullptr);
    QCOMPARE(printer->printed.size(), qsizetype(2));
    QVERIFY(printer->printed.first().startsWith("! 0"));
    // Still the two toasts of the failed tries: a successful print says nothing.
    QCOMPARE(f.toastMessages().size(), qsizetype(2));
}

void TestUiInvoiceDialogs::emailDialogChecksConfirmsAndRemembers()
{
    InvoiceFixture f;
    f.prefs().set(pref::lastSendEmailAdr, QStringLiteral("stari@example.rs"));
    // csv is not among the formats offered below, so the stored choice cannot be used.
    f.prefs().setString(QStringLiteral("lastSendEmailFormat"), QStringLiteral("csv"));
    QStringList sent;
    EmailDialogOptions options;
    options.rememberAddress = true;
    options.confirmText = QStringLiteral("sendInventoryConfirm");
    options.formats = QStringList { QStringLiteral("xlsx"), QStringLiteral("pdf") };
    // Notes address and format as a pair, with "-" for no format, so a single list shows both what
    // was sent and how often.
    options.onSend = [&sent](QString address, std::optional<QString> format) { sent << address << format.value_or(QStringLiteral("-")); };
    auto* dialog = new EmailDialog(options);
    // Nothing answers closeRequested in this test, so the dialog stays on screen after the send
    // and the last steps can still use it. The signal's argument is true after a send and false
    // after Escape.
    QSignalSpy closing(dialog, &EmailDialog::closeRequested);
    startDetached(myModal(f.navigator(), dialog), QStringLiteral("test sheet"));
    QTRY_VERIFY(dialog->field()->hasFocus());
    QCOMPARE(dialog->field()->text(), QStringLiteral("stari@example.rs"));
    // A stored format that is not offered: the first one.
    QCOMPARE(dialog->selectedFormat(), std::optional<QString>(QStringLiteral("xlsx")));
    QCOMPARE(dialog->formatBox()->currentText(), QStringLiteral("XLSX"));

    // Checked only on OK, as typed: a blank in front is refused.
    dialog->field()->clear();
    // The blank is part of the test: the address is not trimmed before it is checked, so it fails
    // although the rest is well formed. The error stays hidden while typing.
    QTest::keyClicks(dialog->field(), QStringLiteral(" novi@example.rs"));
    QVERIFY(dialog->errorLabel()->isHidden());
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QCOMPARE(dialog->errorLabel()->text(), QStringLiteral("errorEmailFormat"));
    QVERIFY(!dialog->errorLabel()->isHidden());
    QVERIFY(!dialog->confirmation());

    dialog->field()->setText(QStringLiteral("novi@example.rs"));
    // Index 1 is pdf, which differs from the preselected xlsx, so the format that arrives below
    // must come from this choice.
    dialog->formatBox()->setCurrentIndex(1);
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTRY_VERIFY(dialog->confirmation());
    QCOMPARE(dialog->confirmation()->text(), QStringLiteral("sendInventoryConfirm(p=novi@example.rs)"));
    // Back: nothing stored, nothing sent, the dialog stays.
    dialog->confirmation()->backButton()->click();
    // The confirmation goes through the event loop. Once it is gone, the unchanged preference
    // shows that the address is stored only after the question is confirmed.
    QTRY_VERIFY(!dialog->confirmation());
    QCOMPARE(f.prefs().get(pref::lastSendEmailAdr), QStringLiteral("stari@example.rs"));
    QVERIFY(sent.isEmpty());
    QCOMPARE(closing.count(), 0);

    // Neither field is set again: going back must have kept both the address and the format.
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTRY_VERIFY(dialog->confirmation());
    // Enter is sent to the confirmation itself, so it can be answered without the mouse.
    QTest::keyClick(dialog->confirmation(), Qt::Key_Return);
    QTRY_COMPARE(sent, (QStringList { QStringLiteral("novi@example.rs"), QStringLiteral("pdf") }));
    QCOMPARE(closing.count(), 1);
    QCOMPARE(closing.first().first().toBool(), true);
    QCOMPARE(f.prefs().get(pref::lastSendEmailAdr), QStringLiteral("novi@example.rs"));
    QCOMPARE(f.prefs().getString(QStringLiteral("lastSendEmailFormat")), std::optional<QString>(QStringLiteral("pdf")));

    // Cancel empties the field and the dialog stays; Escape asks to be closed.
    dialog->buttons()->cancelButton()->click();
    QCOMPARE(dialog->field()->text(), QString());
    dialog->field()->setFocus();
    QTest::keyClick(dialog->field(), Qt::Key_Escape);
    QCOMPARE(closing.count(), 2);
    QCOMPARE(closing.last().first().toBool(), false);
}

void TestUiInvoiceDialogs::emailDialogWithoutMemoryAndItsClientSearch()
{
    InvoiceFixture f;
    // A stored address is present on purpose: without rememberAddress the dialog must neither show
    // it nor overwrite it.
    f.prefs().set(pref::lastSendEmailAdr, QStringLiteral("stari@example.rs"));
    // The client list in select mode: one button standing for a client without an address.
    ClientPickers::factories().clientsList = [](ClientPickers::ClientCallback onSelect, ClientPickers::ClientCallback) {
        auto* pick = new QPushButton(QStringLiteral("Pekara Zrno"));
        pick->setObjectName(QStringLiteral("fakeClient"));
        QObject::connect(pick, &QPushButton::clicked, pick, [onSelect] {
            Client client;
            client.clientName = QStringLiteral("Pekara Zrno");
            onSelect(client);
        });
        return pick;
    };
    QString sent;
    auto* dialog = new EmailDialog([&sent](const QString& address) { sent = address; });
    // Here the dialog's wish to close is carried out, so the sheet really goes after the send and
    // the QPointer below can turn null.
    QObject::connect(dialog, &EmailDialog::closeRequested, dialog, [dialog] { closeEnclosingRoute(dialog); });
    startDetached(myModal(f.navigator(), dialog), QStringLiteral("test sheet"));
    QTRY_VERIFY(dialog->field()->hasFocus());
    QCOMPARE(dialog->field()->text(), QString());
    QVERIFY(!dialog->formatBox());

    // Typed first, so that the empty field after the pick shows that the client replaced the text
    // and did not leave it alone.
    dialog->field()->setText(QStringLiteral("neko@example.rs"));
    dialog->clientsButton()->click();
    QPushButton* pick = nullptr;
    // overlayContent() returns whichever button it meets first, so the object name tells whether
    // the client list is already up.
    QTRY_VERIFY((pick = overlayContent<QPushButton>(f.navigator())) && pick->objectName() == QLatin1String("fakeClient"));
    pick->click();
    // Waits until the fake button is no longer what the search finds. From then on the pick
    // pointer must not be used.
    QTRY_VERIFY(!overlayContent<QPushButton>(f.navigator()) || overlayContent<QPushButton>(f.navigator())->objectName() != QLatin1String("fakeClient"));
    QCOMPARE(dialog->field()->text(), QString());

    dialog->field()->setText(QStringLiteral("pekara@example.rs"));
    dialog->buttons()->okButton()->click();
    QTRY_VERIFY(dialog->confirmation());
    // With no confirmText given, the question falls back to confirmEmail.
    QCOMPARE(dialog->confirmation()->text(), QStringLiteral("confirmEmail(p=pekara@example.rs)"));
    QPointer<EmailDialog> alive(dialog);
    dialog->confirmation()->confirmButton()->click();
    QTRY_COMPARE(sent, QStringLiteral("pekara@example.rs"));
    QTRY_VERIFY(alive.isNull());
    // Not remembered; no format offered, none stored.
    QCOMPARE(f.prefs().get(pref::lastSendEmailAdr), QStringLiteral("stari@example.rs"));
    QVERIFY(!f.prefs().contains(QStringLiteral("lastSendEmailFormat")));
    // The factories are shared by the tests of this process, so the default client list has to be
    // put back.
    ClientPickers::restoreDefaults();
}

void TestUiInvoiceDialogs::emailSaleDoesNotPrintAndLandsInTheOutbox()
{
    PrintUiFixture f(*m_sim);
    f.road()->setEmbedded(true);
    // The printer is out of paper: an e-mail does not need it.
    QVERIFY(f.sim().setModes(Json { { "printerStatus", 2 } }));
    bill730({ Payment { 730, PaymentType::Cash } });
    // The spy is set up before the sale starts, so that the signal cannot be missed.
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.road()->sendAsEmail();
    EmailDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = overlayContent<EmailDialog>(f.navigator())));
    QTRY_VERIFY(dialog->field()->hasFocus());
    QTest::keyClicks(dialog->field(), QStringLiteral("kupac@example.rs"));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTRY_VERIFY(dialog->confirmation());
    QCOMPARE(dialog->confirmation()->text(), QStringLiteral("confirmEmail(p=kupac@example.rs)"));
    dialog->confirmation()->confirmButton()->click();

    QTRY_COMPARE(finished.count(), 1);
    // The signal carries an optional number. The comparison with an optional also fails when the
    // road ends without a result.
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::done));
    QCOMPARE(f.submissions().size(), qsizetype(1));
    const Json body = PrintUiFixture::bodyOf(f.submissions().first());
    // The sale is still submitted once, like a printed one, but with printing switched off and the
    // address in the body.
    QCOMPARE(body["print"], Json(false));
    QCOMPARE(body["email"], Json("kupac@example.rs"));
    // No call to the device at all: the printer's status was not even asked for, so the missing
    // paper could not stop the sale.
    QCOMPARE(f.sim().journal(QStringLiteral("device/")).size(), qsizetype(0));
    const Json outbox = f.sim().outbox();
    QCOMPARE(outbox.size(), size_t(1));
    QCOMPARE(outbox[0]["kind"], Json("receipt"));
    QCOMPARE(outbox[0]["to"], Json("kupac@example.rs"));
    // The receipt that was mailed is the one just issued, as its number is the last invoice number
    // the terminal has stored.
    QCOMPARE(outbox[0]["document"], Json(f.ds().lastInvoiceNumber.toStdString()));
    // The road may report its end before the bill is emptied and the sheet closed, so these checks
    // wait.
    QTRY_VERIFY(f.ds().invoice.items.isEmpty());
    QTRY_VERIFY(!overlayContent<EmailDialog>(f.navigator()));
    QVERIFY(f.alerts().isEmpty());
}

void TestUiInvoiceDialogs::emailSaleOnTheWideLayout()
{
    // The sheet stays up while the receipt goes; the road closes it after.
    PrintUiFixture f(*m_sim);
    // Set before sendAsEmail(), as the road chooses its way of showing the dialog when it opens
    // it.
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    // Embedded, as on the wide home layout: the panel stays after the sale.
    f.road()->setEmbedded(true);
    bill730({ Payment { 730, PaymentType::Cash } });
    QSignalSpy finished(f.road(), &PrintRoad::finished);
    f.road()->sendAsEmail();
    EmailDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = overlayContent<EmailDialog>(f.navigator())));
    QPointer<EmailDialog> wide(dialog);
    dialog->field()->setText(QStringLiteral("drugi@example.rs"));
    dialog->buttons()->okButton()->click();
    QTRY_VERIFY(dialog->confirmation());
    // Holds back the next POST to invoices by 300 ms. It is ordered just before the confirmation,
    // so that it meets the request of this sale.
    f.sim().delay(QStringLiteral("invoices"), 300, 1, QStringLiteral("POST"));
    dialog->confirmation()->confirmButton()->click();
    // After 100 ms the delayed answer is still out, so a dialog that closed on the click and not
    // on the answer would be caught here.
    QTest::qWait(100);
    QVERIFY(!wide.isNull());
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<std::optional<int>>(), std::optional<int>(print_result::done));
    QTRY_VERIFY(wide.isNull());
    // One entry, although the shared simulator has already served the test before: the count
    // relies on each fixture starting with an empty outbox.
    QCOMPARE(f.sim().outbox().size(), size_t(1));
    QCOMPARE(f.sim().outbox()[0]["to"], Json("drugi@example.rs"));
}

void TestUiInvoiceDialogs::emailAddressesStayOneQueryValue()
{
    // An address that looks like more parameters reaches the middleware as one value.
    InvoiceFixture f;
    f.sim();
    f.ds().mwApiUrl = f.sim().baseUrl();
    Invoice sale = Invoice();
    // Takes the number of a receipt the simulator knows, since the delivery note is requested for
    // an existing document.
    const auto receipt = StateSimFixture::await(PosMwUtils::getLastTransaction());
    QVERIFY(receipt);
    const QString number = receipt->invoiceResponse.invoiceNumber.value_or(QString());
    // Holds the characters that mean something in a query: & would begin another parameter, #
    // would cut the rest off, and + can be read as a blank.
    const QString address = QStringLiteral("a+b@example.rs&print=true#x");
    StateSimFixture::await(PosMwUtils::getDeliveryNote(number, QStringLiteral("Pdf"), QStringLiteral("Slip"), address));
    const auto requests = f.requests(QStringLiteral("invoices/") + number + QStringLiteral("/delivery-note"));
    QCOMPARE(requests.size(), qsizetype(1));
    // Each of them must be percent-encoded: + as %2B, @ as %40, & as %26, = as %3D and # as %23.
    // The outbox below then shows the address in its original form, so it was decoded to the same
    // text.
    QVERIFY2(requests.first().query.contains(QStringLiteral("email=a%2Bb%40example.rs%26print%3Dtrue%23x")),
             qPrintable(requests.first().query));
    Json outbox = f.sim().outbox();
    QCOMPARE(outbox.size(), size_t(1));
    QCOMPARE(outbox[0]["to"], Json(address.toStdString()));
    QCOMPARE(outbox[0]["kind"], Json("deliveryNote"));

    // E-invoices and reports go through the outbox as well.
    StateSimFixture::await(PosMwUtils::emailEInvoice(1, QStringLiteral("sales"), QStringLiteral("kupac@example.rs")));
    StateSimFixture::await(PosMwUtils::getReport(QStringLiteral("transactions"),
                                                 Json { { "format", "xlsx" }, { "email", "knjige@example.rs" } }));
    // The variable holds the outbox as it was read before, so it is fetched again to see the two
    // new entries.
    outbox = f.sim().outbox();
    QCOMPARE(outbox.size(), size_t(3));
    // The call names the e-invoice by its id 1, while the outbox lists it under its number.
    QCOMPARE(json::dump(outbox[1]), QByteArray("{\"kind\":\"eInvoice\",\"to\":\"kupac@example.rs\",\"document\":\"ЕФ-2024-001\",\"format\":\"Pdf\"}"));
    QCOMPARE(outbox[2]["kind"], Json("report"));
    QCOMPARE(outbox[2]["to"], Json("knjige@example.rs"));
    QCOMPARE(outbox[2]["format"], Json("xlsx"));
}

void TestUiInvoiceDialogs::looks()
{
    // Serbian Cyrillic texts at three widths, for a look at the pictures.
    InvoiceFixture f;
    std::optional<AppLocale> cyrillic;
    for (const auto& [key, locale] : kSupportedLocales())
        if (key == QLatin1String("sr-Cyrl-RS"))
            cyrillic = locale;
    QVERIFY(cyrillic);
    // Installed before the first panel is opened, since the dialogs take their texts when they are
    // built.
    Translator::install(JsonTranslator::load(Localization::defaultDirectory(), *cyrillic));
    // A long name beside a short one, so that the narrow width has a row that does not fit on one
    // line.
    InvoiceFixture::ds().invoice.items = { bill(QStringLiteral("Капућино са ванилом и шлагом, велики"), 2),
                                           bill(QStringLiteral("Вода"), 1) };
    for (int width : { 450, 900, 1400 }) {
        f.window().resize(width, 800);
        // Opened after the resize, so the panel is built for the width under test.
        CurrentInvoice* panel = f.openPanel();
        invoice_sheets::open(panel, QStringLiteral("OrderDialog"), QStringLiteral("nalog"));
        OrderDialog* order = nullptr;
        QTRY_VERIFY((order = f.topOverlay<OrderDialog>()));
        QTest::qWait(30);
        // A row lower than its size hint would cut off wrapped text. The select-all row is
        // included, as the loop starts at 0.
        for (int row = 0; row < order->model()->rowCount(); ++row)
            QVERIFY(order->view()->visualRect(order->model()->index(row)).height() >= order->view()->sizeHintForRow(row));
        f.screenshot(&f.window(), QStringLiteral("order-%1").arg(width));
        QTest::keyClick(order->view(), Qt::Key_Escape);
        QTRY_VERIFY(!f.topOverlay<OrderDialog>());

        // Only the formats are set. Nothing is sent in this test, so no onSend is needed.
        EmailDialogOptions options;
        options.formats = QStringList { QStringLiteral("xlsx"), QStringLiteral("pdf") };
        auto* email = new EmailDialog(options);
        startDetached(myModal(f.navigator(), email), QStringLiteral("test sheet"));
        QTest::qWait(30);
        QVERIFY(email->field()->width() > 100);
        f.screenshot(&f.window(), QStringLiteral("email-%1").arg(width));
        QPointer<EmailDialog> alive(email);
        // The route is closed directly, because nothing is connected to this dialog's
        // closeRequested. The wait makes sure that the dialog is gone before the next width
        // begins.
        closeEnclosingRoute(email);
        QTRY_VERIFY(alive.isNull());
    }
}

// Supplies main(). As the class with Q_OBJECT is defined in this source file, its moc output has
// to be included here as well.
QTEST_MAIN(TestUiInvoiceDialogs)
#include "test_ui_invoice_dialogs.moc"
