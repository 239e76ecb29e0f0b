// The forms and sections that store local choices: invoice types (never an empty list), payment
// types (the default locked and always allowed), the default VAT label and its model, the order
// destination, the invoice-input section (defaults, discount clearing, the maximum amount, the
// cloud variant), and pictures of the settings in Serbian Cyrillic at three widths.

#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "models/invoice/item.h"
#include "screens/settings/invoice_input_settings.h"
#include "screens/settings/invoice_types_form.h"
#include "screens/settings/order_setup.h"
#include "screens/settings/others_settings.h"
#include "screens/settings/payment_types_form.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/tax_list.h"
#include "screens/settings/tax_rates_model.h"
#include "settings_fixture.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "widgets/home/main_input.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

// Builds four rates in two categories, and the tests address them by flat row: 0 is Ђ 20, 1 is Е
// 10, 2 is Г 0 and 3 is Ђ 5. Label Ђ stands in both categories on purpose, so one stored label can
// match two rows. Reordering the rates breaks the row numbers used in taxListModel and
// taxListHoldsOneLabel.
Status taxStatus()
{
    TaxCategory vat;
    vat.name = QStringLiteral("ПДВ");
    vat.taxRates = { TaxRate { 20, QStringLiteral("Ђ") }, TaxRate { 10, QStringLiteral("Е") } };
    TaxCategory other;
    other.name = QStringLiteral("ПП");
    other.taxRates = { TaxRate { 0, QStringLiteral("Г") }, TaxRate { 5, QStringLiteral("Ђ") } };
    TaxRateGroup group;
    group.taxCategories = { vat, other };
    Status status;
    status.currentTaxRates = group;
    return status;
}

// Reads the ticks through the model's check role, as a view would, and gives one bool per row in
// row order. An empty model gives an empty list.
QList<bool> checks(const TaxRatesModel& model)
{
    QList<bool> out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << (model.index(row).data(Qt::CheckStateRole).toInt() == Qt::Checked);
    return out;
}

// The discount is a percentage, and the total is worked out with it already taken off: line(2, 10,
// 10) totals 18, not 20. That gap lets a test see whether clearing the discount also recalculates
// the total.
Item line(double quantity, double price, double discount)
{
    Item item;
    item.name = QStringLiteral("Kafa");
    item.quantity = quantity;
    item.unitPrice = price;
    item.discount = discount;
    item.totalAmount = quantity * price * (100 - discount) / 100;
    return item;
}

// Sets the cashier first, then opens the screen and its invoiceInput tile. The screen goes back
// through the reference. If the screen doesn't open the result is null, so callers check the rows
// before using them.
SettingsRows* invoiceInputRows(SettingsFixture& f, Settings*& screen)
{
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("generalSettings") });
    screen = f.openSettings();
    return screen ? SettingsFixture::openTile(screen, QStringLiteral("invoiceInput")) : nullptr;
}

} // namespace

// Qt Test runs each private slot as a test and calls a slot named with the suffix _data first, to
// fill the rows for the test it is paired with. The two names must stay in step. Tests that read
// or store settings make their own SettingsFixture, so none relies on what another stored.
class TestUiSettingsForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void invoiceTypesNeverEmpty();
    void invoiceTypesChangedList_data();
    void invoiceTypesChangedList();
    void paymentTypeRowsFollowTheMiddleware_data();
    void paymentTypeRowsFollowTheMiddleware();
    void paymentTypesDefaultIsLockedAndAllowed();
    void paymentTypesFirstTickStoresALocalList();
    void taxListModel();
    void taxListHoldsOneLabel();
    void orderSetup();
    void invoiceInputDefaults();
    void itemDiscountOffClearsTheInvoice();
    void maxInvoiceAmountDialog();
    void maxInvoiceAmountReading_data();
    void maxInvoiceAmountReading();
    void cloudHasNoDrawerSwitch();
    void screenshots();
};

void TestUiSettingsForms::invoiceTypesNeverEmpty()
{
    SettingsFixture f;
    InvoiceTypesForm form;
    const QList<QCheckBox*> boxes = form.boxes();
    // Positions matter below: boxes 0 to 4 change the invoice types and boxes 5 and 6 the
    // transaction types, each group under its own key.
    QCOMPARE(boxes.size(), 7);
    for (QCheckBox* box : boxes)
        QVERIFY(box->isChecked());
    QCOMPARE(boxes.at(0)->text(), QStringLiteral("Normal"));

    // Each click takes one code out of the full list, down to 4 alone. The fifth click would leave
    // nothing, so the list falls back to 0 and the first box, unticked at the start of the loop,
    // is ticked again.
    for (int i = 0; i < 5; ++i)
        boxes.at(i)->click();
    QCOMPARE(f.prefs().getStringList(QStringLiteral("allowedInvoiceTypes")), QStringList { "0" });
    QVERIFY(boxes.at(0)->isChecked());
    for (int i = 1; i < 5; ++i)
        QVERIFY(!boxes.at(i)->isChecked());

    // The same fallback for the second group: unticking both boxes brings back 0, this time under
    // the transaction key.
    boxes.at(5)->click();
    boxes.at(6)->click();
    QCOMPARE(f.prefs().getStringList(QStringLiteral("allowedTransactionTypes")), QStringList { "0" });
    QVERIFY(boxes.at(5)->isChecked());
    QVERIFY(!boxes.at(6)->isChecked());
    // The fallback 0 is a real stored entry, so a later tick adds to it and doesn't replace it.
    boxes.at(3)->click();
    QCOMPARE(f.prefs().getStringList(QStringLiteral("allowedInvoiceTypes")), (QStringList { "0", "3" }));
}

void TestUiSettingsForms::invoiceTypesChangedList_data()
{
    QTest::addColumn<QList<int>>("current");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("expected");
    // The current list is out of order here, so this row shows that the whole result is sorted,
    // not just that 2 is put at the end.
    QTest::newRow("add, sorted") << QList<int> { 4, 0 } << 2 << true << QStringList { "0", "2", "4" };
    QTest::newRow("add twice") << QList<int> { 0, 2 } << 2 << true << QStringList { "0", "2" };
    QTest::newRow("remove") << QList<int> { 0, 2 } << 0 << false << QStringList { "2" };
    // Taking 3 out of a list that holds only 3 gives the fallback 0, a code that wasn't in the
    // list before.
    QTest::newRow("remove the last") << QList<int> { 3 } << 3 << false << QStringList { "0" };
}

void TestUiSettingsForms::invoiceTypesChangedList()
{
    QFETCH(QList<int>, current);
    QFETCH(int, code);
    QFETCH(bool, on);
    QFETCH(QStringList, expected);
    // changedList works on its arguments alone, so no form or fixture is needed. The last
    // argument, 0, is the code that the "remove the last" row expects back.
    QCOMPARE(InvoiceTypesForm::changedList(current, code, on, 0), expected);
}

void TestUiSettingsForms::paymentTypeRowsFollowTheMiddleware_data()
{
    QTest::addColumn<bool>("persist");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("cash and card") << false << true << QStringList { "cash", "card" };
    // The device settings in this row still allow only 1 and 2. The persist preference alone
    // brings up the other five rows.
    QTest::newRow("persisted: all seven")
        << true << true
        << QStringList { "cash", "card", "check", "voucher", "wiretransfer", "mobilemoney", "other" };
    QTest::newRow("no settings map") << false << false << QStringList();
}

void TestUiSettingsForms::paymentTypeRowsFollowTheMiddleware()
{
    QFETCH(bool, persist);
    QFETCH(bool, loaded);
    QFETCH(QStringList, rows);
    SettingsFixture f;
    if (loaded)
        f.ds().deviceSettings = Json { { "allowedPaymentTypes", Json::array({ 1, 2 }) } };
    // Both sources are filled in before the form is built, because the form is read straight after
    // its construction.
    f.prefs().set(pref::persistPaymentTypes, persist);
    PaymentTypesForm form;
    QStringList shown;
    for (const auto& row : form.rows()) {
        // The form is never shown, so isVisible() would be false for every row. isVisibleTo() asks
        // whether the row would appear if the form did.
        if (row.label->isVisibleTo(&form))
            shown << row.label->text();
    }
    QCOMPARE(shown, rows);
    // The default is 1 in every data row, even where no settings map exists and no row is shown.
    QCOMPARE(form.defaultType(), 1);
    // Persisting widens what is shown, not what is allowed: with seven rows on display the allowed
    // list is still 1 and 2.
    QCOMPARE(form.allowed(), loaded ? (QList<int> { 1, 2 }) : QList<int>());
}

void TestUiSettingsForms::paymentTypesDefaultIsLockedAndAllowed()
{
    SettingsFixture f;
    f.ds().deviceSettings = Json { { "allowedPaymentTypes", Json::array({ 0, 1, 2, 3, 4, 5, 6 }) } };
    // The local list is narrower than the device's seven types and wins over it: only Cash, code
    // 1, starts ticked, though the device allows Card too.
    f.prefs().setStringList(QStringLiteral("allowedPaymentTypes"), { QStringLiteral("1") });
    PaymentTypesForm form;
    const auto* cash = form.row(PaymentType::Cash);
    const auto* card = form.row(PaymentType::Card);
    QVERIFY(cash->active->isChecked());
    QVERIFY(!cash->active->isEnabled());
    QVERIFY(cash->isDefault->isChecked());
    QVERIFY(!card->active->isChecked());

    // Card as the default: allowed at once, and Cash's box is free again.
    card->isDefault->click();
    QCOMPARE(f.prefs().getInt(QStringLiteral("defaultPaymentType")), 2);
    QCOMPARE(f.prefs().getStringList(QStringLiteral("allowedPaymentTypes")), (QStringList { "1", "2" }));
    QVERIFY(card->active->isChecked());
    QVERIFY(!card->active->isEnabled());
    QVERIFY(cash->active->isEnabled());
    QVERIFY(!cash->isDefault->isChecked());

    // Unticking the default box changes nothing.
    card->isDefault->click();
    QVERIFY(card->isDefault->isChecked());
    QCOMPARE(f.prefs().getInt(QStringLiteral("defaultPaymentType")), 2);

    // Cash can be unticked only now that Card is the default. The stored list goes from 1 and 2 to
    // 2 alone.
    cash->active->click();
    QCOMPARE(f.prefs().getStringList(QStringLiteral("allowedPaymentTypes")), QStringList { "2" });
    form.denominations()->click();
    // getBool returns an optional, so this comparison tells a stored true from a key that was
    // never written.
    QCOMPARE(f.prefs().getBool(QStringLiteral("denominationsPaymentInput")), std::optional<bool>(true));
}

void TestUiSettingsForms::paymentTypesFirstTickStoresALocalList()
{
    SettingsFixture f;
    f.ds().deviceSettings = Json { { "allowedPaymentTypes", Json::array({ 1, 2, 3 }) } };
    PaymentTypesForm form;
    // Building the form must not write anything. Until the user makes a choice, the allowed types
    // come from the device settings.
    QVERIFY(!f.prefs().contains(QStringLiteral("allowedPaymentTypes")));
    // Check is already ticked through the device list, so this click unticks it. The first local
    // list is a copy of the device's 1, 2, 3 with 3 taken out, not a list started from nothing.
    form.row(PaymentType::Check)->active->click();
    QCOMPARE(f.prefs().getStringList(QStringLiteral("allowedPaymentTypes")), (QStringList { "1", "2" }));
}

void TestUiSettingsForms::taxListModel()
{
    SettingsFixture f;
    TaxRatesModel model;
    // The tester is attached before the first load so that it also watches the model's signals
    // while rows come and go. In this mode a broken model rule fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A missing status is valid input and gives an empty list.
    model.load(std::nullopt);
    QCOMPARE(model.rowCount(), 0);
    model.load(taxStatus());
    QCOMPARE(model.rowCount(), 4);
    // A row reads label, category, then the rate with two decimals. Rows 0 and 3 share a label, so
    // only the category and the rate tell them apart.
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("Ђ - ПДВ - 20.00%"));
    QCOMPARE(model.index(3).data().toString(), QStringLiteral("Ђ - ПП - 5.00%"));
    QVERIFY(model.flags(model.index(0)).testFlag(Qt::ItemIsUserCheckable));
    QCOMPARE(checks(model), (QList<bool> { false, false, false, false }));
}

void TestUiSettingsForms::taxListHoldsOneLabel()
{
    SettingsFixture f;
    // The status has to be in place before TaxList is built, since the test never loads the model
    // itself.
    f.ds().lpfrStatus = taxStatus();
    TaxList list;
    TaxRatesModel* model = list.model();
    // Setting the check state on the model also stores the label, here Е from row 1, with no
    // separate save step.
    QVERIFY(model->setData(model->index(1), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(f.prefs().getString(QStringLiteral("defaultTax")), QStringLiteral("Е"));
    // Two rates with the same label go on together; the first label goes off.
    QVERIFY(model->setData(model->index(0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(checks(*model), (QList<bool> { true, false, false, true }));
    // Row 3 was ticked only through its shared label, yet unticking it clears the stored label,
    // and row 0 goes off with it.
    QVERIFY(model->setData(model->index(3), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(f.prefs().getString(QStringLiteral("defaultTax")), QString());
    QCOMPARE(checks(*model), (QList<bool> { false, false, false, false }));
    // Space on the current row checks it, as a cashier without a mouse does.
    list.show();
    list.view()->setFocus();
    // Space acts on the current row, so row 2, label Г, is made current before the key is sent.
    list.view()->setCurrentIndex(model->index(2));
    QTest::keyClick(list.view()->viewport(), Qt::Key_Space);
    QCOMPARE(f.prefs().getString(QStringLiteral("defaultTax")), QStringLiteral("Г"));
}

void TestUiSettingsForms::orderSetup()
{
    SettingsFixture f;
    OrderSetup form;
    ToggleSwitch* kitchen = form.switchOf(QStringLiteral("kitchen"));
    ToggleSwitch* bar = form.switchOf(QStringLiteral("bar"));
    // Kitchen is lit with nothing stored: the form shows a default without writing it to the
    // preferences.
    QVERIFY(kitchen->isChecked());
    QVERIFY(!bar->isChecked());
    QVERIFY(!f.prefs().contains(QStringLiteral("defaultOrder")));
    kitchen->click(); // the lit row stays on
    QVERIFY(kitchen->isChecked());
    QVERIFY(!f.prefs().contains(QStringLiteral("defaultOrder")));
    // The two switches act as one choice: turning bar on stores it and turns kitchen off.
    bar->click();
    QCOMPARE(f.prefs().getString(QStringLiteral("defaultOrder")), QStringLiteral("bar"));
    QVERIFY(bar->isChecked());
    QVERIFY(!kitchen->isChecked());
}

void TestUiSettingsForms::invoiceInputDefaults()
{
    SettingsFixture f;
    Settings* screen = nullptr;
    SettingsRows* rows = invoiceInputRows(f, screen);
    QVERIFY(rows);
    // The count is for a device that isn't in the cloud; cloudHasNoDrawerSwitch expects one row
    // fewer.
    QCOMPARE(rows->shownKeys().size(), 16);
    QVERIFY(rows->switchOf(QStringLiteral("paymentTypeShortcuts"))->isChecked());
    QVERIFY(rows->switchOf(QStringLiteral("showExternalAppLauncher"))->isChecked());
    QVERIFY(!rows->switchOf(QStringLiteral("lettersOnKeyboard"))->isChecked());
    QCOMPARE(rows->choiceOf(QStringLiteral("selectBillInputType"))->currentData().toString(),
        QStringLiteral("standard"));
    auto* amount = qobject_cast<SettingsTapRow*>(rows->row(QStringLiteral("maxInvoiceAmount")));
    QCOMPARE(amount->subtitleLabel()->text(), QStringLiteral("maxInvoiceAmount: 1.000.000,00"));

    rows->switchOf(QStringLiteral("reverseReceiptItems"))->click();
    // The switch has to reach the running state as well as the stored preference, and the
    // preference holds the word "enabled", not a bool.
    QVERIFY(f.ds().reverseReceiptItems);
    QCOMPARE(f.prefs().getString(QStringLiteral("reverseReceiptItems")), QStringLiteral("enabled"));
    rows->switchOf(QStringLiteral("extendedBarcode27"))->click();
    QVERIFY(f.ds().isExtendedBarcode27());
    rows->switchOf(QStringLiteral("paymentTypeShortcuts"))->click();
    // This switch is on when nothing is stored, so off must be written as "disabled"; merely
    // removing the key would turn it on again.
    QCOMPARE(f.prefs().getString(QStringLiteral("paymentTypeShortcuts")), QStringLiteral("disabled"));
    QVERIFY(!rows->switchOf(QStringLiteral("paymentTypeShortcuts"))->isChecked());
}

void TestUiSettingsForms::itemDiscountOffClearsTheInvoice()
{
    SettingsFixture f;
    Settings* screen = nullptr;
    SettingsRows* rows = invoiceInputRows(f, screen);
    QVERIFY(rows);
    ToggleSwitch* discount = rows->switchOf(QStringLiteral("itemDiscountEnabled"));
    // The switch starts off, so this first click turns it on. The clearing under test happens on
    // the second click, once the invoice has lines.
    discount->click();
    QCOMPARE(f.prefs().getString(QStringLiteral("discountOnItemAllowed")), QStringLiteral("enabled"));
    // The first line totals 18 with its discount, the second 15 without one.
    f.ds().invoice.items = { line(2, 10, 10), line(3, 5, 0) };
    discount->click();
    // Off is stored by removing the key, unlike paymentTypeShortcuts, which stores "disabled".
    QVERIFY(!f.prefs().contains(QStringLiteral("discountOnItemAllowed")));
    QVERIFY(!discount->isChecked());
    QCOMPARE(f.ds().invoice.items.at(0).discount, 0.0);
    // The total is worked out again from 2 times 10 and rises from 18 to 20. The line that had no
    // discount stays at 15.
    QCOMPARE(f.ds().invoice.items.at(0).totalAmount, 20.0);
    QCOMPARE(f.ds().invoice.items.at(1).totalAmount, 15.0);
}

void TestUiSettingsForms::maxInvoiceAmountDialog()
{
    SettingsFixture f;
    Settings* screen = nullptr;
    SettingsRows* rows = invoiceInputRows(f, screen);
    QVERIFY(rows);
    auto* amountRow = qobject_cast<SettingsTapRow*>(rows->row(QStringLiteral("maxInvoiceAmount")));
    // The first opening uses the keyboard and the second, further down, the mouse, so both ways
    // into the dialog are covered.
    QTest::keyClick(amountRow, Qt::Key_Return);
    auto* dialog = f.overlay<YesNoDialog>(QStringLiteral("maxInvoiceAmountDialog"));
    QVERIFY(dialog);
    QVERIFY(!dialog->backButton());
    auto* field = dialog->findChild<MainInput*>(QStringLiteral("maxInvoiceAmountField"));
    QVERIFY(field);
    QCOMPARE(field->lineEdit()->text(), QStringLiteral("1.000.000,00"));
    field->lineEdit()->clear();
    // The field formats while typing and takes the last two digits as decimals: 25050 becomes
    // 250,50. The comma is never typed.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("25050"));
    QCOMPARE(field->lineEdit()->text(), QStringLiteral("250,50"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    QCOMPARE(f.prefs().getDouble(QStringLiteral("maxInvoiceAmount")), std::optional<double>(250.5));
    // The subtitle may change only after the event loop has run, so this comparison retries where
    // the stored value is checked at once.
    QTRY_COMPARE(amountRow->subtitleLabel()->text(), QStringLiteral("maxInvoiceAmount: 250,50"));

    // An empty field keeps the amount.
    QTest::mouseClick(amountRow, Qt::LeftButton);
    // The dialog is looked up again for the second opening; the pointer from the first one is not
    // reused.
    dialog = f.overlay<YesNoDialog>(QStringLiteral("maxInvoiceAmountDialog"));
    QVERIFY(dialog);
    dialog->findChild<MainInput*>()->lineEdit()->clear();
    dialog->confirmButton()->click();
    QCOMPARE(f.prefs().getDouble(QStringLiteral("maxInvoiceAmount")), std::optional<double>(250.5));
}

void TestUiSettingsForms::maxInvoiceAmountReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    QTest::newRow("decimals") << "250,50" << std::optional<double>(250.5);
    // The dot groups thousands and the comma starts the decimals, so this reads as 1250 and not
    // 1.25.
    QTest::newRow("thousands") << "1.250,00" << std::optional<double>(1250);
    // No amount is an empty optional, not zero. That lets the dialog keep the old value when the
    // field is left empty.
    QTest::newRow("empty") << "" << std::optional<double>();
    QTest::newRow("letters") << "abc" << std::optional<double>();
    // Qt's number parsing accepts "inf" as a double, so a successful parse alone isn't enough to
    // accept the text.
    QTest::newRow("not finite") << "inf" << std::optional<double>();
}

void TestUiSettingsForms::maxInvoiceAmountReading()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(InvoiceInputSetting::readAmount(text), expected);
}

void TestUiSettingsForms::cloudHasNoDrawerSwitch()
{
    // The CLOUD entry in this text is what makes the fixture a cloud device. The section then has
    // 15 rows, not 16, and openDrawer is the one checked to be absent.
    SettingsFixture f("SN=SIM-TEST\nCLOUD=true\n");
    Settings* screen = nullptr;
    SettingsRows* rows = invoiceInputRows(f, screen);
    QVERIFY(rows);
    QCOMPARE(rows->shownKeys().size(), 15);
    QVERIFY(!rows->shownKeys().contains(QStringLiteral("openDrawer")));
}

// The pictures aren't compared with anything. The test fails only when a screen doesn't open, a
// file can't be saved or an overlay stays up.
void TestUiSettingsForms::screenshots()
{
    SettingsFixture f;
    Localization localization;
    // The locale is set before any screen is built, and the object lives to the end of the test,
    // across all three widths.
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    f.ds().cashier = SettingsFixture::cashier({}, true);
    f.ds().lpfrStatus = taxStatus();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/settings");
    // mkpath also succeeds when the folder is already there, so a repeated run writes over the
    // earlier pictures.
    QVERIFY(QDir().mkpath(dir));
    for (int width : { 450, 900, 1400 }) {
        // The layout flag is set by hand before the screen opens and must use the same limit as
        // the variable large below: 450 and 900 are narrow, 1400 is large.
        AdaptiveLayoutRoute::instance().setIsLarge(width >= 1400);
        f.window().resize(width, 900);
        Settings* screen = f.openSettings();
        QVERIFY(screen);
        // The wait runs the event loop so that layout and painting can settle before the window is
        // grabbed.
        QTest::qWait(50);
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/settings_%1.png").arg(width)));
        const bool large = width >= 1400;
        QTest::mouseClick(screen->entryRow(QStringLiteral("generalSettings")), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/general_%1.png").arg(width)));
        // In the large layout the tile opens as a sheet, which Escape closes. In the narrow one it
        // opens in place, and a second click on the same row folds it again.
        if (large) {
            QTest::keyClick(f.sheetContent(), Qt::Key_Escape);
            QTRY_VERIFY(!f.sheetContent());
        } else {
            QTest::mouseClick(screen->entryRow(QStringLiteral("generalSettings")), Qt::LeftButton);
        }
        QTest::mouseClick(screen->entryRow(QStringLiteral("invoiceInput")), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/invoice_input_%1.png").arg(width)));
        if (large) {
            QTest::keyClick(f.sheetContent(), Qt::Key_Escape);
            // The sheet must be gone before the next click, or it would still be over the screen
            // in the next picture.
            QTRY_VERIFY(!f.sheetContent());
            QTest::mouseClick(screen->entryRow(QStringLiteral("others")), Qt::LeftButton);
            QTest::qWait(50);
            QVERIFY(f.window().grab().save(dir + QStringLiteral("/others_%1.png").arg(width)));
            QTest::keyClick(f.sheetContent(), Qt::Key_Escape);
            QTRY_VERIFY(!f.sheetContent());
        } else {
            // Only the narrow widths picture the amount dialog, reached through the open tile;
            // only the large width pictures the others section.
            QTest::mouseClick(
                screen->tileRows(QStringLiteral("invoiceInput"))->row(QStringLiteral("maxInvoiceAmount")),
                Qt::LeftButton);
            QTest::qWait(50);
            QVERIFY(f.window().grab().save(dir + QStringLiteral("/max_amount_%1.png").arg(width)));
            QTest::keyClick(f.overlay<YesNoDialog>(QStringLiteral("maxInvoiceAmountDialog")), Qt::Key_Escape);
            QTRY_VERIFY(!f.overlay<YesNoDialog>());
        }
        // The list holds functions, not widgets, so each form is built new for every width, under
        // the layout and locale then in force.
        for (const auto& [name, make] : std::initializer_list<std::pair<QString, std::function<QWidget*()>>> {
                 { QStringLiteral("invoiceTypesTitle"), [] { return new InvoiceTypesForm; } },
                 { QStringLiteral("paymentTypesTitle"), [] { return new PaymentTypesForm; } },
                 { QStringLiteral("vatGroups"), [] { return new TaxList; } },
                 { QStringLiteral("defaultOrderType"), [] { return new OrderSetup; } } }) {
            // The modal is started without waiting for it to end, because the lines below have to
            // run while it is open: they take the picture and then close it.
            startDetached(myModal(screen, new SettingsPage(name, make())), QStringLiteral("screenshot"));
            QTest::qWait(50);
            QVERIFY(f.window().grab().save(dir + QStringLiteral("/%1_%2.png").arg(name).arg(width)));
            QTest::keyClick(f.sheetContent(), Qt::Key_Escape);
            QTRY_VERIFY(!f.sheetContent());
        }
        // Takes this round's settings screen off the navigator, so the next width doesn't open its
        // screen on top of it.
        f.navigator()->pop();
    }
}

// The generated main creates the application object that widgets need before any test runs. The
// moc include after it is required because the Q_OBJECT class is declared in a source file, not in
// a header.
QTEST_MAIN(TestUiSettingsForms)
#include "test_ui_settings_forms.moc"
