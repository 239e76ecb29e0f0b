// The current invoice panel against the in-process simulator and the real state service: the type
// choices and the cashier's rights, the switch to e-invoice, the payment shortcuts, deleting lines,
// the line edit dialog (keyboard only, regrouping, refusals, stock) and the bill discount.

#include "invoice_fixture.h"

#include "layouts/home_panels.h"
#include "screens/invoice/details_menu.h"
#include "screens/invoice/invoice_screens.h"
#include "screens/invoice/e_invoice_button.h"
#include "screens/invoice/print_panel.h"
#include "screens/invoice/discount_dialog.h"
#include "screens/invoice/invoice_table.h"
#include "screens/invoice/invoice_table_model.h"
#include "screens/invoice/invoice_top.h"
#include "screens/invoice/item_quantity.h"
#include "screens/invoice/payment_info.h"
#include "screens/invoice/payment_shortcuts.h"
#include "utils/preference_keys.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/home/quantity_item.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Reads each entry's data rather than its shown text, so the comparison doesn't depend on the
// translation. The values come in the order of the box, and an empty box gives an empty list.
QStringList comboValues(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemData(i).toString());
    return out;
}

// One string per line of the shared invoice, not of the table, so the tests check the two
// separately. The numbers are written by QString::arg in its shortest form: 65.0 gives "65" and
// 48.75 stays "48.75". An expected string must be spelled that way.
QStringList lineSummary()
{
    QStringList out;
    for (const Item& line : DataService::instance().invoice.items)
        out.append(QStringLiteral("%1 %2x%3 -%4% =%5")
                       .arg(line.name)
                       .arg(line.quantity)
                       .arg(line.unitPrice)
                       .arg(line.discount)
                       .arg(line.totalAmount));
    return out;
}

// Replaces the lines of the shared invoice and then sets cash as its payment. The order matters:
// the payment is set with the lines already in place, and billDiscountShowsDiscountedLines counts
// on it being 200 for lines of 130 and 70.
void putLines(const QList<Item>& lines)
{
    DataService& data = DataService::instance();
    data.invoice.items = lines;
    data.setPaymentType(PaymentType::Cash);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. Each test builds its own InvoiceFixture, but the invoice lives in the one
// DataService instance. So a test logs in, sets preferences and puts its lines before it opens the
// panel.
class TestUiCurrentInvoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typeChoicesHonourRights_data();
    void typeChoicesHonourRights();
    void opensAsEInvoiceWithoutInvoiceCreate();
    void eInvoiceSwitchClearsDiscountAmounts();
    void proformaEmptiesPaymentsAndHidesShortcuts();
    void shortcutsHighlightTheSinglePayment();
    void deletingTheLastLineClearsTheSale();
    void rowOpensAndConfirmsByKeyboard();
    void editRegroupsEqualLines();
    void editRefusals_data();
    void editRefusals();
    void refusedStockEditKeepsTheLine();
    void billDiscountShowsDiscountedLines();
    void discountDialogSteps();
    void detailsMenuFollowsRights();
    void f10Prints();
    void narrowPageClosesWhenEmptied();
    void installsTheHomePanel();
    void dialogFieldsFollowPreferences();
    void lineDialogTakesTheWholeNarrowWindow();
    void refusedEInvoiceEditKeepsTheLine();
    void vatGroupIsChosenFromTheList();
};

// Each row gives the cashier's rights and, where set, the preference, followed by the values both
// boxes must then offer. The Sale right stands for "0" in the transaction box and Refund adds "1".
void TestUiCurrentInvoice::typeChoicesHonourRights_data()
{
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("allowedInvoiceTypes"); // preference, empty: absent
    QTest::addColumn<QStringList>("invoiceTypes");
    QTest::addColumn<QStringList>("transactionTypes");

    QTest::newRow("every right") << QStringList { "invoiceCreate", "Normal", "Proforma", "Copy", "Training", "Advance", "Sale", "Refund" }
                                 << QStringList {} << QStringList { "Normal", "Proforma", "Copy", "Training", "Advance" }
                                 << QStringList { "0", "1" };
    QTest::newRow("normal and advance sales") << QStringList { "invoiceCreate", "Normal", "Advance", "Sale" } << QStringList {}
                                              << QStringList { "Normal", "Advance" } << QStringList { "0" };
    // The preference names the types by number, the box by name. "0" and "3" leave Normal and
    // Training, so Proforma drops out although the cashier has the right to it.
    QTest::newRow("preference narrows") << QStringList { "invoiceCreate", "Normal", "Proforma", "Training", "Sale", "Refund" }
                                        << QStringList { "0", "3" } << QStringList { "Normal", "Training" }
                                        << QStringList { "0", "1" };
    // The right to Normal alone is not enough: without invoiceCreate no invoice type is offered,
    // while the transaction type still follows the Sale right.
    QTest::newRow("no invoiceCreate") << QStringList { "Normal", "Sale" } << QStringList {} << QStringList {}
                                      << QStringList { "0" };
}

void TestUiCurrentInvoice::typeChoicesHonourRights()
{
    QFETCH(QStringList, rights);
    QFETCH(QStringList, allowedInvoiceTypes);
    QFETCH(QStringList, invoiceTypes);
    QFETCH(QStringList, transactionTypes);
    InvoiceFixture f;
    InvoiceFixture::loginCashier(rights);
    // An empty column means that the preference is absent, so nothing is written then, not even an
    // empty list. It has to be in place before the panel is opened below.
    if (!allowedInvoiceTypes.isEmpty())
        f.prefs().set(pref::allowedInvoiceTypes, allowedInvoiceTypes);
    CurrentInvoice* panel = f.openPanel();

    QCOMPARE(comboValues(panel->top()->invoiceTypeBox()), invoiceTypes);
    QCOMPARE(comboValues(panel->top()->transactionTypeBox()), transactionTypes);

    // Only rows with a second type can show a change. One press of Down moves from the first entry
    // to the second, so "every right" ends on Proforma and "preference narrows" on Training.
    if (invoiceTypes.size() > 1) {
        // Chosen with the keyboard: the invoice follows.
        QComboBox* box = panel->top()->invoiceTypeBox();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(toShortString(InvoiceFixture::ds().invoice.invoiceType), invoiceTypes.at(1));
    }
}

// A cashier who may make e-invoices but lacks invoiceCreate gets the e-invoice as the only type.
// Nobody chooses it: opening the panel alone must turn the mode on and hide the fiscal controls.
void TestUiCurrentInvoice::opensAsEInvoiceWithoutInvoiceCreate()
{
    InvoiceFixture f;
    InvoiceFixture::loginCashier({ "eInvoice", "Normal", "Sale" });
    // The device settings are given before the panel opens, because the mode is expected to be on
    // as soon as openPanel returns.
    InvoiceFixture::ds().deviceSettings = Json { { "eFakturaApiKey", "key" }, { "allowedPaymentTypes", Json::array({ 1, 2 }) } };
    CurrentInvoice* panel = f.openPanel();

    QVERIFY(InvoiceFixture::ds().isEInvoice);
    QCOMPARE(comboValues(panel->top()->invoiceTypeBox()), QStringList { "eInvoice" });
    QCOMPARE(panel->top()->invoiceTypeBox()->currentData().toString(), QStringLiteral("eInvoice"));
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents, so
    // these checks don't depend on the panel being on screen.
    QVERIFY(panel->top()->transactionTypeBox()->isHidden());
    QVERIFY(panel->paymentInfo()->isHidden());
    QVERIFY(panel->printPanel()->isHidden());
    QVERIFY(!panel->eInvoiceButton()->isHidden());

    // Without lines the e-invoice button only says so.
    panel->eInvoiceButton()->click();
    QCOMPARE(f.toastMessages(), QStringList { "emptyInvoice" });
}

// Starts from a bill with 10 % off and switches it to e-invoice, which must take every trace of
// the discount away. One line has a tax category and the other has none, so that the warning and
// the error colour can be told apart.
void TestUiCurrentInvoice::eInvoiceSwitchClearsDiscountAmounts()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    InvoiceFixture::ds().deviceSettings = Json { { "eFakturaApiKey", "key" }, { "allowedPaymentTypes", Json::array({ 1 }) } };
    Item withCategory = InvoiceFixture::line(QStringLiteral("Kafa"), 3, 33.33);
    withCategory.taxCategory = QStringLiteral("S");
    putLines({ withCategory, InvoiceFixture::line(QStringLiteral("Hleb"), 2, 100) });
    InvoiceFixture::ds().calculateDiscount(10);
    // Makes sure there is a discount to clear: 10 % of 2 x 100 is 20. Without it the zeros checked
    // after the switch would prove nothing.
    QCOMPARE(InvoiceFixture::ds().invoice.items.at(1).discountAmount, 20.0);
    CurrentInvoice* panel = f.openPanel();

    // The type is chosen through a static call that works on the shared state, and the open panel
    // has to follow from there.
    InvoiceTop::selectType(QStringLiteral("eInvoice"));

    const DataService& data = InvoiceFixture::ds();
    QVERIFY(data.isEInvoice);
    // Comparing with 0.0 in QCOMPARE passes only for an exact zero, so a small remainder of the
    // discount would fail here and in the loop below.
    QCOMPARE(data.globalDiscount, 0.0);
    for (const Item& line : data.invoice.items) {
        QCOMPARE(line.discount, 0.0);
        QCOMPARE(line.discountAmount, 0.0);
        QCOMPARE(line.totalAmount, line.quantity * line.unitPrice);
    }
    // Only the line without a category is named. The fake translator returns the key with its
    // parameters, which is why the toast reads this way.
    QCOMPARE(f.toastMessages(), QStringList { "eInvoice_articleCategory(p=Hleb)" });
    // The line without category stays, in the error colour.
    QCOMPARE(panel->table()->model()->rowCount(), 2);
    QVERIFY(panel->table()->model()->index(1).data(InvoiceTableModel::MissingCategoryRole).toBool());
    QVERIFY(!panel->table()->model()->index(0).data(InvoiceTableModel::MissingCategoryRole).toBool());
    // A line that has a category shows it in brackets behind its name.
    QCOMPARE(panel->table()->model()->index(0).data(InvoiceTableModel::NameRole).toString(), QStringLiteral("Kafa (S)"));
}

// A pro-forma invoice takes no payment, so choosing it must empty the payments and hide what deals
// with them, the shortcuts and the paid label, while the total stays.
void TestUiCurrentInvoice::proformaEmptiesPaymentsAndHidesShortcuts()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65) });
    CurrentInvoice* panel = f.openPanel();
    // isVisibleTo() asks whether the row would show if the panel did. The check before the switch
    // proves that it is the switch that hides it.
    QVERIFY(panel->shortcuts()->isVisibleTo(panel));

    InvoiceTop::selectType(QStringLiteral("Proforma"));
    QVERIFY(InvoiceFixture::ds().invoice.payment.isEmpty());
    QVERIFY(!panel->shortcuts()->isVisibleTo(panel));
    QVERIFY(panel->paymentInfo()->paidLabel()->isHidden());
    QCOMPARE(panel->paymentInfo()->totalLabel()->text(), QStringLiteral("total: 65,00"));
    // The payment dialog does not open for a pro-forma invoice.
    panel->openPaymentDialog();
    // An overlay that must not appear can't be waited for, so the test gives it 20 ms to turn up
    // before counting.
    QTest::qWait(20);
    QCOMPARE(f.navigator()->overlayCount(), 0);
}

// The highlight follows the payments of the invoice: a single payment lights its own button, a
// split one lights only the button for the others.
void TestUiCurrentInvoice::shortcutsHighlightTheSinglePayment()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 2, 65) });
    CurrentInvoice* panel = f.openPanel();
    PaymentShortcuts* row = panel->shortcuts();
    QVERIFY(row->button(PaymentType::Cash)->isHighlighted());
    QVERIFY(!row->othersButton()->isHighlighted());

    // Keyboard: focus Card and press Space.
    row->button(PaymentType::Card)->setFocus();
    QTest::keyClick(row->button(PaymentType::Card), Qt::Key_Space);
    const DataService& data = InvoiceFixture::ds();
    // Card takes the place of cash instead of joining it, and takes over the whole total: 2 x 65 =
    // 130.
    QCOMPARE(data.invoice.payment.size(), 1);
    QCOMPARE(data.invoice.payment.first().paymentType, PaymentType::Card);
    QCOMPARE(data.invoice.payment.first().amount, 130.0);
    QVERIFY(row->button(PaymentType::Card)->isHighlighted());
    QVERIFY(!row->button(PaymentType::Cash)->isHighlighted());
    QCOMPARE(panel->paymentInfo()->paymentLines(), QStringList { "card: 130,00 RSD" });

    // The same 130 split as 100 in cash and 30 by card. Neither type is the single payment any
    // more, so both of their buttons go dark.
    InvoiceFixture::ds().setPayments({ Payment { 100, PaymentType::Cash }, Payment { 30, PaymentType::Card } });
    QVERIFY(row->othersButton()->isHighlighted());
    QVERIFY(!row->button(PaymentType::Cash)->isHighlighted());
    QVERIFY(!row->button(PaymentType::Card)->isHighlighted());
    // The instant payment needs the gateway.
    QVERIFY(row->button(PaymentType::MobileMoney)->isHidden());
}

// Deletes one line with the keyboard and the other with the mouse. The first deletion only lowers
// the payment; the second leaves no lines, and the sale starts afresh.
void TestUiCurrentInvoice::deletingTheLastLineClearsTheSale()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65), InvoiceFixture::line(QStringLiteral("Mleko"), 1, 140) });
    // Set to something other than Normal, so that the return to Normal after the last line shows
    // that the sale was reset.
    InvoiceFixture::ds().invoice.invoiceType = InvoiceType::Training;
    CurrentInvoice* panel = f.openPanel();
    InvoiceTableView* view = panel->table()->view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(lineSummary(), QStringList { "Mleko 1x140 -0% =140" });
    // The payment follows the lines: 65 + 140 = 205 before the deletion, 140 after it.
    QCOMPARE(InvoiceFixture::ds().invoice.payment.first().amount, 140.0);

    // The last one by its delete button.
    const QRect rect = view->visualRect(view->model()->index(0, 0));
    // The delete button sits at the left edge of the row, so the click goes 10 pixels in at
    // mid-height. The rectangle is taken after the first deletion, when the remaining line has
    // become row 0.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    QVERIFY(InvoiceFixture::ds().invoice.items.isEmpty());
    QCOMPARE(InvoiceFixture::ds().invoice.invoiceType, InvoiceType::Normal);
    QCOMPARE(panel->table()->model()->rowCount(), 0);
}

// Takes a line through its dialog without the mouse: End or Home picks the row, Return or Enter
// opens it, Return in the field saves and Escape drops the change.
void TestUiCurrentInvoice::rowOpensAndConfirmsByKeyboard()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65), InvoiceFixture::line(QStringLiteral("Mleko"), 2, 140) });
    CurrentInvoice* panel = f.openPanel();
    InvoiceTableView* view = panel->table()->view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_Return);
    auto* dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    QCOMPARE(dialog->quantityController()->text(), QStringLiteral("2,000"));
    QLineEdit* quantity = dialog->quantityInput()->input()->lineEdit();
    // The keys are sent only once the field has the focus, as they would be by a cashier typing
    // straight after the dialog opens.
    QTRY_VERIFY(quantity->hasFocus());

    // The quantity typed as on a till: digits shift in as thousandths.
    QTest::keyClicks(quantity, QStringLiteral("3000"));
    // The field opened with 2,000. That 3000 gives 3,000 shows that the first digit typed replaces
    // the old quantity instead of being added to it.
    QCOMPARE(dialog->quantityController()->text(), QStringLiteral("3,000"));
    QTest::keyClick(quantity, Qt::Key_Return);

    // Saving may finish after the key press returns, so the lines and the closing of the dialog
    // are waited for.
    QTRY_COMPARE(lineSummary(), (QStringList { "Hleb 1x65 -0% =65", "Mleko 3x140 -0% =420" }));
    QTRY_VERIFY(!f.topOverlay<ItemQuantity>());
    QCOMPARE(panel->table()->model()->index(1).data(InvoiceTableModel::QuantityRole).toString(), QStringLiteral("3,000"));
    // The cash payment is raised to the new total: 65 + 3 x 140 = 485.
    QCOMPARE(InvoiceFixture::ds().invoice.payment.first().amount, 485.0);

    // Escape leaves the line as it was.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Enter);
    dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->quantityInput()->input()->lineEdit(), QStringLiteral("9000"));
    QTest::keyClick(dialog->quantityInput()->input()->lineEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!f.topOverlay<ItemQuantity>());
    QCOMPARE(lineSummary().first(), QStringLiteral("Hleb 1x65 -0% =65"));
}

// The two Sok lines differ in price at first, 90 and 100, so they stand apart. Once the edit makes
// the price equal, the grouping preference joins them into one line, which stands after Hleb.
void TestUiCurrentInvoice::editRegroupsEqualLines()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    f.prefs().set(pref::groupArticlesOnInvoice, true);
    putLines({ InvoiceFixture::line(QStringLiteral("Sok"), 2, 90), InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65),
               InvoiceFixture::line(QStringLiteral("Sok"), 1, 100) });
    CurrentInvoice* panel = f.openPanel();
    panel->openLine(0);
    auto* dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    dialog->priceController()->setText(QStringLiteral("100,00"));
    dialog->quantityController()->setText(QStringLiteral("3,000"));
    QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);

    // 3 of the edited line and 1 of the equal one: one line of 4.
    QTRY_COMPARE(lineSummary(), (QStringList { "Hleb 1x65 -0% =65", "Sok 4x100 -0% =400" }));
    QCOMPARE(panel->table()->model()->rowCount(), 2);
}

// The refused rows go just to the limits: a price or quantity of zero is treated like an empty
// one, and a discount of 100 is refused where 99,99 still passes. Each row spoils one field only,
// so the toast can be traced to it.
void TestUiCurrentInvoice::editRefusals_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("toast"); // empty: accepted

    QTest::newRow("price 0") << "0,00" << "1,000" << "0,00" << "errorPrice";
    QTest::newRow("price empty") << "" << "1,000" << "0,00" << "errorPrice";
    QTest::newRow("quantity empty") << "10,00" << "" << "0,00" << "errorAmount";
    QTest::newRow("quantity 0") << "10,00" << "0,000" << "0,00" << "errorAmount";
    QTest::newRow("discount 100") << "10,00" << "1,000" << "100,00" << "errorDiscount";
    QTest::newRow("discount empty") << "10,00" << "1,000" << "" << "errorDiscount";
    QTest::newRow("discount 99,99") << "10,00" << "1,000" << "99,99" << "";
}

void TestUiCurrentInvoice::editRefusals()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, discount);
    QFETCH(QString, toast);
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    // The dialog has a discount field only with this preference and the right to discounts, which
    // the admin has. The discount rows need the field, so its presence is checked below.
    f.prefs().set(pref::discountOnItemAllowed, true);
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65) });
    const QStringList before = lineSummary();
    CurrentInvoice* panel = f.openPanel();
    panel->openLine(0);
    auto* dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    QVERIFY(dialog->discountInput());
    QCOMPARE(dialog->vatGroupController()->text(), QStringLiteral("Ђ (20.0%)"));
    dialog->priceController()->setText(price);
    dialog->quantityController()->setText(quantity);
    dialog->discountController()->setText(discount);
    QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);

    if (toast.isEmpty()) {
        QTRY_VERIFY(!f.topOverlay<ItemQuantity>());
        // 99,99 % off a price of 10 leaves 0.001, which is rounded to 0 as money. The discount
        // itself is kept as typed.
        QTRY_COMPARE(lineSummary(), QStringList { "Hleb 1x10 -99.99% =0" });
        QVERIFY(f.toastMessages().isEmpty());
    } else {
        // A refusal tells the reason once, leaves the same dialog open with the typed text in it
        // and doesn't touch the line, so the cashier can correct the entry.
        QCOMPARE(f.toastMessages(), QStringList { toast });
        QCOMPARE(f.topOverlay<ItemQuantity>(), dialog);
        QCOMPARE(dialog->priceController()->text(), price);
        QCOMPARE(lineSummary(), before);
    }
}

// With the stock check on, an edit beyond the stock must leave the invoice exactly as it was, and
// one within the stock must go through.
void TestUiCurrentInvoice::refusedStockEditKeepsTheLine()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    f.prefs().set(pref::inventoryCheck, true);
    // The article comes from the simulator, because the check needs one with a known stock. The
    // test relies on that stock being 10 and makes sure of it first.
    const QList<Article> articles = InvoiceFixture::await(PosMwUtils::searchArticles(SearchRequest {}));
    const auto found = std::find_if(articles.cbegin(), articles.cend(),
                                    [](const Article& a) { return a.name == QStringLiteral("Погача"); });
    QVERIFY(found != articles.cend());
    QCOMPARE(found->qty.value_or(-1), 10.0);
    Item stocked = Item::fromArticle(*found, std::nullopt, std::nullopt, 2);
    // The stocked line is put between two others, so that a refused edit which put it back in
    // another place would be noticed.
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65), stocked, InvoiceFixture::line(QStringLiteral("Mleko"), 1, 140) });
    const QList<Item> before = InvoiceFixture::ds().invoice.items;
    CurrentInvoice* panel = f.openPanel();
    panel->openLine(1);
    auto* dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    dialog->quantityController()->setText(QStringLiteral("50,000"));
    QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);

    QTRY_COMPARE(f.toastMessages(), QStringList { "inventoryError(p=10)" });
    // The whole lines are compared, in their order, first in the invoice and then in the table's
    // own list, which could otherwise still show the refused quantity.
    QTRY_COMPARE(InvoiceFixture::ds().invoice.items, before);
    QCOMPARE(panel->table()->model()->lines(), before);

    // Within the stock the edit goes through.
    panel->openLine(1);
    dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    dialog->quantityController()->setText(QStringLiteral("4,000"));
    QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);
    QTRY_COMPARE(InvoiceFixture::ds().invoice.items.size(), 3);
    // The accepted edit is looked for at the end: the line was in the middle and moves to the last
    // place when it is saved.
    QTRY_COMPARE(InvoiceFixture::ds().invoice.items.last().quantity, 4.0);
}

void TestUiCurrentInvoice::billDiscountShowsDiscountedLines()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 2, 65), InvoiceFixture::line(QStringLiteral("Mleko"), 1, 70) });
    CurrentInvoice* panel = f.openPanel();
    QVERIFY(!panel->table()->discountColumnShown());
    QVERIFY(panel->top()->detailsMenu()->keys().contains(QStringLiteral("discount")));
    panel->top()->detailsMenu()->choose(QStringLiteral("discount"));
    DiscountDialog* dialog = nullptr;
    // The dialog may open a little after the choice, so the assignment is repeated inside the
    // check until it finds one. The extra brackets keep it a single macro argument.
    QTRY_VERIFY((dialog = f.topOverlay<DiscountDialog>()));
    QCOMPARE(dialog->controller()->text(), QStringLiteral("0,00"));

    // The preset fills the field; Enter confirms.
    QPushButton* ten = dialog->findChild<QPushButton*>(QStringLiteral("discountPreset10"));
    QVERIFY(ten);
    ten->click();
    QCOMPARE(dialog->controller()->text(), QStringLiteral("10,00"));
    QTest::keyClick(dialog->input()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!f.topOverlay<DiscountDialog>());

    // Each line takes the 10 % itself: 130 becomes 117 and 70 becomes 63, which makes the 180 of
    // the total below.
    QCOMPARE(lineSummary(), (QStringList { "Hleb 2x65 -10% =117", "Mleko 1x70 -10% =63" }));
    QVERIFY(panel->table()->discountColumnShown());
    QCOMPARE(panel->table()->model()->index(0).data(InvoiceTableModel::DiscountRole).toString(), QStringLiteral("10%"));
    QCOMPARE(panel->table()->model()->index(0).data(InvoiceTableModel::TotalRole).toString(), QStringLiteral("117,00"));
    QCOMPARE(panel->paymentInfo()->totalLabel()->text(), QStringLiteral("total (hasDiscount(p=10)): 180,00"));
    // The payment keeps the former total: the change control will ask for it again.
    QCOMPARE(InvoiceFixture::ds().invoice.payment.first().amount, 200.0);

    // A line of its own discount: the note goes, the column stays.
    InvoiceFixture::ds().invoice.items[1].discount = 5;
    // The discount was written straight into the line, which tells nobody, so the listeners are
    // called by hand. The lines' totals were not recalculated, hence still 180, but with 10 % and
    // 5 % there is no common discount left to mention.
    InvoiceFixture::ds().notifyListeners();
    QCOMPARE(panel->paymentInfo()->totalLabel()->text(), QStringLiteral("total: 180,00"));
}

// Tests the dialog on its own, without a panel. The buttons move the discount by one, and a step
// that would leave the allowed range changes nothing.
void TestUiCurrentInvoice::discountDialogSteps()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    DiscountDialog dialog;
    struct Step {
        QString start;
        bool up;
        QString result;
    };
    // 98,50 may go up to 99,50, but 99,00 would reach 100 and stays. 0,50 would fall below zero
    // and stays too. An empty field counts as zero, so plus gives 1,00.
    const QList<Step> steps { { "98,50", true, "99,50" }, { "99,00", true, "99,00" }, { "0,50", false, "0,50" },
                              { "", true, "1,00" }, { "12,50", false, "11,50" } };
    for (const Step& step : steps) {
        dialog.controller()->setText(step.start);
        step.up ? dialog.plus() : dialog.minus();
        QCOMPARE(dialog.controller()->text(), step.result);
    }
    // Cancel empties the field and stays; an empty field is refused.
    dialog.cleanForm();
    QCOMPARE(dialog.controller()->text(), QStringLiteral("0,00"));
    dialog.controller()->setText(QString());
    dialog.setData();
    QCOMPARE(f.toastMessages(), QStringList { "errorDiscount" });
}

// Follows one menu through changes of lines, transaction type, rights and the read-only state. The
// order entry needs a line in the sale as well as the right.
void TestUiCurrentInvoice::detailsMenuFollowsRights()
{
    InvoiceFixture f;
    InvoiceFixture::loginCashier({ "invoiceCreate", "Normal", "Sale", "Refund", "order" });
    CurrentInvoice* panel = f.openPanel();
    DetailsMenu* menu = panel->top()->detailsMenu();
    QCOMPARE(menu->keys(), (QStringList { "invoiceDetails", "finalInvoice" }));
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65) });
    InvoiceFixture::ds().notifyListeners();
    QCOMPARE(menu->keys(), (QStringList { "invoiceDetails", "finalInvoice", "order" }));
    InvoiceFixture::ds().invoice.transactionType = TransactionType::Refund;
    // No listener is called after the change to a refund, so keys() has to work out the entries
    // from the state at the moment it is asked.
    QCOMPARE(menu->keys(), (QStringList { "invoiceDetails", "order" }));
    InvoiceFixture::loginCashier({ "invoiceCreate", "Normal", "Sale", "discount" });
    InvoiceFixture::ds().invoice.transactionType = TransactionType::Sale;
    InvoiceFixture::ds().isReadOnlyInvoice = true;
    // A read-only invoice keeps only its details: the discount is missing although this cashier
    // has the right to it and there is a line to discount.
    QCOMPARE(menu->keys(), (QStringList { "invoiceDetails" }));
}

void TestUiCurrentInvoice::f10Prints()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    f.prefs().set(pref::longPressPrint, true);
    f.prefs().set(pref::prefPrintEnabled, true);
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 2, 65) });
    CurrentInvoice* panel = f.openPanel();
    QVERIFY(panel);
    InvoiceFixture::ds().f10IsPressed();
    // Checked straight after the call: the key press has to be used up by then, so that it can't
    // start a second print.
    QVERIFY(!InvoiceFixture::ds().isF10Pressed);
    // The invoice goes through the state service to the simulator, so up to 10 seconds are allowed
    // instead of the usual 5.
    QTRY_COMPARE_WITH_TIMEOUT(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).size(), 1, 10000);
    // Fiscalised: a fresh invoice begins.
    QTRY_VERIFY(InvoiceFixture::ds().invoice.items.isEmpty());
    QTRY_COMPARE(panel->table()->model()->rowCount(), 0);
}

void TestUiCurrentInvoice::narrowPageClosesWhenEmptied()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    f.window().resize(450, 700);
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65) });
    // A page underneath, for the invoice page to return to when it closes itself.
    f.navigator()->push(new QWidget);
    // The QPointer turns null when the page is deleted, which is how the test sees that the page
    // is gone and not merely covered.
    QPointer<CurrentInvoice> page = f.openPanel(false);
    QCOMPARE(f.navigator()->pageCount(), 2);
    QVERIFY(page->isNarrow());
    page->deleteLine(0);
    QTRY_VERIFY(!page);
    QCOMPARE(f.navigator()->pageCount(), 1);

    // An embedded panel stays.
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65) });
    // The window is still 450 wide and the line is deleted in the same way, so only the embedded
    // flag can make the difference. The short wait gives a wrong closing time to happen.
    QPointer<CurrentInvoice> embedded = f.openPanel(true);
    embedded->deleteLine(0);
    QTest::qWait(20);
    QVERIFY(embedded);
}

void TestUiCurrentInvoice::installsTheHomePanel()
{
    InvoiceFixture f;
    // The factories are shared by the whole program. They are put back before the test, to start
    // from a known state, and after it, so that later tests don't find the invoice screens
    // installed.
    HomePanels::restoreDefaults();
    installInvoiceScreens();
    // The panel is made without a window or a parent, so the pointer owns it and deletes it at the
    // end of the test.
    std::unique_ptr<QWidget> panel(HomePanels::currentInvoice(true));
    auto* invoice = qobject_cast<CurrentInvoice*>(panel.get());
    QVERIFY(invoice);
    QVERIFY(invoice->embedded());
    // The tiles open a new line in the line dialog through the same installation.
    HomePanels::factories().openItemQuantity(f.navigator(), InvoiceFixture::line(QStringLiteral("Hleb"), 0, 65), false, false);
    auto* dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    dialog->quantityController()->setText(QStringLiteral("0,750"));
    QTest::keyClick(dialog->quantityInput()->input()->lineEdit(), Qt::Key_Return);
    // A new line is added to the invoice only when the dialog is confirmed: 0.75 x 65 = 48.75.
    QTRY_COMPARE(lineSummary(), QStringList { "Hleb 0.75x65 -0% =48.75" });
    HomePanels::restoreDefaults();
}

// What the line dialog offers depends on preferences, on rights and on the line itself. Here the
// discount is allowed by the preference but not by the cashier's rights, and the price of the line
// is locked.
void TestUiCurrentInvoice::dialogFieldsFollowPreferences()
{
    InvoiceFixture f;
    InvoiceFixture::loginCashier({ "invoiceCreate", "Normal", "Sale" });
    f.prefs().set(pref::disableQuantityDecimals, true);
    f.prefs().set(pref::discountOnItemAllowed, true);
    Item locked = InvoiceFixture::line(QStringLiteral("Hleb"), 1.5, 65);
    locked.priceLocked = true;
    locked.discount = 5;
    putLines({ locked });
    CurrentInvoice* panel = f.openPanel();
    panel->openLine(0);
    auto* dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    // Whole quantities: 1,5 shows as 2 and is saved as 2; no discount block without the right;
    // the locked price cannot be typed.
    QCOMPARE(dialog->quantityController()->text(), QStringLiteral("2"));
    QVERIFY(!dialog->discountInput());
    QVERIFY(!dialog->priceInput()->lineEdit()->isEnabled());
    QVERIFY(dialog->vatGroupInput());
    QTest::keyClick(dialog->quantityInput()->input()->lineEdit(), Qt::Key_Return);
    // The line keeps its discount of 5 % although the dialog has no field for it: 2 x 65 = 130,
    // less 5 % = 123.5.
    QTRY_COMPARE(lineSummary(), QStringList { "Hleb 2x65 -5% =123.5" });

    // In e-invoice mode, or with tax changes off, no tax label field.
    auto* eInvoice = new ItemQuantity(locked, true, true);
    QVERIFY(!eInvoice->vatGroupInput());
    delete eInvoice;
    f.prefs().set(pref::vatChangeOnInvoiceAllowed, false);
    auto* noVat = new ItemQuantity(locked, true, false);
    QVERIFY(!noVat->vatGroupInput());
    // Without the field the label of the line is still handed on, so saving doesn't lose its tax.
    QCOMPARE(noVat->selectedLabels(), QStringList { "Ђ" });
    delete noVat;
}

// Below the phone breakpoint the line dialog is as wide as the window, its fields inside it;
// from the breakpoint up it keeps its own width. It follows the window when that is resized.
void TestUiCurrentInvoice::lineDialogTakesTheWholeNarrowWindow()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    f.prefs().set(pref::discountOnItemAllowed, true);
    f.prefs().set(pref::prefScaleEnabled, true);
    f.window().resize(450, 760);
    QTest::qWait(20);
    ItemQuantity* dialog = ItemQuantity::open(f.navigator(), InvoiceFixture::line(QStringLiteral("Хлеб"), 1, 65), false, false);
    QVERIFY(dialog);
    QTest::qWait(20);
    // The dialog's rectangle is mapped into the navigator and each visible field's into the
    // dialog, as positions are otherwise relative to the parent. Hidden fields are left out
    // because their geometry means nothing.
    const auto fitsInside = [&](int windowWidth) {
        QCOMPARE(dialog->width(), windowWidth);
        QVERIFY(f.navigator()->rect().contains(QRect(dialog->mapTo(f.navigator(), QPoint()), dialog->size())));
        for (const QWidget* field : dialog->findChildren<QWidget*>()) {
            if (field->isVisible())
                QVERIFY2(dialog->rect().contains(QRect(field->mapTo(dialog, QPoint()), field->size())),
                         qPrintable(field->objectName()));
        }
    };
    QCOMPARE(f.navigator()->width(), 450);
    fitsInside(450);
    f.window().resize(600, 760);
    QTRY_COMPARE(dialog->width(), 600);
    fitsInside(600);
    f.window().resize(900, 760);
    QTRY_COMPARE(dialog->width(), 420);
    // The two sides of the breakpoint: up to 634 the dialog is as wide as the window, from 635 on
    // it is 420.
    QCOMPARE(ItemQuantity::widthFor(634), 634.0);
    QCOMPARE(ItemQuantity::widthFor(635), 420.0);
    dialog->closeForm();
}

// In e-invoice mode a line without a tax category can't be saved, even if the change itself, here
// the quantity, is fine. The invoice and the table must keep the former line.
void TestUiCurrentInvoice::refusedEInvoiceEditKeepsTheLine()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65), InvoiceFixture::line(QStringLiteral("Mleko"), 1, 140) });
    // The mode is set directly rather than chosen in the top row, so the lines come to the dialog
    // without a warning and the only toast is the one for the edit.
    InvoiceFixture::ds().isEInvoice = true;
    const QList<Item> before = InvoiceFixture::ds().invoice.items;
    CurrentInvoice* panel = f.openPanel();
    panel->openLine(0);
    auto* dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    dialog->quantityController()->setText(QStringLiteral("3,000"));
    QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.toastMessages(), QStringList { "eInvoice_articleCategory(p=Hleb)" });
    QCOMPARE(InvoiceFixture::ds().invoice.items, before);
    QCOMPARE(panel->table()->model()->lines(), before);
}

// Starts with the label X, which is not among the fixture's rates, and goes by keyboard through
// the list to a valid one, which must end up on the line.
void TestUiCurrentInvoice::vatGroupIsChosenFromTheList()
{
    InvoiceFixture f;
    InvoiceFixture::loginAdmin();
    putLines({ InvoiceFixture::line(QStringLiteral("Hleb"), 1, 65, QStringLiteral("X")) });
    CurrentInvoice* panel = f.openPanel();
    panel->openLine(0);
    auto* dialog = f.topOverlay<ItemQuantity>();
    QVERIFY(dialog);
    // A label the current rates do not know: none chosen, and OK asks for one.
    QCOMPARE(dialog->vatGroupController()->text(), QString());
    QTest::mouseClick(dialog->actionButtons()->okButton(), Qt::LeftButton);
    QCOMPARE(f.toastMessages(), QStringList { "errorTax" });

    // Space on the field opens the list; the keyboard picks the second rate.
    QLineEdit* vat = dialog->vatGroupInput()->lineEdit();
    vat->setFocus();
    QTest::keyClick(vat, Qt::Key_Space);
    // Two overlays: the line dialog and the list above it.
    QTRY_VERIFY(f.navigator()->overlayCount() == 2);
    QWidget* list = f.navigator()->overlays().last();
    QWidget* focus = QApplication::focusWidget();
    // The list, or something inside it, must have taken the focus; otherwise the keys sent next
    // would go to the dialog's field.
    QVERIFY(focus && (focus == list || list->isAncestorOf(focus)));
    QTest::keyClick(focus, Qt::Key_Down);
    // The focus is asked for again, since the Down key may have moved it to another entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(f.navigator()->overlayCount(), 1);
    QCOMPARE(dialog->vatGroupController()->text(), QStringLiteral("Е (10.0%)"));
    QCOMPARE(dialog->selectedLabels(), QStringList { "Е" });
    // Return on the closed list confirms the dialog, as in its text fields; it opens nothing.
    QTRY_COMPARE(QApplication::focusWidget(), vat);
    QTest::keyClick(vat, Qt::Key_Enter, Qt::KeypadModifier);
    // Checked at once, before the dialog has had time to close: one overlay or none is fine, two
    // would mean that Enter opened the list again.
    QVERIFY(f.navigator()->overlayCount() <= 1);
    QTRY_VERIFY(!f.topOverlay<ItemQuantity>());
    QTRY_COMPARE(InvoiceFixture::ds().invoice.items.first().labels, QStringList { "Е" });
}

// Makes the QApplication that widgets need and runs the slots. The moc file is included below
// because the class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(TestUiCurrentInvoice)
#include "test_ui_current_invoice.moc"
