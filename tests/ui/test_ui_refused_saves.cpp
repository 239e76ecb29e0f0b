// A save that a form refuses (a check fails, a value is already taken, the middleware says no)
// keeps the keyboard where the cashier was: on the field to correct, else on the button pressed,
// never on one that deletes or closes. Each form that saves, reached as a cashier reaches it in
// Serbian Cyrillic, saved by Return on its button; a second Return keeps the form open and deletes
// nothing.
#include "keyboard/keyboard.h"
#include "screens/catalogue/clients/client_form.h"
#include "screens/settings/cashier_form.h"
#include "screens/settings/company/company_form.h"
#include "screens/settings/e_invoice/e_invoice_form.h"
#include "screens/settings/fiscal/lpfr_url.h"
#include "screens/settings/fiscal/vpfr_form.h"
#include "screens/settings/ips_qr_settings.h"
#include "screens/settings/printing/print_setup.h"
#include "support/focus_walk_road.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/toast_presenter.h"
#include "widgets/alert_dialog.h"
#include "widgets/articles/category_form.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/settings/settings_field.h"
#include "widgets/toast_bar.h"
#include "widgets/toast_bar.h"

#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

using focus_walk::WalkRoad;

// A form made ready to refuse its save.
struct Arranged {
    // A QPointer turns null when its widget is destroyed, so a form that closes itself is noticed
    // at the end of the test instead of leaving a dangling pointer.
    QPointer<QWidget> form;
    // The button the test focuses and presses. Its enabled state later tells that the form's work
    // is over.
    QPointer<QAbstractButton> save;
    // Where the keyboard must rest once the refusal has shown.
    QPointer<QWidget> landing;
    // The refusal is an alert, which the cashier closes by Return first.
    bool alert = false;
};

// One table entry: the road to a form and the way to make its save fail. The test runs `before`,
// opens `path`, then calls `arrange`, and presses the save button itself only after that.
struct Refusal {
    // Runs before the form opens (preferences it reads as it opens).
    std::function<void(WalkRoad&)> before;
    // The road to the form, as focus_walk::open takes it.
    QString path;
    // Called once the form is open. It arms failures in the simulator where the entry needs them,
    // fills in the fields and reports which widgets to watch. It must not save.
    std::function<Arranged(WalkRoad&)> arrange;
};

// Types as a cashier would, through key events, so whatever the field does with keys applies.
// Selecting everything first makes the text replace the old value: "12" typed into a field that
// holds "34" leaves "12", not "3412".
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The body of the JSON refusals below. The form decides from the status and this body where to
// leave the keyboard.
const mwsim::Json kRefused { { "message", "refused" } };
// Enough failures that the second Return is refused again.
constexpr int kFailures = 5;

// One entry per form that saves; some forms twice, where a check and the middleware refuse apart.
const QMap<QString, Refusal>& refusals()
{
    // Built on the first call and kept for the run. The keys must match the names listed in the
    // _data function letter for letter: an unknown name yields an empty Refusal, whose `arrange`
    // cannot be called.
    static const QMap<QString, Refusal> table {
        { "cashier, PIN taken",
            { {}, QStringLiteral("settingsCashiers>cashierAdd"),
                [](WalkRoad& road) {
                    auto* form = road.waitForShown<CashiersForm>();
                    typeInto(form->nameEdit(), QStringLiteral("Nova"));
                    // No failure is armed in this entry, so the refusal has to come from the PIN
                    // itself. The confirmation repeats it, which rules out a mismatch as the
                    // cause.
                    typeInto(form->pinEdit(), QStringLiteral("2222"));
                    typeInto(form->confirmEdit(), QStringLiteral("2222"));
                    return Arranged { form, form->confirmButton(), form->pinEdit() };
                } } },
        { "cashier, own PIN, server error",
            { {}, QStringLiteral("settingsCashiers>settingsRow_changePin"),
                [](WalkRoad& road) {
                    // The failure is bound to one path and to POST, so the form's reads are not
                    // the target. No field is at fault here, hence the landing is the button.
                    road.sim.failNext(QStringLiteral("users/1"), 500, kRefused, kFailures, QStringLiteral("POST"));
                    auto* form = road.waitForShown<CashiersForm>();
                    typeInto(form->pinEdit(), QStringLiteral("5678"));
                    typeInto(form->confirmEdit(), QStringLiteral("5678"));
                    return Arranged { form, form->confirmButton(), form->confirmButton() };
                } } },
        { "article, number taken",
            { {}, QStringLiteral("articleForm"),
                [](WalkRoad& road) {
                    auto* form = road.waitForShown<ArticleForm>();
                    typeInto(form->lineEdit(ArticleForm::Field::name), QStringLiteral("Proba"));
                    typeInto(form->lineEdit(ArticleForm::Field::price), QStringLiteral("10,00"));
                    // The number is what gets this article refused: the entry below fills in the
                    // same name, price and tax label with another number, and needs an armed
                    // failure to be turned down.
                    typeInto(form->lineEdit(ArticleForm::Field::articleId), QStringLiteral("1"));
                    form->chooseTaxLabel(QStringLiteral("Ђ"));
                    // The trailing true says that an alert reports this refusal. Entries that
                    // leave it out keep the default, false, and the test then looks for no alert
                    // to close.
                    return Arranged { form, form->okButton(), form->lineEdit(ArticleForm::Field::articleId), true };
                } } },
        { "article, server error",
            { {}, QStringLiteral("articleForm"),
                [](WalkRoad& road) {
                    // Armed before the form is filled in and well before the save, so the first
                    // POST to this path already fails.
                    road.sim.failNext(QStringLiteral("articles"), 500, kRefused, kFailures, QStringLiteral("POST"));
                    auto* form = road.waitForShown<ArticleForm>();
                    typeInto(form->lineEdit(ArticleForm::Field::name), QStringLiteral("Proba"));
                    typeInto(form->lineEdit(ArticleForm::Field::price), QStringLiteral("10,00"));
                    typeInto(form->lineEdit(ArticleForm::Field::articleId), QStringLiteral("9001"));
                    form->chooseTaxLabel(QStringLiteral("Ђ"));
                    // With the number not in dispute there is nothing to correct, so once the
                    // alert is closed the keyboard goes back to the button.
                    return Arranged { form, form->okButton(), form->okButton(), true };
                } } },
        { "category, server error",
            { {}, QStringLiteral("settingsArticles>settingsRow_categories>categoriesAdd"),
                [](WalkRoad& road) {
                    // Categories have their own path below the articles one, so the failure names
                    // it in full.
                    road.sim.failNext(
                        QStringLiteral("articles/categories"), 500, kRefused, kFailures, QStringLiteral("POST"));
                    auto* form = road.waitForShown<CategoryForm>();
                    typeInto(form->nameField()->lineEdit(), QStringLiteral("Proba"));
                    return Arranged { form, form->okButton(), form->okButton(), true };
                } } },
        { "client, e-mail check",
            { {}, QStringLiteral("clientsForm"),
                [](WalkRoad& road) {
                    auto* form = road.waitForShown<ClientForm>();
                    typeInto(form->lineEdit(ClientForm::Field::name), QStringLiteral("Proba"));
                    // Text without an @ cannot pass as an e-mail address. Nothing is armed in the
                    // simulator, as the form's own check has to stop this save.
                    typeInto(form->lineEdit(ClientForm::Field::email), QStringLiteral("nije-adresa"));
                    return Arranged { form, form->okButton(), form->lineEdit(ClientForm::Field::email) };
                } } },
        { "client, server error",
            { {}, QStringLiteral("clientsForm"),
                [](WalkRoad& road) {
                    road.sim.failNext(QStringLiteral("clients"), 500, kRefused, kFailures, QStringLiteral("POST"));
                    auto* form = road.waitForShown<ClientForm>();
                    typeInto(form->lineEdit(ClientForm::Field::name), QStringLiteral("Proba"));
                    // The same kind of failure as for an article, but without an alert, so the
                    // test goes straight on to the landing.
                    return Arranged { form, form->okButton(), form->okButton() };
                } } },
        { "printer, unreadable answer",
            { [](WalkRoad&) { DataService::instance().prefs->set(pref::prefPrintEnabled, true); },
                QStringLiteral("settings>settingsEntry_print>settingsRow_printSetup"),
                [](WalkRoad& road) {
                    // The answer is plain text instead of JSON, so the form has no message to read
                    // from it and must still recover. Nothing is typed: the settings are saved as
                    // the form shows them.
                    road.sim.failNextWithText(
                        QStringLiteral("settings"), 502, QStringLiteral("Bad gateway"), kFailures, QStringLiteral("POST"));
                    auto* form = road.waitForShown<PrintSetup>();
                    return Arranged { form, form->okButton(), form->okButton() };
                } } },
        { "company data, e-mail check",
            { {}, QStringLiteral("settings>settingsEntry_eInvoices>settingsRow_company"),
                [](WalkRoad& road) {
                    auto* form = road.waitForShown<CompanyForm>();
                    typeInto(form->edit(CompanyForm::name), QStringLiteral("Prodavnica"));
                    typeInto(form->edit(CompanyForm::taxId), QStringLiteral("100000001"));
                    // Name and tax number are filled in first, so that the e-mail is the entry
                    // left to refuse.
                    typeInto(form->edit(CompanyForm::email), QStringLiteral("nije-adresa"));
                    return Arranged { form, form->buttons()->okButton(), form->edit(CompanyForm::email) };
                } } },
        { "IPS QR payee, payment code",
            { [](WalkRoad&) { DataService::instance().prefs->set(pref::ipsQrEnabled, true); },
                QStringLiteral("settings>settingsEntry_print>settingsRow_ipsQRSettings"),
                [](WalkRoad& road) {
                    auto* form = road.waitForShown<IpsQRSettings>();
                    typeInto(form->accountInput()->lineEdit(), QStringLiteral("160000000000000100"));
                    typeInto(form->nameInput()->lineEdit(), QStringLiteral("Prodavnica"));
                    // Account and name are given, which leaves the payment code as the field to
                    // correct and so as the landing.
                    typeInto(form->codeInput()->lineEdit(), QStringLiteral("12"));
                    return Arranged { form, form->actionButtons()->okButton(), form->codeInput()->lineEdit() };
                } } },
        { "LPFR address refused",
            { {}, QStringLiteral("settings>settingsEntry_pfrSettings>settingsRow_lpfr"),
                [](WalkRoad& road) {
                    // A 400 from the middleware, yet the landing is a field: the address is the
                    // one thing typed here, so it is the thing to correct.
                    road.sim.failNext(QStringLiteral("settings"), 400, kRefused, kFailures, QStringLiteral("POST"));
                    auto* form = road.waitForShown<LpfrUrl>();
                    typeInto(form->urlEdit(), QStringLiteral("http://127.0.0.1:9/"));
                    return Arranged { form, form->buttons()->okButton(), form->urlEdit() };
                } } },
        { "VPFR refused",
            { {}, QStringLiteral("settings>settingsEntry_pfrSettings>settingsRow_vpfr"),
                [](WalkRoad& road) {
                    // The same 400 as for the LPFR address, but this form reports it by an alert
                    // and returns to its button. The landing therefore depends on the form, not on
                    // the status alone.
                    road.sim.failNext(QStringLiteral("settings"), 400, kRefused, kFailures, QStringLiteral("POST"));
                    auto* form = road.waitForShown<VpfrForm>();
                    return Arranged { form, form->buttons()->okButton(), form->buttons()->okButton(), true };
                } } },
        { "e-invoice key refused",
            { {}, QStringLiteral("settings>settingsEntry_eInvoices>settingsRow_edit"),
                [](WalkRoad& road) {
                    road.sim.failNext(QStringLiteral("settings"), 400, kRefused, kFailures, QStringLiteral("POST"));
                    auto* form = road.waitForShown<EInvoiceForm>();
                    // The key is the only value typed, so the refusal sends the keyboard back to
                    // it.
                    typeInto(form->keyEdit(), QStringLiteral("pogresan-kljuc"));
                    return Arranged { form, form->buttons()->okButton(), form->keyEdit() };
                } } },
    };
    return table;
}

// Finds the first open overlay of type T, or null if there is none. The pointer is borrowed and
// the overlay may vanish when it closes, so callers ask again instead of keeping it.
template <class T> T* overlayOf(WalkRoad& road)
{
    for (QWidget* overlay : road.window->navigator()->overlays()) {
        if (auto* typed = qobject_cast<T*>(overlay))
            return typed;
    }
    return nullptr;
}

// A check's message under a field of `form`.
bool fieldMessageShown(const QWidget* form)
{
    // The search goes through all descendants by object name. A label counts only if it is visible
    // and has text, since an empty one tells the cashier nothing.
    for (const QLabel* label : form->findChildren<QLabel*>(QStringLiteral("settingsFieldError"))) {
        if (label->isVisible() && !label->text().isEmpty())
            return true;
    }
    return false;
}

// Counts over the whole journal, which may hold requests from earlier rows as the simulator is
// shared. Only the difference between two calls means something: 3 before and 3 after is a pass.
int deletesSent(const SimHarness& sim)
{
    int count = 0;
    for (const mwsim::JournalEntry& entry : sim.journal())
        count += entry.method == QLatin1String("DELETE") ? 1 : 0;
    return count;
}

} // namespace

class TestUiRefusedSaves : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void keyboardStaysAfterARefusal_data();
    void keyboardStaysAfterARefusal();

private:
    // One simulator serves all rows, while each row builds its own WalkRoad on it.
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiRefusedSaves::initTestCase()
{
    // Must come first: the rows dereference this pointer. If the simulator does not start, the
    // failure carries its own error text.
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
}

void TestUiRefusedSaves::keyboardStaysAfterARefusal_data()
{
    QTest::addColumn<QString>("form");
    // The window width handed to WalkRoad, which decides the layout the form opens in.
    QTest::addColumn<int>("width");
    // Every layout: a sheet on the narrow and medium ones, a page of the pane on the wide one.
    const QList<QPair<const char*, int>> rows {
        { "cashier, PIN taken", 1280 },
        { "cashier, own PIN, server error", 450 },
        { "cashier, own PIN, server error", 900 },
        { "article, number taken", 450 },
        { "article, server error", 1280 },
        { "category, server error", 1280 },
        { "client, e-mail check", 1280 },
        { "client, server error", 1400 },
        { "printer, unreadable answer", 450 },
        { "company data, e-mail check", 1280 },
        { "IPS QR payee, payment code", 450 },
        { "LPFR address refused", 1280 },
        { "VPFR refused", 450 },
        { "e-invoice key refused", 1280 },
    };
    // The width is part of the row's name because one form may appear twice: the cashier's own PIN
    // runs as "cashier, own PIN, server error, 450" and again with 900.
    for (const auto& [form, width] : rows)
        QTest::addRow("%s, %d", form, width) << QString::fromUtf8(form) << width;
}

void TestUiRefusedSaves::keyboardStaysAfterARefusal()
{
    QFETCH(QString, form);
    QFETCH(int, width);
    const Refusal refusal = refusals().value(form);
    WalkRoad road(*m_sim, width);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    if (refusal.before)
        refusal.before(road);
    QVERIFY2(focus_walk::open(road, refusal.path), qPrintable(refusal.path));
    focus_walk::settle(road);
    // Called only after login and opening, so the armed failures are not used up by requests made
    // on the way to the form.
    const Arranged arranged = refusal.arrange(road);
    QVERIFY(arranged.form && arranged.save && arranged.landing);

    // Counting signals catches a toast even if it has gone by the time the test looks. The
    // presenters are connected before Return is pressed for the same reason.
    int toasts = 0;
    // The context object of the connections. Declared after the counter, it is destroyed before
    // it, which cuts the connections even when a check returns early, so the lambda never writes
    // to a dead variable.
    QObject counting;
    for (ToastPresenter* presenter : road.window->findChildren<ToastPresenter*>())
        connect(presenter, &ToastPresenter::toastShown, &counting, [&toasts] { ++toasts; });
    // Any of the three ways a form reports a refusal will do. Without this wait, a keyboard still
    // on the save button would look like a correct landing before the answer had come.
    const auto refusalShown = [&] {
        return toasts > 0 || overlayOf<AlertDialog>(road) || (arranged.form && fieldMessageShown(arranged.form));
    };

    // Return on the save button, as the cashier reaches it.
    arranged.save->setFocus(Qt::TabFocusReason);
    QTest::keyClick(arranged.save, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(refusalShown(), 15000);
    if (arranged.alert) {
        // The wait above may have been ended by a toast or a field message, so the alert itself is
        // awaited here.
        QTRY_VERIFY_WITH_TIMEOUT(overlayOf<AlertDialog>(road), 15000);
        AlertDialog* alert = overlayOf<AlertDialog>(road);
        // Return goes to whichever widget has the focus. Sent before the alert has taken it, the
        // key would press the form's button again and leave the alert open.
        QTRY_VERIFY(alert->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!overlayOf<AlertDialog>(road));
    }
    // Put together when called, so the message names the widget that holds the keyboard at that
    // moment.
    const auto landed = [&] {
        return QStringLiteral("the keyboard is on ") + focus_walk::describe(QApplication::focusWidget())
            + QStringLiteral(", not on ") + focus_walk::describe(arranged.landing);
    };
    // Polled, because the form may give the focus back only after the answer is handled or the
    // alert has closed.
    QTRY_VERIFY2_WITH_TIMEOUT(QApplication::focusWidget() == arranged.landing, qPrintable(landed()), 15000);
    // The form's work has ended: nothing late moves the keyboard on.
    QTRY_VERIFY_WITH_TIMEOUT(arranged.save->isEnabled(), 15000);
    // A poll stops at the first match and would miss a focus that moves away afterwards. Hence a
    // fixed pause and one plain check after it.
    QTest::qWait(300);
    QVERIFY2(QApplication::focusWidget() == arranged.landing, qPrintable(landed()));

    // A second Return where the keyboard rests tries again, and neither deletes nor closes.
    const int deletes = deletesSent(road.sim);
    // Sent to the focused widget, not to the save button: on a field it tests what Return does
    // there, on a button it presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The checks below expect that something does not happen, which leaves nothing to poll for, so
    // the test gives it a fixed time to show.
    QTest::qWait(500);
    // A delete that asks first has sent no request yet, so the journal alone would not reveal it.
    QVERIFY2(!overlayOf<YesNoDialog>(road), "a question opened");
    // Null here means the form was destroyed, and the next line covers a form that was merely
    // hidden.
    QVERIFY(arranged.form);
    QVERIFY(arranged.form->isVisible());
    QCOMPARE(deletesSent(road.sim), deletes);
}

QTEST_MAIN(TestUiRefusedSaves)
#include "test_ui_refused_saves.moc"
