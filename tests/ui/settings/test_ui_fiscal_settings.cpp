// The fiscal processor section against the in-process simulator: the LPFR address and its save
// chain (refused address, no attention answer, unreadable status, PIN required, success), one save
// at a time, the VPFR form's secrets and certificate file, the mode after a refusal, the cloud
// variant, and no secret in the log, a toast or an alert.

#include "settings_fixture.h"

#include "screens/settings/fiscal/certificate_picker.h"
#include "screens/settings/fiscal/lpfr_url.h"
#include "screens/settings/fiscal/vpfr_form.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/settings/company/company_form.h"
#include "screens/settings/e_invoice/e_invoice_form.h"
#include "screens/settings/e_invoice/e_invoice_tax_list.h"
#include "support/held_key.h"
#include "support/layout_checks.h"
#include "utils/lpfr_utils.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "screens/settings/settings_page.h"
#include "support/json_test_output.h"
#include "support/log_capture.h"
#include "widgets/placeholder_page.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/switch_row.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The settings fixture with the fiscal processor's address taken afresh from this test's simulator.
class FiscalFixture : public SettingsFixture {
public:
    // The simulator of the base class is already there when this body runs, so the next look-up of
    // the address finds this test's simulator. The second line of the environment text,
    // CLOUD=true, is what the cloud tests add.
    explicit FiscalFixture(const QByteArray& env = "SN=SIM-TEST\n")
        : SettingsFixture(env)
    {
        LpfrUtils::resetApiUrl();
    }
    // Runs before the base class is taken down and drops the address, so that a later fixture does
    // not start with one that belongs to a simulator already gone.
    ~FiscalFixture() { LpfrUtils::resetApiUrl(); }
};

// The address the simulator starts with. The tests on putting an address back compare with it
// exactly, trailing slash included.
const QString kStoredAddress = QStringLiteral("http://127.0.0.1:7555/");

// Shows a form the way the section does: titled, in a sheet that the form closes itself.
template <class Form> QPointer<Form> showForm(SettingsFixture& f, const QString& title)
{
    auto* form = new Form;
    f.navigator()->showOverlay(new SettingsPage(title, form), { OverlayPlacement::Bottom, false });
    // The outcome of the wait is not checked; a form whose signal does not come is returned after
    // 15 seconds. The returned QPointer becomes null when the closing sheet destroys the form.
    QSignalSpy loaded(form, &Form::loaded);
    loaded.wait(15000);
    return form;
}

// Returns a list of its own, so the callers can close alerts while they walk through it, although
// closing changes the navigator's overlays.
QList<AlertDialog*> alerts(SettingsFixture& f)
{
    QList<AlertDialog*> out;
    for (QWidget* overlay : f.navigator()->overlays()) {
        if (auto* alert = qobject_cast<AlertDialog*>(overlay))
            out << alert;
    }
    return out;
}

// Waits until `done` holds and at least `expected` alerts have shown, closing every alert that
// shows meanwhile; a moment later, closes what came after. Gives the alerts' messages and details
// as "message|details".
QStringList closeAlertsUntil(SettingsFixture& f, const std::function<bool()>& done, int settleMs = 150, int expected = 0)
{
    QStringList seen;
    QElapsedTimer clock;
    clock.start();
    // After 15 seconds the loop gives up without failing. The caller finds out by comparing the
    // returned texts or the state it was waiting for.
    while (clock.elapsed() < 15000) {
        for (AlertDialog* alert : alerts(f)) {
            seen << alert->message() + QLatin1Char('|') + alert->details();
            alert->okButton()->click();
        }
        // "done" can hold before the alert is up: a condition such as settingsPosts() >= 1 is true
        // as soon as the request is recorded. With expected at 1 the loop goes on until the alert
        // has been seen and closed.
        if (done() && seen.size() >= expected && alerts(f).isEmpty())
            break;
        QTest::qWait(20);
    }
    // Catches an alert that should not have come: it ends up in the list and breaks the caller's
    // count.
    QTest::qWait(settleMs);
    for (AlertDialog* alert : alerts(f)) {
        seen << alert->message() + QLatin1Char('|') + alert->details();
        alert->okButton()->click();
    }
    return seen;
}

// A null form means its sheet has destroyed it, so the answer is false. Together with a QPointer
// this can be polled while the form is closing.
bool formShown(SettingsFixture& f, QWidget* form)
{
    for (QWidget* overlay : f.navigator()->overlays()) {
        if (form && overlay->isAncestorOf(form))
            return true;
    }
    return false;
}

// The values of "lpfrUrl" that the simulator was sent, in order.
QStringList sentAddresses(SettingsFixture& f)
{
    // The address and the processor's block go to the same endpoint in separate requests, so
    // bodies without the address are passed over.
    QStringList out;
    for (const auto& entry : f.requests(QStringLiteral("settings"), QStringLiteral("POST"))) {
        const Json body = StateSimFixture::bodyOf(entry);
        if (body.contains("lpfrUrl"))
            out << QString::fromStdString(body["lpfrUrl"].get<std::string>());
    }
    return out;
}

// Gives every "lpfr" block that was sent. The size of the list tells whether the last step of the
// save was reached, and whether it ran more than once.
QList<Json> lpfrBlocks(SettingsFixture& f)
{
    QList<Json> out;
    for (const auto& entry : f.requests(QStringLiteral("settings"), QStringLiteral("POST"))) {
        const Json body = StateSimFixture::bodyOf(entry);
        if (body.contains("lpfr"))
            out << body["lpfr"];
    }
    return out;
}

QString simSetting(const char* key)
{
    const OrError<Json> answer = StateSimFixture::await(PosMwUtils::getSettings());
    const Json* map = std::get_if<Json>(&answer);
    if (!map || !map->contains(key) || !(*map)[key].is_string())
        return QStringLiteral("<none>");
    return QString::fromStdString((*map)[key].get<std::string>());
}

// Selects the old text, removes it with Backspace and types the new one key by key. Every text
// passed in here is plain ASCII, as keyClicks needs; an empty one just clears the field.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The certificate files the fake picker hands out, one per choice; none: the cashier cancels.
struct FakePicker {
    QList<std::optional<ChosenCertificate>> files;
    // A cancelled dialog changes nothing on the form, so this count is the only sign that the
    // picker was asked.
    int calls = 0;
    FakePicker()
    {
        // The installed function holds a pointer to this object, so it must stay in place while a
        // form can ask for a file, and must not be copied or moved. An empty list answers like a
        // cancelled dialog.
        CertificatePicker::setPicker([this](QPointer<QWidget>) -> QCoro::Task<std::optional<ChosenCertificate>> {
            ++calls;
            std::optional<ChosenCertificate> next = files.isEmpty() ? std::nullopt : files.takeFirst();
            co_return next;
        });
    }
    ~FakePicker() { CertificatePicker::restoreDefault(); }
};

// Stays null when no such request was sent, so that comparing it with an expected body fails.
Json lastVpfrPost(SettingsFixture& f)
{
    Json out;
    for (const auto& entry : f.requests(QStringLiteral("settings"), QStringLiteral("POST"))) {
        const Json body = StateSimFixture::bodyOf(entry);
        if (body.contains("vpfrEnabled"))
            out = body;
    }
    return out;
}

// Keeps the order of the body, so a test can check the order of the keys apart from their values.
QStringList keysOf(const Json& body)
{
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

} // namespace

// Each test builds its own FiscalFixture, so addresses, secrets and armed failures of one test do
// not reach the next.
class TestUiFiscalSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionRows_data();
    void sectionRows();
    void lpfrForm_loadsAndPicksReader();
    void lpfrSaveChain_data();
    void lpfrSaveChain();
    void lpfrCancelEmptiesAddressOnly();
    void lpfrTwoQuickOksLeaveNoWrongAddress();
    void lpfrReturnOnTheReaderListSaves();
    void lpfrFailedLoadPutsNothingBlankBack();
    void vpfrSecretsAndFile_data();
    void vpfrSecretsAndFile();
    void vpfrEnabledOnlyWhenAccepted();
    void vpfrCloudAlwaysVirtual();
    void secretsNeverLoggedOrShown();
    void pictures();
};

void TestUiFiscalSettings::sectionRows_data()
{
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("local") << false << QStringList { QStringLiteral("lpfr"), QStringLiteral("vpfr") };
    QTest::newRow("cloud") << true << QStringList { QStringLiteral("vpfr") };
}

// The cloud variant offers no row for the local processor. The VPFR row is the last one in both
// variants, so the same form is expected from the final click.
void TestUiFiscalSettings::sectionRows()
{
    QFETCH(bool, cloud);
    QFETCH(QStringList, rows);
    FiscalFixture f(cloud ? QByteArray("SN=SIM-TEST\nCLOUD=true\n") : QByteArray("SN=SIM-TEST\n"));
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("pfrSettings") });
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsRows* section = SettingsFixture::openTile(screen, QStringLiteral("pfrSettings"));
    QVERIFY(section);
    QCOMPARE(section->shownKeys(), rows);
    // The last row opens its form in the sheet.
    QTest::mouseClick(section->row(rows.last()), Qt::LeftButton);
    QTRY_VERIFY(f.sheetContent());
    QVERIFY(f.sheetContent()->findChild<VpfrForm*>());
}

// Covers the way from the map to the fields and back: what is shown after loading, what a picked
// reader changes at once, and what only a save sends.
void TestUiFiscalSettings::lpfrForm_loadsAndPicksReader()
{
    FiscalFixture f;
    const OrError<Json> read = StateSimFixture::await(PosMwUtils::getSettings());
    Json map = std::get<Json>(read);
    map["lpfr"]["availableSmartCardReaders"] = Json::array({ "Reader A", "Reader B" });
    map["lpfr"]["smartCardReaderName"] = "";
    map["lpfr"]["externalStorageFolder"] = "/mnt/lpfr";
    f.ds().deviceSettings = map;
    QPointer<LpfrUrl> form = showForm<LpfrUrl>(f, QStringLiteral("lpfr"));
    QVERIFY(form);
    QCOMPARE(form->urlEdit()->text(), kStoredAddress);
    QCOMPARE(form->folderEdit()->text(), QStringLiteral("/mnt/lpfr"));
    // The background read replaces the map with the simulator's, which offers one reader: wait for
    // it, then offer two again and show the stored "" as no choice.
    QTRY_COMPARE(form->readerBox()->count(), 1);
    // Only the reader entries of the fresh map are changed, so everything else stays as the
    // background read left it.
    Json fresh = *f.ds().deviceSettings;
    fresh["lpfr"]["availableSmartCardReaders"] = Json::array({ "Reader A", "Reader B" });
    fresh["lpfr"]["smartCardReaderName"] = "";
    f.ds().deviceSettings = fresh;
    f.ds().notifyListeners();
    // Compared without polling: notifyListeners() must have rebuilt the list by the time it
    // returns.
    QCOMPARE(form->readerBox()->count(), 2);
    QCOMPARE(form->readerBox()->currentIndex(), -1);
    // Picking goes into the map at once and is sent only with a save.
    const int posts = f.settingsPosts();
    form->readerBox()->setFocus();
    // From no choice (-1) the first Down selects index 0 and the second index 1, "Reader B".
    QTest::keyClick(form->readerBox(), Qt::Key_Down);
    QTest::keyClick(form->readerBox(), Qt::Key_Down);
    // Where the platform's style uses the Down key differently, the signal of a user's choice is
    // sent by hand, so the form's reaction is tested all the same.
    if (form->readerBox()->currentIndex() != 1)
        Q_EMIT form->readerBox()->activated(1);
    QCOMPARE((*f.ds().deviceSettings)["lpfr"]["smartCardReaderName"].get<std::string>(), std::string("Reader B"));
    QCOMPARE(f.settingsPosts(), posts);
    // The save below runs the whole chain with a new address, because the block goes out only
    // after the address has been accepted.
    typeInto(form->urlEdit(), QStringLiteral("http://10.0.0.5:7555/"));
    typeInto(form->folderEdit(), QStringLiteral("  /mnt/new  "));
    form->buttons()->okButton()->click();
    QTRY_VERIFY(!formShown(f, form));
    // The list must hold one block: the reader picked earlier and the folder travel together in
    // the same request.
    QTRY_COMPARE(lpfrBlocks(f).size(), 1);
    const Json block = lpfrBlocks(f).first();
    // Typed as "  /mnt/new  "; both the request and the map get it without the outer blanks.
    QCOMPARE(block["externalStorageFolder"].get<std::string>(), std::string("/mnt/new"));
    QCOMPARE(block["smartCardReaderName"].get<std::string>(), std::string("Reader B"));
    QCOMPARE((*f.ds().deviceSettings)["lpfr"]["externalStorageFolder"].get<std::string>(), std::string("/mnt/new"));
}

void TestUiFiscalSettings::lpfrSaveChain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("refuseAddress"); // status of the middleware's answer to the new address; 0: taken
    QTest::addColumn<int>("attention"); // 0: the processor answers 200
    QTest::addColumn<bool>("statusFails");
    QTest::addColumn<bool>("pinRequired");
    // A second entry means the old address was put back. This happens when the middleware refuses
    // the new one or the processor does not answer with 200, but not when only the status cannot
    // be read.
    QTest::addColumn<QStringList>("addresses"); // every "lpfrUrl" sent, in order
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("blockSent");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("cardPin");
    // The address the simulator holds once the save is over.
    QTest::addColumn<QString>("inForce");

    const QString next = QStringLiteral("http://10.0.0.9:7555/");
    // Blanks alone count as no address: the save ends with an alert before anything is sent.
    QTest::newRow("blank address") << QStringLiteral("   ") << 0 << 0 << false << false << QStringList() << QStringLiteral("lpfrUrlRequired")
                                   << QString() << false << false << false << kStoredAddress;
    // Even an address the middleware turned down is followed by a request with the old one. The
    // cashier is told by a toast here, while a processor that does not answer brings an alert.
    QTest::newRow("middleware refuses") << next << 400 << 0 << false << false << QStringList { next, kStoredAddress }
                                        << QString() << QStringLiteral("errorUrlFormat") << false << false << false << kStoredAddress;
    // 204 is a success in HTTP, yet only 200 counts as an answer from the processor, so this row
    // ends just like the 503 below.
    QTest::newRow("attention 204") << next << 0 << 204 << false << false << QStringList { next, kStoredAddress }
                                   << QStringLiteral("errorUrlFormat") << QString() << false << false << false << kStoredAddress;
    QTest::newRow("no processor") << next << 0 << 503 << false << false << QStringList { next, kStoredAddress }
                                  << QStringLiteral("errorUrlFormat") << QString() << false << false << false << kStoredAddress;
    // The leading blank must be gone from the address that is sent. The address stays in force,
    // because the processor did answer; the block is not sent and the form stays open for another
    // try.
    QTest::newRow("status unreadable") << QStringLiteral(" ") + next << 0 << 0 << true << false << QStringList { next }
                                       << QStringLiteral("unavailablePfr") << QString() << false << false << false << next;
    // The save itself succeeds and the form closes; the PIN page comes on top of that.
    QTest::newRow("PIN required") << next << 0 << 0 << false << true << QStringList { next } << QString() << QString() << true
                                  << true << true << next;
    QTest::newRow("success") << next << 0 << 0 << false << false << QStringList { next } << QString() << QString() << true << true
                             << false << next;
}

// Each row stops the chain at one step and checks what has happened by then: the addresses sent,
// the alert or toast, the block, the form, the page on top and the address in force.
void TestUiFiscalSettings::lpfrSaveChain()
{
    QFETCH(QString, typed);
    QFETCH(int, refuseAddress);
    QFETCH(int, attention);
    QFETCH(bool, statusFails);
    QFETCH(bool, pinRequired);
    QFETCH(QStringList, addresses);
    QFETCH(QString, alert);
    QFETCH(QString, toast);
    QFETCH(bool, blockSent);
    QFETCH(bool, closed);
    QFETCH(bool, cardPin);
    QFETCH(QString, inForce);

    FiscalFixture f;
    f.recordToasts();
    // Puts a page under the sheet, so the check for the PIN page at the end compares with a real
    // page in the rows that expect none.
    f.navigator()->pushNamed(QStringLiteral("settings"));
    QPointer<LpfrUrl> form = showForm<LpfrUrl>(f, QStringLiteral("lpfr"));
    QVERIFY(form);
    // The failures are set up only after the form has loaded; otherwise its own requests could use
    // them up and the save would run without them.
    if (refuseAddress)
        f.sim().failNext(QStringLiteral("settings"), refuseAddress, Json { { "message", "bad address" } }, 1, QStringLiteral("POST"));
    if (attention)
        f.sim().failNextWithText(QStringLiteral("attention"), attention, QString());
    if (statusFails)
        f.sim().failNext(QStringLiteral("status"), 500, Json { { "message", "processor offline" } });
    if (pinRequired)
        QVERIFY(f.sim().setModes(Json { { "pinRequired", true } }));
    f.sim().clearJournal();

    typeInto(form->urlEdit(), typed);
    // The save is started with Return in the address field and not through the OK button, so the
    // key's way into the chain is covered too.
    QTest::keyClick(form->urlEdit(), Qt::Key_Return);
    const QStringList seen = closeAlertsUntil(f, [&] { return !form || !form->isSaving(); }, 250, alert.isEmpty() ? 0 : 1);

    QCOMPARE(sentAddresses(f), addresses);
    QCOMPARE(seen.size(), alert.isEmpty() ? 0 : 1);
    // Each entry has the form "message|details", so the expected message is compared with the
    // start only.
    if (!alert.isEmpty())
        QVERIFY2(seen.first().startsWith(alert), qPrintable(seen.join(QLatin1Char(';'))));
    // The processor's own message must reach the cashier, not just the general text.
    if (statusFails)
        QVERIFY2(seen.first().contains(QStringLiteral("processor offline")), qPrintable(seen.first()));
    QTRY_COMPARE(f.toasts(), toast.isEmpty() ? QStringList() : QStringList { toast });
    QTRY_COMPARE(lpfrBlocks(f).size(), blockSent ? 1 : 0);
    QTRY_COMPARE(formShown(f, form), !closed);
    auto* page = qobject_cast<PlaceholderPage*>(f.navigator()->currentPage());
    QCOMPARE(page && page->routeName() == QStringLiteral("cardPin"), cardPin);
    QCOMPARE(simSetting("lpfrUrl"), inForce);
    // True for the three rows in which the new address stays. A status is then held exactly when
    // it could be read, and a form that is still open must remember the new address, so that a
    // later failure goes back to that one and not to the first.
    if (inForce != kStoredAddress) {
        QVERIFY(f.ds().lpfrStatus.has_value() != statusFails);
        if (form)
            QCOMPARE(*form->storedAddress(), inForce);
    }
}

// Cancel on this form clears the address field and does nothing else: the typed folder stays, the
// form stays, and nothing is sent.
void TestUiFiscalSettings::lpfrCancelEmptiesAddressOnly()
{
    FiscalFixture f;
    QPointer<LpfrUrl> form = showForm<LpfrUrl>(f, QStringLiteral("lpfr"));
    typeInto(form->urlEdit(), QStringLiteral("http://new/"));
    typeInto(form->folderEdit(), QStringLiteral("/typed"));
    f.sim().clearJournal();
    form->buttons()->cancelButton()->click();
    // Gives a request or a closing sheet time to happen, since the checks below are about things
    // that must not.
    QTest::qWait(100);
    QCOMPARE(form->urlEdit()->text(), QString());
    QCOMPARE(form->folderEdit()->text(), QStringLiteral("/typed"));
    QCOMPARE(f.settingsPosts(), 0);
    QVERIFY(formShown(f, form));
}

void TestUiFiscalSettings::lpfrTwoQuickOksLeaveNoWrongAddress()
{
    // The first save waits for a processor that will not answer; a second OK with another address
    // meanwhile must not run, or the first save's restore would undo the second one's address.
    FiscalFixture f;
    QPointer<LpfrUrl> form = showForm<LpfrUrl>(f, QStringLiteral("lpfr"));
    // The 400 ms keep the first save running long enough for the second address to be typed and
    // tried.
    f.sim().delay(QStringLiteral("attention"), 400, 1);
    f.sim().failNextWithText(QStringLiteral("attention"), 503, QString());
    f.sim().clearJournal();
    typeInto(form->urlEdit(), QStringLiteral("http://first/"));
    form->buttons()->okButton()->click();
    QTRY_VERIFY(form->isSaving());
    QVERIFY(!form->buttons()->okButton()->isEnabled());
    typeInto(form->urlEdit(), QStringLiteral("http://second/"));
    // Called directly, as Return is pressed in the next line, because the disabled button stops
    // neither of them. The form itself has to turn down a second save while one is running.
    form->save();
    QTest::keyClick(form->urlEdit(), Qt::Key_Return);
    closeAlertsUntil(f, [&] { return !form->isSaving(); }, 300);
    QCOMPARE(sentAddresses(f), (QStringList { QStringLiteral("http://first/"), kStoredAddress }));
    QCOMPARE(simSetting("lpfrUrl"), kStoredAddress);
    QVERIFY(form->buttons()->okButton()->isEnabled());
    // Now the second address can be saved, and stays.
    form->save();
    closeAlertsUntil(f, [&] { return !form || !formShown(f, form); }, 200);
    QCOMPARE(simSetting("lpfrUrl"), QStringLiteral("http://second/"));
}

// Return on the closed reader list saves the page as Return in its fields does, once for a key
// held down.
void TestUiFiscalSettings::lpfrReturnOnTheReaderListSaves()
{
    FiscalFixture f;
    QPointer<LpfrUrl> form = showForm<LpfrUrl>(f, QStringLiteral("lpfr"));
    QVERIFY(form);
    const QString next = QStringLiteral("http://10.0.0.9:7555/");
    typeInto(form->urlEdit(), next);
    f.sim().clearJournal();
    form->readerBox()->setFocus();
    // The key has to reach the list itself, so the test goes on only once the list has the focus.
    QTRY_VERIFY(form->readerBox()->hasFocus());
    holdKey(form->readerBox(), Qt::Key_Return);
    closeAlertsUntil(f, [&] { return !form || !formShown(f, form); }, 200);
    // A repeat of the held key that started another save would add a second entry here.
    QCOMPARE(sentAddresses(f), QStringList { next });
    QTRY_COMPARE(lpfrBlocks(f).size(), 1);
    QCOMPARE(simSetting("lpfrUrl"), next);
}

void TestUiFiscalSettings::lpfrFailedLoadPutsNothingBlankBack()
{
    // When the form could not read the stored address, a failed change must not erase it with "".
    FiscalFixture f;
    f.recordToasts();
    // Limited to GET, so that the read made while loading fails and the later save can still send.
    f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "busy" }, { "statusCode", 500 } }, 1, QStringLiteral("GET"));
    QPointer<LpfrUrl> form = showForm<LpfrUrl>(f, QStringLiteral("lpfr"));
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("500 busy") });
    // An empty optional stands for "not known", which differs from a stored address that is "".
    QVERIFY(!form->storedAddress());
    f.sim().failNextWithText(QStringLiteral("attention"), 503, QString());
    f.sim().clearJournal();
    typeInto(form->urlEdit(), QStringLiteral("http://elsewhere/"));
    form->save();
    closeAlertsUntil(f, [&] { return !form->isSaving(); }, 200);
    // The right address is put back although loading did not bring it, so the form must get it
    // another way before it can undo the change.
    QCOMPARE(sentAddresses(f), (QStringList { QStringLiteral("http://elsewhere/"), kStoredAddress }));
    QCOMPARE(simSetting("lpfrUrl"), kStoredAddress);
}

void TestUiFiscalSettings::vpfrSecretsAndFile_data()
{
    // An empty text cannot mean "leave it alone", because clearing the password is a case of its
    // own; hence the marker.
    QTest::addColumn<QString>("password"); // typed over the loaded one; "=" keeps it
    QTest::addColumn<QString>("pac");
    QTest::addColumn<int>("chooseFile"); // 0 no, 1 chosen, 2 chosen and dropped, 3 dialog cancelled
    // The expected keys in the order they are sent. The values are compared separately, without
    // regard to order.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<Json>("values");

    const QString keep = QStringLiteral("=");
    QTest::newRow("nothing changed") << keep << keep << 0 << QStringList { QStringLiteral("vpfrEnabled") }
                                     << Json { { "vpfrEnabled", false } };
    QTest::newRow("password trimmed")
        << QStringLiteral("  Tajna1  ") << keep << 0
        << QStringList { QStringLiteral("vpfrEnabled"), QStringLiteral("vpfrClientCertificatePassword") }
        << Json { { "vpfrEnabled", false }, { "vpfrClientCertificatePassword", "Tajna1" } };
    // " stored-pac " equals the stored value once trimmed, so it is no change and must not be
    // sent.
    QTest::newRow("same values retyped") << QStringLiteral("stored-pass") << QStringLiteral(" stored-pac ") << 0
                                         << QStringList { QStringLiteral("vpfrEnabled") } << Json { { "vpfrEnabled", false } };
    // A password that was stored and is now empty does count as a change and goes out as "".
    QTest::newRow("password cleared")
        << QString() << keep << 0 << QStringList { QStringLiteral("vpfrEnabled"), QStringLiteral("vpfrClientCertificatePassword") }
        << Json { { "vpfrEnabled", false }, { "vpfrClientCertificatePassword", "" } };
    // The file's bytes are sent as Base64 text, between the mode and the changed PAC.
    QTest::newRow("file chosen")
        << keep << QStringLiteral("NEWPAC") << 1
        << QStringList { QStringLiteral("vpfrEnabled"), QStringLiteral("vpfrClientCertificateBase64"), QStringLiteral("vpfrPac") }
        << Json { { "vpfrEnabled", false }, { "vpfrClientCertificateBase64", "Q0VSVAAB/w==" }, { "vpfrPac", "NEWPAC" } };
    // After choosing a file and dropping it again, the request must not carry the certificate key
    // at all; an empty value would overwrite the stored one.
    QTest::newRow("file dropped") << keep << keep << 2 << QStringList { QStringLiteral("vpfrEnabled") }
                                  << Json { { "vpfrEnabled", false } };
    QTest::newRow("dialog cancelled") << keep << keep << 3 << QStringList { QStringLiteral("vpfrEnabled") }
                                      << Json { { "vpfrEnabled", false } };
}

// Only what differs from the loaded values may be sent beside the mode. Each row edits the
// password, the PAC or the file, presses OK and compares the keys and the values of the last
// request.
void TestUiFiscalSettings::vpfrSecretsAndFile()
{
    QFETCH(QString, password);
    QFETCH(QString, pac);
    QFETCH(int, chooseFile);
    QFETCH(QStringList, keys);
    QFETCH(Json, values);

    FiscalFixture f;
    // Declared after the fixture, so it is destroyed first and the default picker is back before
    // the fixture goes.
    FakePicker picker;
    // Written into the simulator before the form opens, so the form loads these three as the
    // stored values.
    StateSimFixture::await(PosMwUtils::setSettingsFromMap(
        Json { { "vpfrClientCertificatePassword", "stored-pass" }, { "vpfrPac", "stored-pac" },
            { "vpfrClientCertificateBase64", "U1RPUkVE" } }));
    QPointer<VpfrForm> form = showForm<VpfrForm>(f, QStringLiteral("vpfr"));
    QVERIFY(form);
    QCOMPARE(form->passwordEdit()->text(), QStringLiteral("stored-pass"));
    QCOMPARE(form->passwordEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(form->pacEdit()->echoMode(), QLineEdit::Password);
    QVERIFY(form->certificateButton()->text().contains(QStringLiteral("addCert")));

    if (password != QStringLiteral("="))
        typeInto(form->passwordEdit(), password);
    if (pac != QStringLiteral("="))
        typeInto(form->pacEdit(), pac);
    if (chooseFile == 3) {
        picker.files << std::nullopt;
        QTest::mouseClick(form->certificateButton(), Qt::LeftButton);
        // The button's text stays as it was after a cancelled dialog, so the test waits for the
        // call instead, then a moment more for the form to take in the answer.
        QTRY_COMPARE(picker.calls, 1);
        QTest::qWait(20);
        QCOMPARE(form->chosenFileName(), QString());
    } else if (chooseFile) {
        // The length is given because the data holds a zero byte; without it the array would end
        // after "CERT".
        picker.files << ChosenCertificate { QStringLiteral("klijent.pfx"), QByteArray("CERT\x00\x01\xff", 7) };
        QTest::mouseClick(form->certificateButton(), Qt::LeftButton);
        QTRY_COMPARE(form->certificateButton()->text(), QStringLiteral("klijent.pfx"));
        // A second click on the button takes the chosen file back instead of asking for another.
        if (chooseFile == 2) {
            QTest::mouseClick(form->certificateButton(), Qt::LeftButton);
            QVERIFY(form->certificateButton()->text().contains(QStringLiteral("addCert")));
        }
    }
    f.sim().clearJournal();
    form->buttons()->okButton()->click();
    closeAlertsUntil(f, [&] { return !form || !formShown(f, form); });
    QVERIFY(!formShown(f, form));
    const Json sent = lastVpfrPost(f);
    QCOMPARE(keysOf(sent), keys);
    // Json compares objects in the order of their keys, while nlohmann::json sorts them. The
    // conversion leaves just the contents to be compared.
    QCOMPARE(nlohmann::json(sent), nlohmann::json(values));
    // A dropped file never erases the certificate the middleware holds.
    const OrError<Json> settings = StateSimFixture::await(PosMwUtils::getSettings());
    const Json& map = std::get<Json>(settings);
    QCOMPARE(map["vpfrClientCertificateBase64"].get<std::string>(),
        chooseFile == 1 ? std::string("Q0VSVAAB/w==") : std::string("U1RPUkVE"));
    // A save that was taken also reads the processor's status, so one must be held by now.
    QVERIFY(f.ds().lpfrStatus.has_value());
}

// Three saves with the same form: refused, taken with an unreadable status, and taken in full. The
// mode in the settings map may follow only an accepted request, whatever the switch on the form
// shows.
void TestUiFiscalSettings::vpfrEnabledOnlyWhenAccepted()
{
    FiscalFixture f;
    f.ds().deviceSettings = Json { { "vpfrEnabled", false } };
    QPointer<VpfrForm> form = showForm<VpfrForm>(f, QStringLiteral("vpfr"));
    QVERIFY(!form->mode());
    QTest::mouseClick(form->modeRow(), Qt::LeftButton);
    QVERIFY(form->mode());
    QVERIFY(form->modeSwitch()->isChecked());

    f.sim().failNext(QStringLiteral("settings"), 400, Json { { "message", "refused" } }, 1, QStringLiteral("POST"));
    form->save();
    // The request is recorded before its answer is handled, so the call also waits for one alert.
    const QStringList seen = closeAlertsUntil(f, [&] { return f.settingsPosts() >= 1; }, 150, 1);
    QCOMPARE(seen, QStringList { QStringLiteral("vpfrError|") });
    QCOMPARE((*f.ds().deviceSettings)["vpfrEnabled"].get<bool>(), false);
    QVERIFY(formShown(f, form));
    // The form keeps the cashier's choice after the refusal although the map still says false, so
    // the next save sends it again without another click.
    QVERIFY(form->mode());

    // Accepted, but the status cannot be read: the mode is saved, the alert names the failure and
    // the form stays.
    f.sim().failNext(QStringLiteral("status"), 500, Json { { "message", "no processor" } });
    form->save();
    // The journal is not cleared between the saves, so the second request is awaited as a total of
    // two.
    const QStringList second = closeAlertsUntil(f, [&] { return f.settingsPosts() >= 2; }, 150, 1);
    QCOMPARE(second.size(), 1);
    QVERIFY2(second.first().startsWith(QStringLiteral("unavailablePfr|")) && second.first().contains(QStringLiteral("no processor")),
        qPrintable(second.first()));
    QCOMPARE((*f.ds().deviceSettings)["vpfrEnabled"].get<bool>(), true);
    QVERIFY(formShown(f, form));

    // No failure is left to use up, so this save runs to its end and closes the form.
    form->save();
    closeAlertsUntil(f, [&] { return !formShown(f, form); });
    QVERIFY(!formShown(f, form));
    QVERIFY(f.ds().lpfrStatus.has_value());
}

// In the cloud variant the mode is not offered as a choice and must be sent as true even when the
// settings could not be loaded.
void TestUiFiscalSettings::vpfrCloudAlwaysVirtual()
{
    FiscalFixture f(QByteArray("SN=SIM-TEST\nCLOUD=true\n"));
    f.recordToasts();
    f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "down" }, { "statusCode", 500 } }, 1, QStringLiteral("GET"));
    QPointer<VpfrForm> form = showForm<VpfrForm>(f, QStringLiteral("vpfr"));
    QVERIFY(form->modeRow()->isHidden());
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("500 down") });
    form->save();
    closeAlertsUntil(f, [&] { return !formShown(f, form); });
    // Nothing but the mode: fields left empty by the failed load are not a change and must not
    // erase the stored secrets.
    QCOMPARE(lastVpfrPost(f), (Json { { "vpfrEnabled", true } }));
}

void TestUiFiscalSettings::secretsNeverLoggedOrShown()
{
    // Each text is distinctive enough that finding it in a log line or message can only mean that
    // the secret itself was written there.
    const QString password = QStringLiteral("SENTINEL-PASS-7f3a");
    const QString pac = QStringLiteral("SENTINEL-PAC-91d2");
    const QString apiKey = QStringLiteral("SENTINEL-KEY-c05e");
    // Debug lines of all categories are switched on, since that is where request bodies would be
    // most likely to turn up.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    // Lives longer than the block with the fixture, so lines written while the fixture is being
    // taken down are searched as well.
    LogCapture log({});
    {
        FiscalFixture f;
        f.recordToasts();
        QPointer<VpfrForm> vpfr = showForm<VpfrForm>(f, QStringLiteral("vpfr"));
        typeInto(vpfr->passwordEdit(), password);
        typeInto(vpfr->pacEdit(), pac);
        // Refused, then refused with a failure the transport reads, then taken.
        f.sim().failNext(QStringLiteral("settings"), 400, Json { { "message", "refused" } }, 1, QStringLiteral("POST"));
        // The typed secrets stay in the form after each failure, so all three saves carry them.
        vpfr->save();
        closeAlertsUntil(f, [&] { return f.settingsPosts() >= 1; });
        f.sim().failNextWithText(QStringLiteral("settings"), 500, QStringLiteral("<html>oops</html>"), 1, QStringLiteral("POST"));
        vpfr->save();
        closeAlertsUntil(f, [&] { return f.settingsPosts() >= 2; });
        vpfr->save();
        closeAlertsUntil(f, [&] { return !formShown(f, vpfr); });
        QVERIFY(!formShown(f, vpfr));

        QPointer<EInvoiceForm> eInvoice = showForm<EInvoiceForm>(f, QStringLiteral("eInvoices"));
        typeInto(eInvoice->keyEdit(), apiKey);
        f.sim().failNext(QStringLiteral("settings"), 401, Json { { "message", "key refused" } }, 1, QStringLiteral("POST"));
        eInvoice->save();
        // The toast marks the end of the refused save. The next one can then start and is not
        // turned down as a second save at the same time.
        QTRY_COMPARE(f.toasts().size(), 1);
        eInvoice->save();
        QTRY_VERIFY(!formShown(f, eInvoice));
        // Shows that the secrets really travelled to the simulator. Without this the search below
        // would also pass if nothing had been sent.
        QCOMPARE(simSetting("eFakturaApiKey"), apiKey);
        QCOMPARE(simSetting("vpfrPac"), pac);

        QStringList shown = f.toasts() + f.toastMessages() + f.alertMessages();
        for (const QString& secret : { password, pac, apiKey }) {
            for (const QString& text : shown)
                QVERIFY2(!text.contains(secret), qPrintable(text));
        }
    }
    // Put back before the checks, because a failing QVERIFY leaves the function at once and the
    // filter applies to the whole program.
    QLoggingCategory::setFilterRules(QString());
    // An empty log would pass the search without proving anything.
    QVERIFY(!log.lines().isEmpty());
    for (const LogCapture::Line& line : log.lines()) {
        for (const QString& secret : { password, pac, apiKey })
            QVERIFY2(!line.message.contains(secret), qPrintable(line.category + QStringLiteral(": ") + line.message));
    }
}

// Saves a picture of each form at three window widths and fails where a text is cut off. The
// pictures go into a folder beside the test program.
void TestUiFiscalSettings::pictures()
{
    FiscalFixture f;
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    f.ds().cashier = SettingsFixture::cashier({}, true);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/settings");
    QVERIFY(QDir().mkpath(dir));
    for (int width : { 450, 900, 1400 }) {
        // Of the three widths only 1400 uses the large layout, in which the sheet is shown as a
        // modal because of the option set below.
        AdaptiveLayoutRoute::instance().setIsLarge(width >= 1400);
        f.window().resize(width, 900);
        Settings* screen = f.openSettings();
        QVERIFY(screen);
        // The list holds functions and not widgets, because a form goes away with its sheet and a
        // new one is needed for every width.
        for (const auto& [name, make] : std::initializer_list<std::pair<QString, std::function<QWidget*()>>> {
                 { QStringLiteral("lpfr"), [] { return new LpfrUrl; } },
                 { QStringLiteral("vpfr"), [] { return new VpfrForm; } },
                 { QStringLiteral("eInvoices"), [] { return new EInvoiceForm; } },
                 { QStringLiteral("eInvoiceVatGroups"), [] { return new EInvoiceTaxList; } },
                 { QStringLiteral("company"), [] { return new CompanyForm; } } }) {
            ModalOptions options;
            options.asModalOnLarge = true;
            // Started without waiting for it, since the picture has to be taken while the sheet is
            // open.
            startDetached(myModal(screen, new SettingsPage(name, make()), options), QStringLiteral("picture"));
            // Time for the sheet to come up and the form to fill before the picture is taken.
            QTest::qWait(300);
            QWidget* content = f.sheetContent();
            QVERIFY(content);
            QVERIFY(f.window().grab().save(dir + QStringLiteral("/%1_%2.png").arg(name).arg(width)));
            // The list names the texts that do not fit. The failure message puts the form and the
            // width in front of them.
            const QStringList cut = layout_checks::cutTexts(content);
            QVERIFY2(cut.isEmpty(), qPrintable(name + QStringLiteral(" at ") + QString::number(width) + QStringLiteral(": ")
                         + cut.join(QStringLiteral("; "))));
            QTest::keyClick(content, Qt::Key_Escape);
            // The next sheet may open only after this one has gone, or sheetContent() could still
            // give the old form.
            QTRY_VERIFY(!f.sheetContent());
        }
        // Takes the settings screen off, so that each width starts with a newly opened one.
        f.navigator()->pop();
    }
}

QTEST_MAIN(TestUiFiscalSettings)
#include "test_ui_fiscal_settings.moc"
