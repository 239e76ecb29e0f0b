// The e-invoice section against the in-process simulator: the e-invoice form (the days checked
// before anything is sent, the API key sent only when changed, a refused key storing nothing), the
// default VAT category and reason, and the company data (where each field comes from, the checks,
// the register search, a refused save).

#include "settings_fixture.h"

#include "layouts/client_pickers.h"
#include "screens/settings/company/company_form.h"
#include "screens/settings/e_invoice/e_invoice_form.h"
#include "screens/settings/e_invoice/e_invoice_tax_list.h"
#include "screens/settings/settings_page.h"
#include "sim_server.h"
#include "support/json_test_output.h"
#include "utils/preference_keys.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/select_field.h"
#include "widgets/settings/settings_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The result of the wait is dropped, so a form that does not report loaded within 15 seconds is
// handed back all the same and the caller's first check fails. The QPointer turns null once the
// sheet has destroyed the form, which lets callers ask about a form after a save that may have
// closed it.
template <class Form> QPointer<Form> showEInvoiceForm(SettingsFixture& f, const QString& title)
{
    auto* form = new Form;
    f.navigator()->showOverlay(new SettingsPage(title, form), { OverlayPlacement::Bottom, false });
    QSignalSpy loaded(form, &Form::loaded);
    loaded.wait(15000);
    return form;
}

// Looks for an overlay that holds the form. A null form counts as not shown, so a form destroyed
// with its sheet gives false without being touched. A widget is not its own ancestor, so this
// works only for a form wrapped in another widget, as showEInvoiceForm does with SettingsPage.
bool eInvoiceFormShown(SettingsFixture& f, QWidget* form)
{
    for (QWidget* overlay : f.navigator()->overlays()) {
        if (form && overlay->isAncestorOf(form))
            return true;
    }
    return false;
}

// Replaces the text by way of the keyboard: everything is selected and one Backspace removes it.
// With an empty text nothing follows, which is how the tests clear a field.
void eInvoiceTypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // QTest types Latin-1 only; other text goes in as a paste would.
    bool latin1 = true;
    // The limit is 0x80, so only ASCII goes in key by key. One character above it, as in " Нова
    // фирма д.о.о. ", sends the whole text through insert().
    for (QChar c : text)
        latin1 = latin1 && c.unicode() < 0x80;
    if (latin1)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

// Presses OK and waits for the save to end.
template <class Form> void pressOk(Form* form)
{
    // The spy has to exist before the click, since a save stopped by a check may end inside
    // click() itself. In that case the spy already holds the signal and waiting for another would
    // time out. The form is not touched after the click, because an accepted save closes its
    // sheet.
    QSignalSpy finished(form, &Form::saveFinished);
    form->buttons()->okButton()->click();
    // A QVERIFY that fails in this helper returns from the helper only; the test goes on and fails
    // at its own checks.
    if (finished.isEmpty())
        QVERIFY(finished.wait(15000));
    // Callers look at overlays, toasts and preferences right after this returns, so the event loop
    // gets a moment more for whatever is still queued when saveFinished arrives.
    QTest::qWait(50);
}

// The eight company entries of the settings map, in the order of CompanyForm's fields. The save
// sends the e-mail before the city, so this list serves to compare values key by key, not to check
// the order of a request.
const char* const kCompanyKeys[] = { "eFakturaCompanyName", "eFakturaCompanyTaxId", "eFakturaCompanyRegistrationId",
    "eFakturaCompanyAddress", "eFakturaCompanyCity", "eFakturaCompanyEMail", "eFakturaCompanyPhone",
    "eFakturaCompanyBankAccount" };

// Writes straight into the simulator's table, without a request, as one row holding the whole
// company as JSON text. Calling it twice with the same tax number gives two companies, which the
// test of an ambiguous register hit needs.
void addRegisterCompany(SettingsFixture& f, const Json& company)
{
    f.sim().server().context().store.exec(QStringLiteral("INSERT INTO companies (data) VALUES (?)"),
        { QString::fromStdString(company.dump()) });
}

// The texts stand at the index of their Field value, so an expected list can be changed with
// expected[CompanyForm::city], and mid(0, 5) covers name, tax number, registration number, address
// and city.
QStringList fieldTexts(CompanyForm* form)
{
    QStringList out;
    for (int i = 0; i < CompanyForm::fieldCount; ++i)
        out << form->edit(CompanyForm::Field(i))->text();
    return out;
}

} // namespace

// QTest runs a slot once for each row that the slot of the same name with "_data" adds. Every test
// that needs a form or the simulator creates its own fixture in its body, so the rows do not build
// on one another.
class TestUiEInvoiceSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionOpensItsForms();
    void daysCheckedBeforeAnythingIsSent_data();
    void daysCheckedBeforeAnythingIsSent();
    void apiKey_data();
    void apiKey();
    void taxDefaults();
    void companyPrecedence_data();
    void companyPrecedence();
    void companyChecks_data();
    void companyChecks();
    void companySaveAndRefusal();
    void companySearchFills();
};

// The company form is reached in two ways here: as a sheet through its row, and as a page through
// its route name. Its Cancel button has to take the pushed page off again.
void TestUiEInvoiceSettings::sectionOpensItsForms()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("eInvoice") });
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsRows* section = SettingsFixture::openTile(screen, QStringLiteral("eInvoices"));
    QVERIFY(section);
    // The inner parentheses keep the commas between the braces from being read as further
    // arguments of the macro.
    QCOMPARE(section->shownKeys(),
        (QStringList { QStringLiteral("edit"), QStringLiteral("company"), QStringLiteral("eInvoiceVatGroups") }));
    QTest::mouseClick(section->row(QStringLiteral("company")), Qt::LeftButton);
    // The sheet may come up after the click has returned, hence the polling. The null check stands
    // first because there may be no content yet.
    QTRY_VERIFY(f.sheetContent() && f.sheetContent()->findChild<CompanyForm*>());
    // Other areas reach the company data by name.
    QVERIFY(SettingsForms::has(QStringLiteral("companyForm")));
    QVERIFY(RouteRegistry::instance().contains(QStringLiteral("companyForm")));
    QVERIFY(f.navigator()->pushNamed(QStringLiteral("companyForm")));
    auto* page = f.navigator()->currentPage();
    QVERIFY(page->findChild<CompanyForm*>());
    // Counted with the page already pushed, so one page less after Cancel means exactly that page
    // has gone.
    const int pages = f.navigator()->pageCount();
    page->findChild<CompanyForm*>()->buttons()->cancelButton()->click();
    QCOMPARE(f.navigator()->pageCount(), pages - 1);
}

void TestUiEInvoiceSettings::daysCheckedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<bool>("valid");
    // Read only in the rows with valid set; the 0 in the refused rows is a filler.
    QTest::addColumn<int>("stored");
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("fraction") << QStringLiteral("1.5") << false << 0;
    QTest::newRow("negative") << QStringLiteral("-3") << false << 0;
    // More than a 32-bit int can hold (2147483647), so it must be refused and not stored as some
    // wrapped number.
    QTest::newRow("too large") << QStringLiteral("99999999999") << false << 0;
    QTest::newRow("whole, blanks around") << QStringLiteral(" 30 ") << true << 30;
    // Zero is a valid number of days and must not be taken for an empty field.
    QTest::newRow("zero") << QStringLiteral("0") << true << 0;
}

// A new key and a new prefix are typed in every row beside the days. If bad days stopped only
// their own value, the key would show up as a request and the prefix as a preference. With "1.5"
// both stay out; with " 30 " there is one request and all preferences are stored.
void TestUiEInvoiceSettings::daysCheckedBeforeAnythingIsSent()
{
    QFETCH(QString, days);
    QFETCH(bool, valid);
    QFETCH(int, stored);
    SettingsFixture f;
    QPointer<EInvoiceForm> form = showEInvoiceForm<EInvoiceForm>(f, QStringLiteral("eInvoices"));
    // Nothing stored: the days show as 0.
    QCOMPARE(form->daysEdit()->text(), QStringLiteral("0"));
    QCOMPARE(form->keyEdit()->text(), QStringLiteral("demo-efaktura-key"));
    eInvoiceTypeInto(form->keyEdit(), QStringLiteral("new-key"));
    eInvoiceTypeInto(form->daysEdit(), days);
    eInvoiceTypeInto(form->prefixEdit(), QStringLiteral("  PRE-  "));
    // Cleared after loading and typing, so settingsPosts() counts only what OK sends.
    f.sim().clearJournal();
    pressOk(form.data());
    QCOMPARE(f.settingsPosts(), valid ? 1 : 0);
    QCOMPARE(f.prefs().contains(pref::eInvoiceNrPrefix), valid);
    // The form pointer may be null by now when the save was taken; the helper treats that as
    // closed.
    QCOMPARE(eInvoiceFormShown(f, form), !valid);
    if (valid) {
        QCOMPARE(f.prefs().get(pref::eInvoiceValDaysNr), std::optional<int>(stored));
        // The prefix was typed as "  PRE-  " and is stored without the outer blanks. The suffix
        // was left alone and reads as empty.
        QCOMPARE(f.prefs().get(pref::eInvoiceNrPrefix), QStringLiteral("PRE-"));
        QCOMPARE(f.prefs().get(pref::eInvoiceNrSuffix), QString());
    } else {
        // The form can be used here because refused days leave it open; in the other branch it may
        // be gone.
        QCOMPARE(form->daysField()->errorText(), QStringLiteral("eInvoiceValDaysError"));
        QVERIFY(!f.prefs().contains(pref::eInvoiceValDaysNr));
    }
}

void TestUiEInvoiceSettings::apiKey_data()
{
    // The "=" marker is needed because an empty string already has a meaning of its own in this
    // table: the cashier cleared the key.
    QTest::addColumn<QString>("typed"); // "=": left as loaded
    QTest::addColumn<bool>("refused");
    // A cleared key differs from an untouched one: it is sent as "", while an untouched one causes
    // no request.
    QTest::addColumn<Json>("sent"); // null: nothing sent
    // Whether the suffix and the days typed beside the key end up in the preferences. They do
    // without any request too, as in "untouched".
    QTest::addColumn<bool>("stored");
    QTest::newRow("untouched") << QStringLiteral("=") << false << Json() << true;
    QTest::newRow("changed, trimmed") << QStringLiteral("  other-key ") << false << Json { { "eFakturaApiKey", "other-key" } } << true;
    QTest::newRow("cleared") << QString() << false << Json { { "eFakturaApiKey", "" } } << true;
    QTest::newRow("refused") << QStringLiteral("bad-key") << true << Json { { "eFakturaApiKey", "bad-key" } } << false;
}

// The suffix and the days change in every row, so the preferences show whether the save went
// through even when no key is sent. For "  other-key " the request carries "other-key", the suffix
// becomes "/26" and the days 20; for the refused key the days stay 15, the suffix stays empty and
// the form stays open.
void TestUiEInvoiceSettings::apiKey()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(Json, sent);
    QFETCH(bool, stored);
    SettingsFixture f;
    f.recordToasts();
    // Set before the form opens, so that the key it loads is known and the later comparison with
    // an unchanged key has a fixed value.
    f.ds().deviceSettings = Json { { "eFakturaApiKey", "demo-efaktura-key" } };
    f.prefs().set(pref::eInvoiceValDaysNr, 15);
    QPointer<EInvoiceForm> form = showEInvoiceForm<EInvoiceForm>(f, QStringLiteral("eInvoices"));
    QCOMPARE(form->daysEdit()->text(), QStringLiteral("15"));
    QCOMPARE(form->keyEdit()->echoMode(), QLineEdit::Password);
    if (typed != QStringLiteral("="))
        eInvoiceTypeInto(form->keyEdit(), typed);
    eInvoiceTypeInto(form->suffixEdit(), QStringLiteral("/26"));
    eInvoiceTypeInto(form->daysEdit(), QStringLiteral("20"));
    if (refused)
        f.sim().failNext(QStringLiteral("settings"), 400, Json { { "message", "invalid key" } }, 1, QStringLiteral("POST"));
    f.sim().clearJournal();
    pressOk(form.data());
    QCOMPARE(f.settingsPosts(), sent.is_null() ? 0 : 1);
    // The whole body is compared, so a second entry sent along with the key would fail the row.
    if (!sent.is_null())
        QCOMPARE(f.lastSettingsPost(), sent);
    QCOMPARE(f.toasts(), refused ? QStringList { QStringLiteral("apiKeyError") } : QStringList());
    QCOMPARE(f.prefs().get(pref::eInvoiceNrSuffix), stored ? QStringLiteral("/26") : QString());
    QCOMPARE(f.prefs().get(pref::eInvoiceValDaysNr), std::optional<int>(stored ? 20 : 15));
    QCOMPARE(eInvoiceFormShown(f, form), refused);
    // The map in memory must follow the answer: it takes the sent key only when the middleware
    // accepted it, and keeps the loaded one after a refusal or when nothing was sent.
    const std::string key = (*f.ds().deviceSettings)["eFakturaApiKey"].get<std::string>();
    QCOMPARE(QString::fromStdString(key),
        refused || sent.is_null() ? QStringLiteral("demo-efaktura-key") : QString::fromStdString(sent["eFakturaApiKey"].get<std::string>()));
}

// One list goes through all the stages below, and each stage starts from the choice the one before
// left in the preferences, so their order matters.
void TestUiEInvoiceSettings::taxDefaults()
{
    SettingsFixture f;
    auto* list = new EInvoiceTaxList;
    f.navigator()->showOverlay(new SettingsPage(QStringLiteral("eInvoiceVatGroups"), list), { OverlayPlacement::Bottom, false });
    QCOMPARE(EInvoiceTaxList::categories().size(), 10);
    // Nothing stored: no row on, no reasons offered.
    for (const QString& code : EInvoiceTaxList::categories()) {
        QVERIFY(!list->switchOf(code)->isChecked());
        QVERIFY(list->reasonField(code)->isHidden());
    }
    QCOMPARE(list->row(QStringLiteral("AE10"))->titleLabel()->text(), QStringLiteral("AE10 - eInvoiceTax_AE10"));

    // "Z" has a reason to choose.
    QSignalSpy read(list, &EInvoiceTaxList::reasonsRead);
    // The category is stored by the click itself, before its reasons arrive. That is why the
    // preference is compared ahead of the wait.
    QTest::mouseClick(list->row(QStringLiteral("Z")), Qt::LeftButton);
    QCOMPARE(f.prefs().get(pref::defaultEInvoiceTax), QStringLiteral("Z"));
    // wait() sees only signals that come after it is called. The same spy can therefore serve each
    // later click, as long as the answer comes through the event loop.
    QVERIFY(read.wait(15000));
    QVERIFY(list->switchOf(QStringLiteral("Z"))->isChecked());
    SelectField* reasons = list->reasonField(QStringLiteral("Z"));
    QVERIFY(!reasons->isHidden());
    QCOMPARE(reasons->items().size(), 1);
    // The button's text tells whether a reason is set: "eInvoiceReasonAd" before the choice,
    // "eInvoiceReasonEdit" after it.
    QCOMPARE(reasons->button()->text(), QStringLiteral("eInvoiceReasonAd"));
    list->chooseReason(reasons->items().first().key);
    QCOMPARE(f.prefs().get(pref::defaultEInvoiceTaxReason), QStringLiteral("PDV-RS-24-1-16"));
    QCOMPARE(reasons->button()->text(), QStringLiteral("eInvoiceReasonEdit"));

    // Another category removes the stored reason; "S" offers none.
    QTest::mouseClick(list->row(QStringLiteral("S")), Qt::LeftButton);
    // Checked before the new reasons are read: the old reason belongs to "Z" and must not stay
    // stored beside "S" even for that short time.
    QVERIFY(!f.prefs().contains(pref::defaultEInvoiceTaxReason));
    // reasonsRead comes for "S" as well, although its reason field stays hidden.
    QVERIFY(read.wait(15000));
    QVERIFY(list->switchOf(QStringLiteral("S"))->isChecked());
    QVERIFY(!list->switchOf(QStringLiteral("Z"))->isChecked());
    QVERIFY(list->reasonField(QStringLiteral("S"))->isHidden());
    QVERIFY(list->reasonField(QStringLiteral("Z"))->isHidden());

    // The row that is on stays on.
    QTest::mouseClick(list->row(QStringLiteral("S")), Qt::LeftButton);
    QCOMPARE(f.prefs().get(pref::defaultEInvoiceTax), QStringLiteral("S"));
    QVERIFY(list->switchOf(QStringLiteral("S"))->isChecked());

    // Two quick switches: the answer for the older one never draws over the newer one.
    f.sim().delay(QStringLiteral("efaktura/vat-exemption-reasons"), 300, 1);
    // The delay holds back the first request, the one for "E", by 300 ms, so the answer for "SS"
    // overtakes it.
    QTest::mouseClick(list->row(QStringLiteral("E")), Qt::LeftButton);
    QTest::mouseClick(list->row(QStringLiteral("SS")), Qt::LeftButton);
    QVERIFY(read.wait(15000));
    // The wait above can end with the first answer. 400 ms outlast the delay of 300 ms, so the
    // late answer for "E" has had its chance to do damage before the list is checked.
    QTest::qWait(400);
    QCOMPARE(list->category(), QStringLiteral("SS"));
    QCOMPARE(list->reasons().size(), 1);
    QCOMPARE(list->reasons().first().key, QStringLiteral("PDV-RS-33"));

    // A list opened later starts from the stored choice and reads its reasons.
    f.prefs().set(pref::defaultEInvoiceTax, QStringLiteral("E"));
    f.prefs().set(pref::defaultEInvoiceTaxReason, QStringLiteral("PDV-RS-25-2-3"));
    // Created only after both preferences are set. No row is clicked in this list, so the switch
    // and the reason it shows can come only from what is stored.
    auto* again = new EInvoiceTaxList;
    f.navigator()->showOverlay(again, { OverlayPlacement::Bottom, false });
    QSignalSpy readAgain(again, &EInvoiceTaxList::reasonsRead);
    QVERIFY(readAgain.wait(15000));
    QVERIFY(again->switchOf(QStringLiteral("E"))->isChecked());
    QCOMPARE(again->reasonField(QStringLiteral("E"))->keyLabel()->text(), QStringLiteral("PDV-RS-25-2-3"));
}

// The rows settle which source wins. A stored value stands; the certificate gives name, tax
// number, address and city; the register gives the registration number, and only when a single
// company matches.
void TestUiEInvoiceSettings::companyPrecedence_data()
{
    QTest::addColumn<Json>("stored"); // the company keys of the settings map
    QTest::addColumn<int>("registerHits"); // companies of the register with the certificate's number
    QTest::addColumn<bool>("certificateFails");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("registerSearches");

    const Json all = Json { { "eFakturaCompanyName", "Stored d.o.o." }, { "eFakturaCompanyTaxId", "100000001" },
        { "eFakturaCompanyRegistrationId", "12345678" }, { "eFakturaCompanyAddress", "Stored 1" },
        { "eFakturaCompanyCity", "Niš" }, { "eFakturaCompanyEMail", "a@b.rs" }, { "eFakturaCompanyPhone", "011" },
        { "eFakturaCompanyBankAccount", "160-1-11" } };
    const QStringList allFields { QStringLiteral("Stored d.o.o."), QStringLiteral("100000001"), QStringLiteral("12345678"),
        QStringLiteral("Stored 1"), QStringLiteral("Niš"), QStringLiteral("a@b.rs"), QStringLiteral("011"), QStringLiteral("160-1-11") };
    QTest::newRow("everything stored") << all << 1 << false << allFields << 0;
    // Name, address and city are left empty here because the test fills them in from the
    // certificate it reads itself. The registration number 20999888 is that of the first register
    // company the test adds.
    QTest::newRow("nothing stored, one register hit")
        << Json::object() << 1 << false
        << QStringList { QString(), QStringLiteral("108123456"), QStringLiteral("20999888"), QString(), QString(), QString(),
               QString(), QString() }
        << 1;
    // Two companies share the tax number, so neither registration number may be picked and the
    // field stays empty.
    QTest::newRow("nothing stored, two register hits")
        << Json::object() << 2 << false
        << QStringList { QString(), QStringLiteral("108123456"), QString(), QString(), QString(), QString(), QString(), QString() } << 1;
    Json nameOnly = Json { { "eFakturaCompanyName", "Моја фирма" }, { "eFakturaCompanyCity", "" } };
    // Without a certificate there is no tax number to search for. One search still goes out, with
    // an empty number, and nothing of the register company may reach the fields.
    QTest::newRow("stored name, certificate unreadable")
        << nameOnly << 1 << true
        << QStringList { QStringLiteral("Моја фирма"), QString(), QString(), QString(), QString(), QString(), QString(), QString() } << 1;
}

// The register, the failing certificate and the settings map are all prepared before the form is
// shown, since the form draws on them while it loads.
void TestUiEInvoiceSettings::companyPrecedence()
{
    QFETCH(Json, stored);
    QFETCH(int, registerHits);
    QFETCH(bool, certificateFails);
    QFETCH(QStringList, fields);
    QFETCH(int, registerSearches);
    SettingsFixture f;
    // The second company differs in its name and registration number. "Register 0", "Reg 1" and
    // "Reg" stand in no expected row, so a form that took more than the registration number from a
    // hit would fail.
    for (int i = 0; i < registerHits; ++i) {
        addRegisterCompany(f, Json { { "name", "Register " + std::to_string(i) }, { "taxId", "108123456" },
                                  { "registrationId", i == 0 ? "20999888" : "20999889" }, { "address", "Reg 1" }, { "city", "Reg" } });
    }
    if (certificateFails)
        f.sim().failNext(QStringLiteral("certificate"), 500, Json { { "message", "no card" } });
    f.ds().deviceSettings = stored;
    QPointer<CompanyForm> form = showEInvoiceForm<CompanyForm>(f, QStringLiteral("company"));
    QVERIFY(form);
    QStringList expected = fields;
    if (!certificateFails && !stored.contains("eFakturaCompanyName")) {
        // Where nothing is stored, the certificate's name, address and city fill in.
        const OrError<Json> certificate = StateSimFixture::await(PosMwUtils::getCertificate());
        // std::get throws if the certificate could not be read, so a broken precondition stops the
        // test here.
        const Json& c = std::get<Json>(certificate);
        expected[CompanyForm::name] = QString::fromStdString(c["name"].get<std::string>());
        expected[CompanyForm::address] = QString::fromStdString(c["address"].get<std::string>());
        expected[CompanyForm::city] = QString::fromStdString(c["city"].get<std::string>());
    }
    QCOMPARE(fieldTexts(form), expected);
    // Only requests to "companies" are counted, so the test's own certificate read above does not
    // matter.
    const auto searches = f.requests(QStringLiteral("companies"), QStringLiteral("POST"));
    QCOMPARE(int(searches.size()), registerSearches);
    if (registerSearches)
        QCOMPARE(StateSimFixture::bodyOf(searches.first())["taxId"], Json(certificateFails ? "" : "108123456"));
}

// The lengths sit on both sides of the limits: 7 and 14 characters are refused, 8 and 13 are
// taken, and an empty number is fine. Where a number is refused the address is a valid one, so
// each check is judged alone.
void TestUiEInvoiceSettings::companyChecks_data()
{
    QTest::addColumn<QString>("registration");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("registrationError");
    QTest::addColumn<QString>("emailError");
    const QString longMbr = QStringLiteral("errorLongMbr");
    const QString badMail = QStringLiteral("errorEmailFormat");
    QTest::newRow("both empty") << QString() << QString() << QString() << QString();
    QTest::newRow("7 characters") << QStringLiteral("1234567") << QStringLiteral("racuni@firma.rs") << longMbr << QString();
    QTest::newRow("8 characters") << QStringLiteral("12345678") << QStringLiteral("a.b@sub.firma.com") << QString() << QString();
    // A quoted name with a blank, and in the next row an IP address in brackets, are valid forms
    // of address that a simple pattern would refuse.
    QTest::newRow("13 characters") << QStringLiteral("1234567890123") << QStringLiteral("\"a b\"@firma.rs") << QString() << QString();
    QTest::newRow("14 characters") << QStringLiteral("12345678901234") << QStringLiteral("x@[192.168.1.1]") << longMbr << QString();
    QTest::newRow("domain without dot") << QString() << QStringLiteral("racuni@firma") << QString() << badMail;
    QTest::newRow("one-letter top label") << QString() << QStringLiteral("a@firma.r") << QString() << badMail;
    QTest::newRow("double dot") << QString() << QStringLiteral("a..b@firma.rs") << QString() << badMail;
    QTest::newRow("no at sign") << QString() << QStringLiteral("firma.rs") << QString() << badMail;
}

// Both checks are static and need neither form nor simulator. They return no value for valid
// input, which value_or turns into the empty text of the table.
void TestUiEInvoiceSettings::companyChecks()
{
    QFETCH(QString, registration);
    QFETCH(QString, email);
    QFETCH(QString, registrationError);
    QFETCH(QString, emailError);
    QCOMPARE(CompanyForm::checkRegistrationId(registration).value_or(QString()), registrationError);
    QCOMPARE(CompanyForm::checkEmail(email).value_or(QString()), emailError);
}

// One form passes through four presses of OK: two stopped by checks, one refused by the
// middleware, one taken. What was typed has to survive each failure, because later steps change
// only some of the fields.
void TestUiEInvoiceSettings::companySaveAndRefusal()
{
    SettingsFixture f;
    f.recordToasts();
    // The map is filled from the simulator first, so "before" is a full set of settings and an
    // unwanted change to any of them would show after the refusal.
    const OrError<Json> read = StateSimFixture::await(PosMwUtils::getSettings());
    f.ds().deviceSettings = std::get<Json>(read);
    const Json before = *f.ds().deviceSettings;
    QSignalSpy notified(&DataService::instance(), &DataService::changed);
    QPointer<CompanyForm> form = showEInvoiceForm<CompanyForm>(f, QStringLiteral("company"));

    // Failed checks and a name of blanks send nothing.
    eInvoiceTypeInto(form->edit(CompanyForm::name), QString());
    eInvoiceTypeInto(form->edit(CompanyForm::registrationId), QStringLiteral("1234567"));
    f.sim().clearJournal();
    pressOk(form.data());
    QCOMPARE(form->field(CompanyForm::name)->errorText(), QStringLiteral("requiredField(p=companyName)"));
    QCOMPARE(form->field(CompanyForm::registrationId)->errorText(), QStringLiteral("errorLongMbr"));
    // Two blanks are not an empty field: they pass the field's own check and are stopped later,
    // with a toast in place of the error text.
    eInvoiceTypeInto(form->edit(CompanyForm::name), QStringLiteral("  "));
    eInvoiceTypeInto(form->edit(CompanyForm::registrationId), QStringLiteral("87654321"));
    pressOk(form.data());
    // A single toast after two presses shows that the field errors of the first one came without a
    // toast.
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("clientRequiredFields") });
    QCOMPARE(f.settingsPosts(), 0);

    // A refusal is reported and changes nothing here.
    eInvoiceTypeInto(form->edit(CompanyForm::name), QStringLiteral(" Нова фирма д.о.о. "));
    eInvoiceTypeInto(form->edit(CompanyForm::phone), QString());
    f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "disk full" } }, 1, QStringLiteral("POST"));
    // Drops the notifications caused by loading, so the count at the end covers only the saves
    // from here on.
    notified.clear();
    pressOk(form.data());
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("companySaveError") });
    QCOMPARE(*f.ds().deviceSettings, before);
    QVERIFY(eInvoiceFormShown(f, form));
    // The alert has to go before the next press. The form still holds the typed values, so the
    // second attempt needs no typing.
    f.overlay<AlertDialog>()->okButton()->click();

    // Taken: the eight keys in their order, trimmed, into the map, listeners told, form closed.
    pressOk(form.data());
    // The journal was last cleared before the first check, so this is the refused request plus the
    // accepted one, and none from the failed checks.
    QCOMPARE(f.settingsPosts(), 2);
    const Json sent = f.lastSettingsPost();
    // Json keeps its keys in the order they were added, which is what makes the order of the
    // request testable.
    QStringList keys;
    for (auto it = sent.begin(); it != sent.end(); ++it)
        keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList { QStringLiteral("eFakturaCompanyName"), QStringLiteral("eFakturaCompanyTaxId"),
                       QStringLiteral("eFakturaCompanyRegistrationId"), QStringLiteral("eFakturaCompanyAddress"),
                       QStringLiteral("eFakturaCompanyEMail"), QStringLiteral("eFakturaCompanyCity"),
                       QStringLiteral("eFakturaCompanyPhone"), QStringLiteral("eFakturaCompanyBankAccount") }));
    QCOMPARE(sent["eFakturaCompanyName"], Json("Нова фирма д.о.о."));
    // An emptied field is sent as "" and not left out; otherwise the old phone number would stay
    // stored.
    QCOMPARE(sent["eFakturaCompanyPhone"], Json(""));
    QCOMPARE(sent["eFakturaCompanyRegistrationId"], Json("87654321"));
    for (const char* key : kCompanyKeys)
        QCOMPARE((*f.ds().deviceSettings)[key], sent[key]);
    QVERIFY(notified.count() >= 1);
    QVERIFY(!eInvoiceFormShown(f, form));
}

// The company search is replaced by a fake that only keeps the callback. The test then calls it
// with a hit of its own and looks at what the form took over.
void TestUiEInvoiceSettings::companySearchFills()
{
    SettingsFixture f;
    QPointer<QWidget> search;
    ClientPickers::CompanyCallback pick;
    // The lambda writes to local variables of this test through references, so it must not stay
    // installed after the test ends. The form gets the widget; the QPointer shows when it is
    // destroyed.
    ClientPickers::factories().companiesSearch = [&](ClientPickers::CompanyCallback onSelected, bool showAddClient) -> QWidget* {
        pick = std::move(onSelected);
        auto* widget = new QWidget;
        widget->setProperty("showAddClient", showAddClient);
        search = widget;
        return widget;
    };
    // The stored address is there to be overwritten: the hit below has none, and the field has to
    // end up empty so that "Stara 1" is not kept for another company. The e-mail must stay.
    f.ds().deviceSettings = Json { { "eFakturaCompanyEMail", "racuni@firma.rs" }, { "eFakturaCompanyAddress", "Stara 1" } };
    QPointer<CompanyForm> form = showEInvoiceForm<CompanyForm>(f, QStringLiteral("company"));
    const QString mail = form->edit(CompanyForm::email)->text();
    QCOMPARE(mail, QStringLiteral("racuni@firma.rs"));
    QTest::mouseClick(form->searchButton(), Qt::LeftButton);
    QTRY_VERIFY(search && pick);
    QVERIFY(search->property("showAddClient").toBool());
    CompanySearch hit;
    hit.name = QStringLiteral("Пекара Зрно");
    hit.taxId = QStringLiteral("109876543");
    hit.registrationId = QStringLiteral("21034567");
    hit.city = QStringLiteral("Нови Сад");
    pick(hit);
    // Picking a company also closes the search, seen here by its widget being destroyed.
    QTRY_VERIFY(!search);
    QCOMPARE(fieldTexts(form).mid(0, 5), (QStringList { QStringLiteral("Пекара Зрно"), QStringLiteral("109876543"),
                                             QStringLiteral("21034567"), QString(), QStringLiteral("Нови Сад") }));
    QCOMPARE(form->edit(CompanyForm::email)->text(), mail);
    // The factories are shared by the whole program, so the default ones are put back before the
    // captured variables go out of scope.
    ClientPickers::restoreDefaults();
}

QTEST_MAIN(TestUiEInvoiceSettings)
#include "test_ui_e_invoice_settings.moc"
