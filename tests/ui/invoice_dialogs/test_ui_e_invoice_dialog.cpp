// The e-invoice dialog against the simulator in-process: the form filled from the prepared
// e-invoice, the number between prefix and suffix, the buyer picker, the checks, a send that
// clears the bill and a refused duplicate that keeps everything.

#include "ui/invoice/invoice_fixture.h"

#include "layouts/client_pickers.h"
#include "localization/json_translator.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/invoice/buyer_picker.h"
#include "screens/invoice/e_invoice_dialog.h"
#include "screens/invoice/invoice_sheets.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/text_controller.h"
#include "widgets/attachments/add_attachments.h"
#include "widgets/placeholder_page.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/settings/settings_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using Field = EInvoiceDialog::Field;

// With no uom the line has no unit of its own, and the send test expects such a line to go out as
// H87. The label decides the rate: Ђ is expected at 20 percent, Е at 10.
Item eLine(const QString& name, double quantity, double price, const QString& label = QStringLiteral("Ђ"),
           std::optional<QString> uom = std::nullopt)
{
    Item item = InvoiceFixture::line(name, quantity, price, label);
    item.taxCategory = QStringLiteral("S");
    item.uom = uom;
    return item;
}

// Call this before opening the dialog. The settings, the number preferences, the bill and the
// middleware address it writes are what the dialog and the send work from.
void configure(InvoiceFixture& f, const QString& prefix, const QString& suffix)
{
    DataService& ds = InvoiceFixture::ds();
    // The supplier part of the e-invoice comes from these values: the send test finds the name and
    // the bank account in the request, and formChecksAndLineRefusals erases the name to provoke a
    // refusal.
    ds.deviceSettings = Json { { "eFakturaApiKey", "key" },
                               { "eFakturaCompanyName", "Маркет Липа д.о.о." },
                               { "eFakturaCompanyTaxId", "100200300" },
                               { "eFakturaCompanyRegistrationId", "20123456" },
                               { "eFakturaCompanyCity", "Нови Сад" },
                               { "eFakturaCompanyBankAccount", "160-0000000123456-78" } };
    f.prefs().set(pref::eInvoiceNrPrefix, prefix);
    f.prefs().set(pref::eInvoiceNrSuffix, suffix);
    ds.isEInvoice = true;
    // The two lines differ on purpose. The first has a unit that also ends its name and goes out
    // as "Kafa" in KGM, the second has no unit and a different tax label.
    ds.invoice.items = { eLine(QStringLiteral("Kafa /kg"), 2, 1200, QStringLiteral("Ђ"), QStringLiteral("kg")),
                         eLine(QStringLiteral("Sok"), 3, 150, QStringLiteral("Е")) };
    f.sim();
    ds.mwApiUrl = f.sim().baseUrl();
}

// Gives null when the dialog is not up and loaded within 15 seconds, so callers check the result
// before they touch it. Waiting for isLoaded() keeps the tests from reading a form that is still
// being filled.
EInvoiceDialog* open(InvoiceFixture& f, QWidget* panel)
{
    invoice_sheets::open(panel, QStringLiteral("EInvoiceDialog"), QString());
    EInvoiceDialog* dialog = nullptr;
    // The overlay is looked up again at each poll, and the && keeps isLoaded() from being called
    // while there is no dialog yet.
    const bool loaded = QTest::qWaitFor([&] { return (dialog = f.topOverlay<EInvoiceDialog>()) && dialog->isLoaded(); }, 15000);
    return loaded ? dialog : nullptr;
}

// Together with a number this is enough to pass the form check. The blanks around the name are
// deliberate: the request and the reopened form must show it trimmed.
void fillBuyer(EInvoiceDialog* dialog)
{
    dialog->controller(Field::Name)->setText(QStringLiteral(" Општина Бечеј "));
    dialog->controller(Field::TaxId)->setText(QStringLiteral("100111222"));
    dialog->controller(Field::RegistrationId)->setText(QStringLiteral("08012345"));
    dialog->controller(Field::City)->setText(QStringLiteral("Бечеј"));
}

// Lists the numbers in the order they were posted, refused ones included, so a test can tell a
// refused send from one that never left. A body without a number gives an empty string instead of
// an exception.
QStringList salesSubmissions(InvoiceFixture& f)
{
    QStringList numbers;
    for (const auto& entry : f.requests(QStringLiteral("efaktura/sales-invoice"), QStringLiteral("POST")))
        numbers << QString::fromStdString(StateSimFixture::bodyOf(entry).value("invoiceNumber", std::string()));
    return numbers;
}

} // namespace

class TestUiEInvoiceDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void prefixAndSuffixThenSendOnANarrowScreen();
    void refusedDuplicateKeepsTheValues();
    void formChecksAndLineRefusals();
    void buyerPickerAndCancel();
    void looks();
};

// Qt Test runs this after each test function, also when a check made it return early, so the fake
// client list of buyerPickerAndCancel cannot reach the next test.
void TestUiEInvoiceDialog::cleanup()
{
    ClientPickers::restoreDefaults();
}

void TestUiEInvoiceDialog::prefixAndSuffixThenSendOnANarrowScreen()
{
    InvoiceFixture f;
    configure(f, QStringLiteral("INV-"), QStringLiteral("/26"));
    DataService& ds = InvoiceFixture::ds();
    // The stored number is the complete one. The form must take "INV-" and "/26" off "INV-15/26"
    // and leave "15" to be edited.
    EInvoice draft;
    draft.invoiceNumber = QStringLiteral("INV-15/26");
    draft.customer.name = QStringLiteral("Стари купац");
    draft.invoicePeriodCode = QStringLiteral("35");
    ds.eInvoice = draft;

    // Narrow: the invoice opens in a sheet over the home page, as its button opens it.
    f.window().resize(450, 800);
    f.navigator()->push(new PlaceholderPage(QStringLiteral("Home"), QStringLiteral("home")));
    auto* panel = new CurrentInvoice(false);
    // The panel is expected to be destroyed after the send, so it is watched through a QPointer,
    // which turns null, and not through the raw pointer.
    QPointer<CurrentInvoice> panelAlive(panel);
    startDetached(myModal(f.navigator(), panel), QStringLiteral("invoice sheet"));
    // Runs the event loop for a moment, so that the detached task can put the sheet up before the
    // dialog is opened from it.
    QTest::qWait(20);
    EInvoiceDialog* dialog = open(f, panel);
    QVERIFY(dialog);
    QCOMPARE(dialog->controller(Field::Number)->text(), QStringLiteral("15"));
    QCOMPARE(dialog->prefixLabel()->text(), QStringLiteral("INV-"));
    QCOMPARE(dialog->suffixLabel()->text(), QStringLiteral("/26"));
    QCOMPARE(dialog->controller(Field::Name)->text(), QStringLiteral("Стари купац"));
    // Compares the code behind the entry, not its text, so the check does not depend on the
    // translation.
    QCOMPARE(dialog->taxPointBox()->currentData().toString(), QStringLiteral("35"));
    // The expected text is the translation key with its parameter. The same last number is what
    // refusedDuplicateKeepsTheValues sends again to be refused.
    QCOMPARE(dialog->lastNumberLabel()->text(), QStringLiteral("eInvoiceLast(p=ЕФ-2024-004)"));
    // The delivery date is today (the draft has none), the due date tomorrow.
    QCOMPARE(dialog->controller(Field::DeliveryDate)->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(dialog->controller(Field::DueDate)->text(), QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yyyy")));
    f.screenshot(&f.window(), QStringLiteral("e-invoice-450"));

    // Enter walks the form.
    QLineEdit* number = dialog->field(Field::Number)->lineEdit();
    QTRY_VERIFY(number->hasFocus());
    // Selecting first makes the typed text replace the "15". The blanks around 16 must vanish:
    // prefix, number and suffix are joined to "INV-16/26", as the confirmation shows.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral(" 16 "));
    QTest::keyClick(number, Qt::Key_Return);
    QVERIFY(dialog->field(Field::DeliveryDate)->lineEdit()->hasFocus());
    fillBuyer(dialog);
    // On the last field Enter confirms.
    QLineEdit* contract = dialog->field(Field::ContractNumber)->lineEdit();
    contract->setFocus();
    QTest::keyClick(contract, Qt::Key_Return);
    QTRY_VERIFY(dialog->confirmation());
    QCOMPARE(dialog->confirmation()->text(), QStringLiteral("confirmEInvoice(p=INV-16/26)"));
    // The e-invoice is already stored when the question appears, before anything is sent. That is
    // why a refused send can be picked up again later.
    QVERIFY(ds.eInvoice);
    QCOMPARE(ds.eInvoice->invoiceNumber, QStringLiteral("INV-16/26"));
    QPointer<EInvoiceDialog> alive(dialog);
    dialog->confirmation()->confirmButton()->click();

    // The emptied bill is the sign that the send has succeeded. It arrives through the event loop,
    // hence the retrying check before the plain ones.
    QTRY_VERIFY(ds.invoice.items.isEmpty());
    QVERIFY(!ds.eInvoice);
    QTRY_VERIFY(alive.isNull());
    QVERIFY(!f.topOverlay<YesNoDialog>());
    // Narrow: the invoice page beneath goes too.
    QTRY_VERIFY(panelAlive.isNull());
    // Comparing the whole list also proves that a single request went out.
    QCOMPARE(salesSubmissions(f), QStringList { QStringLiteral("INV-16/26") });
    // What the form and the bill turn into: the buyer's name is trimmed, "/kg" is cut from the
    // article name because the unit travels as its own code, and the tax labels become
    // percentages.
    const Json body = StateSimFixture::bodyOf(f.requests(QStringLiteral("efaktura/sales-invoice"), QStringLiteral("POST")).first());
    QCOMPARE(body["type"], Json("Invoice"));
    QCOMPARE(body["supplier"]["name"], Json("Маркет Липа д.о.о."));
    QCOMPARE(body["payeeFinancialAccount"], Json("160-0000000123456-78"));
    QCOMPARE(body["customer"]["name"], Json("Општина Бечеј"));
    QCOMPARE(body["invoicePeriodCode"], Json("35"));
    QCOMPARE(body["items"].size(), size_t(2));
    QCOMPARE(body["items"][0]["name"], Json("Kafa"));
    QCOMPARE(body["items"][0]["unitCode"], Json("KGM"));
    QCOMPARE(body["items"][0]["taxPercent"], Json(20.0));
    QCOMPARE(body["items"][1]["unitCode"], Json("H87"));
    QCOMPARE(body["items"][1]["taxPercent"], Json(10.0));
    QVERIFY(f.toastMessages().isEmpty());
}

void TestUiEInvoiceDialog::refusedDuplicateKeepsTheValues()
{
    InvoiceFixture f;
    // The prefix is chosen so that "004" completes to ЕФ-2024-004, a number the simulator already
    // has, and "005" to one that is free.
    configure(f, QStringLiteral("ЕФ-2024-"), QString());
    DataService& ds = InvoiceFixture::ds();
    CurrentInvoice* panel = f.openPanel();
    EInvoiceDialog* dialog = open(f, panel);
    QVERIFY(dialog);
    dialog->controller(Field::Number)->setText(QStringLiteral("004"));
    fillBuyer(dialog);
    dialog->controller(Field::Note)->setText(QStringLiteral("Испорука у магацин"));
    dialog->cirBox()->setChecked(true);
    dialog->actionButtons()->okButton()->click();
    QTRY_VERIFY(dialog->confirmation());
    dialog->confirmation()->confirmButton()->click();

    // The toast joins the general message with the details of the answer, so the cashier sees
    // which number was refused.
    QTRY_COMPARE(f.toastMessages(),
                 QStringList { QStringLiteral("The e-invoice was refused\n\nerrorDetails: Duplicate invoice number ЕФ-2024-004") });
    QTRY_VERIFY(!f.topOverlay<YesNoDialog>());
    // Comparing pointers shows that it is the same dialog with its typed values, not a new one
    // built from the stored e-invoice.
    QCOMPARE(f.topOverlay<EInvoiceDialog>(), dialog);
    QCOMPARE(dialog->controller(Field::Number)->text(), QStringLiteral("004"));
    QCOMPARE(dialog->controller(Field::Note)->text(), QStringLiteral("Испорука у магацин"));
    QVERIFY(dialog->cirBox()->isChecked());
    QCOMPARE(ds.invoice.items.size(), qsizetype(2));
    QVERIFY(ds.eInvoice);

    // Closed and opened again, the form shows the refused e-invoice.
    QTest::keyClick(dialog->field(Field::Number)->lineEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!f.topOverlay<EInvoiceDialog>());
    // The earlier pointer must not be used after the close; open() returns the new dialog.
    dialog = open(f, panel);
    QVERIFY(dialog);
    QCOMPARE(dialog->controller(Field::Number)->text(), QStringLiteral("004"));
    // The name comes back without the blanks fillBuyer typed, since the form is now filled from
    // the stored e-invoice.
    QCOMPARE(dialog->controller(Field::Name)->text(), QStringLiteral("Општина Бечеј"));
    QCOMPARE(dialog->controller(Field::Note)->text(), QStringLiteral("Испорука у магацин"));
    QVERIFY(dialog->cirBox()->isChecked());

    // Corrected, it goes.
    dialog->controller(Field::Number)->setText(QStringLiteral("005"));
    dialog->actionButtons()->okButton()->click();
    QTRY_VERIFY(dialog->confirmation());
    dialog->confirmation()->confirmButton()->click();
    QTRY_VERIFY(ds.invoice.items.isEmpty());
    // Both attempts reached the simulator, so the first was turned down by the answer and not by a
    // check in the form.
    QCOMPARE(salesSubmissions(f), (QStringList { QStringLiteral("ЕФ-2024-004"), QStringLiteral("ЕФ-2024-005") }));
    // Wide: the invoice panel stays, with the fresh bill.
    QTRY_VERIFY(!f.topOverlay<EInvoiceDialog>());
    QCOMPARE(f.navigator()->currentPage(), panel);
}

void TestUiEInvoiceDialog::formChecksAndLineRefusals()
{
    InvoiceFixture f;
    configure(f, QString(), QString());
    DataService& ds = InvoiceFixture::ds();
    CurrentInvoice* panel = f.openPanel();
    EInvoiceDialog* dialog = open(f, panel);
    QVERIFY(dialog);

    // Required fields and the e-mail pattern; an empty e-mail passes.
    dialog->actionButtons()->okButton()->click();
    QCOMPARE(dialog->field(Field::Number)->errorText(), QStringLiteral("errorInformationRequired"));
    QCOMPARE(dialog->field(Field::Name)->errorText(), QStringLiteral("errorInformationRequired"));
    QCOMPARE(dialog->field(Field::Street)->errorText(), QString());
    QCOMPARE(dialog->field(Field::Email)->errorText(), QString());
    QVERIFY(dialog->field(Field::Number)->lineEdit()->hasFocus());
    dialog->controller(Field::Number)->setText(QStringLiteral("77"));
    fillBuyer(dialog);
    // The address has no dot after the @, which is what the pattern rejects; the corrected one
    // below differs only in its ending.
    dialog->controller(Field::Email)->setText(QStringLiteral("racuni@becej"));
    dialog->actionButtons()->okButton()->click();
    QCOMPARE(dialog->field(Field::Email)->errorText(), QStringLiteral("errorEmailFormat"));
    QVERIFY(!dialog->confirmation());
    dialog->controller(Field::Email)->setText(QStringLiteral("racuni@becej.example"));

    // A line whose tax label has no current rate is refused, not sent at 20 %.
    ds.invoice.items.append(eLine(QStringLiteral("Стара стопа"), 1, 100, QStringLiteral("Ж")));
    dialog->actionButtons()->okButton()->click();
    QCOMPARE(f.toastMessages(), (QStringList { QStringLiteral("eInvoice_articlesTaxRateErr(p=Стара стопа)"),
                                               QStringLiteral("eInvoice_noItems") }));
    QVERIFY(!dialog->confirmation());
    QVERIFY(ds.eInvoice);
    QVERIFY(ds.eInvoice->items.isEmpty());

    // A unit the list does not know.
    ds.invoice.items.last() = eLine(QStringLiteral("Кабл /m2"), 1, 100, QStringLiteral("Ђ"), QStringLiteral("m2"));
    dialog->actionButtons()->okButton()->click();
    // The toasts pile up over the test, so mid(2) skips the two of the step before.
    QCOMPARE(f.toastMessages().mid(2), (QStringList { QStringLiteral("eInvoice_articlesUnitConfigErr(p=Кабл /m2)"),
                                                      QStringLiteral("eInvoice_noItems") }));

    // No supplier in the settings: nothing stored or sent.
    ds.invoice.items.removeLast();
    ds.eInvoice.reset();
    ds.deviceSettings->erase("eFakturaCompanyName");
    dialog->actionButtons()->okButton()->click();
    QCOMPARE(f.toastMessages().last(), QStringLiteral("eInvoice_supplierUndefined"));
    QVERIFY(!ds.eInvoice);
    QVERIFY(!dialog->confirmation());

    // An unreadable date.
    ds.deviceSettings.value()["eFakturaCompanyName"] = "Маркет Липа д.о.о.";
    // The text has the right shape but names no day of the calendar, so the refusal comes from
    // reading the date and not from the pattern.
    dialog->controller(Field::DueDate)->setText(QStringLiteral("31.02.2026"));
    dialog->actionButtons()->okButton()->click();
    QCOMPARE(f.toastMessages().last(), QStringLiteral("error"));
    QVERIFY(!ds.eInvoice);
    // Covers every attempt above: none of the refusals got as far as a request.
    QVERIFY(f.requests(QStringLiteral("efaktura/sales-invoice"), QStringLiteral("POST")).isEmpty());
}

void TestUiEInvoiceDialog::buyerPickerAndCancel()
{
    InvoiceFixture f;
    configure(f, QString(), QString());
    Client client;
    client.clientName = QStringLiteral("Грађевинар д.о.о.");
    // The tax id is expected in the form without the part up to the colon: "10:101234561" becomes
    // "101234561".
    client.clientNumber = QStringLiteral("10:101234561");
    client.identificationNumber = QStringLiteral("08765432");
    client.city = QStringLiteral("Нови Сад");
    client.email = QStringLiteral("nabavka@gradjevinar.example");
    client.cir = false;
    // Replaces the real client list with one button that hands over the client when clicked. The
    // client is captured by value, because the button's handler runs long after this lambda has
    // returned.
    ClientPickers::factories().clientsList = [client](ClientPickers::ClientCallback onSelect, ClientPickers::ClientCallback) {
        auto* pick = new QPushButton(client.clientName);
        pick->setObjectName(QStringLiteral("fakeClient"));
        QObject::connect(pick, &QPushButton::clicked, pick, [onSelect, client] { onSelect(client); });
        return pick;
    };
    CurrentInvoice* panel = f.openPanel();
    EInvoiceDialog* dialog = open(f, panel);
    QVERIFY(dialog);
    // Both are set beforehand to show that a pick overwrites the whole buyer: the client has no
    // phone, so the old one is cleared, and its cir of false removes the tick.
    dialog->cirBox()->setChecked(true);
    dialog->controller(Field::Phone)->setText(QStringLiteral("021 000"));
    dialog->buyerButton()->click();
    QPushButton* pick = nullptr;
    // Evaluated anew at each try, and null until the picker is up, so findChild() is not called
    // without an overlay.
    QTRY_VERIFY((pick = f.topOverlay<BuyerPicker>() ? f.topOverlay<BuyerPicker>()->findChild<QPushButton*>(QStringLiteral("fakeClient")) : nullptr));
    pick->click();
    QTRY_VERIFY(!f.topOverlay<BuyerPicker>());
    QCOMPARE(dialog->controller(Field::Name)->text(), QStringLiteral("Грађевинар д.о.о."));
    QCOMPARE(dialog->controller(Field::TaxId)->text(), QStringLiteral("101234561"));
    QCOMPARE(dialog->controller(Field::RegistrationId)->text(), QStringLiteral("08765432"));
    QCOMPARE(dialog->controller(Field::Email)->text(), QStringLiteral("nabavka@gradjevinar.example"));
    QCOMPARE(dialog->controller(Field::Phone)->text(), QString());
    QVERIFY(!dialog->cirBox()->isChecked());

    // A company with a budget id ticks the CIR box. It brings no e-mail or city, and those of the
    // client picked before must not remain beside the new name.
    CompanySearch company;
    company.name = QStringLiteral("Општина Бечеј");
    company.taxId = QStringLiteral("100111222");
    company.budgetId = QStringLiteral("10520");
    dialog->selectCompany(company);
    QVERIFY(dialog->cirBox()->isChecked());
    QCOMPARE(dialog->controller(Field::Email)->text(), QString());
    QCOMPARE(dialog->controller(Field::City)->text(), QString());

    // Cancel empties every text field, dates and number included; CIR and tax point stay.
    dialog->taxPointBox()->setCurrentIndex(2);
    dialog->actionButtons()->cancelButton()->setFocus();
    QTest::keyClick(dialog->actionButtons()->cancelButton(), Qt::Key_Return);
    // Goes through the enumeration up to FieldCount, so a field added before that end marker is
    // checked as well.
    for (int i = 0; i < Field::FieldCount; ++i)
        QCOMPARE(dialog->controller(Field(i))->text(), QString());
    QVERIFY(dialog->cirBox()->isChecked());
    // Index 2, chosen above, carries the code 432.
    QCOMPARE(dialog->taxPointBox()->currentData().toString(), QStringLiteral("432"));
}

void TestUiEInvoiceDialog::looks()
{
    // Serbian Cyrillic, the longest texts, at three widths, for a look at the pictures.
    InvoiceFixture f;
    configure(f, QStringLiteral("ФАК-"), QStringLiteral("/2026"));
    std::optional<AppLocale> cyrillic;
    for (const auto& [key, locale] : kSupportedLocales())
        if (key == QLatin1String("sr-Cyrl-RS"))
            cyrillic = locale;
    QVERIFY(cyrillic);
    // Installed before the panel and the dialogs are created, so that their texts are built in
    // Cyrillic. The check above guards the dereference.
    Translator::install(JsonTranslator::load(Localization::defaultDirectory(), *cyrillic));
    CurrentInvoice* panel = f.openPanel();
    // The same panel serves all widths. Each round closes its dialog before the next one opens, or
    // the lookup for the top overlay could return the old one.
    for (int width : { 450, 900, 1400 }) {
        f.window().resize(width, 900);
        EInvoiceDialog* dialog = open(f, panel);
        QVERIFY(dialog);
        QTest::qWait(30);
        // A box narrower than its size hint would cut off its label.
        QVERIFY(dialog->cirBox()->width() >= dialog->cirBox()->sizeHint().width());
        QVERIFY(dialog->field(Field::Number)->lineEdit()->width() > 100);
        f.screenshot(&f.window(), QStringLiteral("e-invoice-%1").arg(width));
        QTest::keyClick(dialog->field(Field::Number)->lineEdit(), Qt::Key_Escape);
        QTRY_VERIFY(!f.topOverlay<EInvoiceDialog>());
    }
}

// Supplies main() for this class. The moc file is included below because a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(TestUiEInvoiceDialog)
#include "test_ui_e_invoice_dialog.moc"
