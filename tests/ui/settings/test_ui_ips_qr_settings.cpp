// The two forms of the printing section: the IPS QR payee (the switch stored at once, the checks in
// their order, the account written out to 18 digits) and the point-of-sale name kept by the
// middleware. Pictures in Serbian Cyrillic at three widths.
#include "settings_fixture.h"

#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/settings/ips_qr_settings.h"
#include "screens/settings/pos_name_form.h"
#include "screens/settings/settings_page.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings/settings_field.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Eighteen digits: three, then thirteen, then two, shown as 265-0000000012345-26. Raising the last
// digit by one gives remainder 2, which the payee test uses as its invalid account.
const QString kAccount = QStringLiteral("265000000001234526"); // MOD 97 gives 1

// Waits up to 15 seconds for a form of type T inside the sheet and returns null on a timeout, so
// callers check the result. An earlier sheet must be closed first, or its form could be found
// instead.
template <class T>
T* openForm(SettingsFixture& f, const QString& name)
{
    startDetached(myModal(f.navigator(), SettingsForms::build(name)), QStringLiteral("settings form"));
    // Assigned inside the wait's condition, so it is already set when the conditional picks the
    // result.
    T* form = nullptr;
    // The factory gives a whole page: the form under its heading.
    return QTest::qWaitFor([&] { return f.sheetContent() && (form = f.sheetContent()->findChild<T*>()) != nullptr; }, 15000)
        ? form
        : nullptr;
}

bool formClosed(SettingsFixture& f)
{
    return QTest::qWaitFor([&] { return f.sheetContent() == nullptr; }, 15000);
}

// The marker text keeps a key that was never written apart from one stored as an empty string.
QString stored(SettingsFixture& f, const char* key)
{
    return f.prefs().getString(QString::fromLatin1(key)).value_or(QStringLiteral("<absent>"));
}

} // namespace

// Each slot builds its own SettingsFixture, so the order of the slots carries no form or sheet
// over from one to the next.
class TestUiIpsQrSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void payeeChecksInTheirOrder();
    void accountWrittenOutOnLeaving();
    void switchStoredAtOnce();
    void posNameSaved();
    void posNameFailures();
    void screenshots();
};

void TestUiIpsQrSettings::payeeChecksInTheirOrder()
{
    SettingsFixture f;
    f.recordToasts();
    auto* form = openForm<IpsQRSettings>(f, QStringLiteral("ipsQRSettings"));
    QVERIFY(form);
    QVERIFY(!form->enableSwitch()->isChecked());
    QVERIFY(form->accountInput()->lineEdit()->isReadOnly());
    // One click has two effects to check: the preference is written without any OK, and the
    // account field stops being read-only.
    QTest::mouseClick(form->enableSwitch(), Qt::LeftButton);
    QCOMPARE(stored(f, "ipsQrEnabled"), QStringLiteral("enabled"));
    QVERIFY(!form->accountInput()->lineEdit()->isReadOnly());

    struct Step {
        QString account;
        QString name;
        QString code;
        QString toast;
    };
    // Each row passes the checks that the rows above it failed, so its toast shows which check
    // comes next. Five digits are too short and six pass that check. 265123 then fails the last
    // one either way: its remainder by 97 is 22 as typed and 20 when padded to 18 digits.
    const Step steps[] = {
        { {}, {}, {}, QStringLiteral("accountNumberRequired") },
        // Not yet written out (the field never lost the focus): too short.
        { QStringLiteral("26512"), {}, {}, QStringLiteral("accountNumberTooShort") },
        { QStringLiteral("265123"), {}, {}, QStringLiteral("businessNameRequired") },
        { QStringLiteral("265123"), QStringLiteral("Продавница"), {}, QStringLiteral("invalidBusinessName") },
        { QStringLiteral("265123"), QStringLiteral("  Prodavnica Ana"), {}, QStringLiteral("paymentCodeRequired") },
        { QStringLiteral("265123"), QStringLiteral("  Prodavnica Ana"), QStringLiteral("28"), QStringLiteral("paymentCodeInvalidLength") },
        { QStringLiteral("265123"), QStringLiteral("  Prodavnica Ana"), QStringLiteral("289"), QStringLiteral("invalidAccountNumber") },
        { QStringLiteral("265-0000000012345-27"), QStringLiteral("  Prodavnica Ana"), QStringLiteral("289"), QStringLiteral("invalidAccountNumber") },
    };
    for (const Step& step : steps) {
        // Without this the list would still hold the toast of the step before, and the comparison
        // expects exactly one entry.
        f.clearToasts();
        form->account()->setText(step.account);
        form->businessName()->setText(step.name);
        form->paymentCode()->setText(step.code);
        // QAbstractButton::click() does not move the focus, so the click itself does not make the
        // account field pad its digits.
        form->actionButtons()->okButton()->click();
        QTRY_COMPARE(f.toasts(), QStringList { step.toast });
        // A failed check must leave nothing behind, not even the fields that were valid.
        QCOMPARE(stored(f, "ipsQrSettings"), QStringLiteral("<absent>"));
    }
    // Typed through the mask, which puts in the hyphens.
    form->account()->clear();
    // The name and the code still hold the valid values of the last step, so only the account has
    // to be put right before OK.
    form->accountInput()->lineEdit()->setFocus();
    QTest::keyClicks(form->accountInput()->lineEdit(), kAccount);
    QCOMPARE(form->account()->text(), QStringLiteral("265-0000000012345-26"));
    form->actionButtons()->okButton()->click();
    QVERIFY(formClosed(f));
    // The hyphens are gone from the stored account, and the two leading blanks are gone from the
    // name.
    QCOMPARE(stored(f, "ipsQrSettings"),
             QStringLiteral("{\"accountNumber\":\"265000000001234526\",\"businessName\":\"Prodavnica Ana\",\"paymentCode\":\"289\"}"));
    QCOMPARE(stored(f, "ipsQrEnabled"), QStringLiteral("enabled"));

    // Opened again, the stored account shows formatted.
    form = openForm<IpsQRSettings>(f, QStringLiteral("ipsQRSettings"));
    QVERIFY(form);
    QVERIFY(form->enableSwitch()->isChecked());
    QCOMPARE(form->account()->text(), QStringLiteral("265-0000000012345-26"));
    QCOMPARE(form->businessName()->text(), QStringLiteral("Prodavnica Ana"));
}

void TestUiIpsQrSettings::accountWrittenOutOnLeaving()
{
    SettingsFixture f;
    // The account field is read-only while the switch is off, so the preference has to be on
    // before the form opens.
    f.prefs().set(pref::ipsQrEnabled, true);
    auto* form = openForm<IpsQRSettings>(f, QStringLiteral("ipsQRSettings"));
    QVERIFY(form);
    QLineEdit* account = form->accountInput()->lineEdit();
    // The first three digits and the last two are split off and the rest is padded with zeros on
    // the left to 13: 123456789 gives 123, 4567 and 89. With only two digits the zeros follow, so
    // 12 becomes 120 and fifteen zeros. An empty field stays empty.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = { { "123456789", "123-0000000004567-89" }, { "12", "120-0000000000000-00" }, { "", "" } };
    for (const auto& c : cases) {
        form->account()->clear();
        account->setFocus();
        // The field must really have the focus first, otherwise moving on to the name would not
        // count as leaving it.
        QTRY_VERIFY(account->hasFocus());
        QTest::keyClicks(account, QString::fromLatin1(c.typed));
        form->nameInput()->lineEdit()->setFocus();
        QTRY_VERIFY(!account->hasFocus());
        QCOMPARE(form->account()->text(), QString::fromLatin1(c.shown));
    }
}

void TestUiIpsQrSettings::switchStoredAtOnce()
{
    SettingsFixture f;
    // A stored account that is not 18 long opens as an empty field.
    f.prefs().set(pref::ipsQrSettings, QStringLiteral("{\"accountNumber\":\"12345\",\"businessName\":\"Ana\",\"paymentCode\":\"221\"}"));
    auto* form = openForm<IpsQRSettings>(f, QStringLiteral("ipsQRSettings"));
    QVERIFY(form);
    QCOMPARE(form->account()->text(), QString());
    QCOMPARE(form->paymentCode()->text(), QStringLiteral("221"));
    // On, then cancel: the switch stays stored, the payee as it was.
    QTest::mouseClick(form->enableSwitch(), Qt::LeftButton);
    form->actionButtons()->cancelButton()->click();
    QVERIFY(formClosed(f));
    QCOMPARE(stored(f, "ipsQrEnabled"), QStringLiteral("enabled"));
    // The field showed an empty account, yet cancel leaves the stored 12345 alone: what the form
    // displays is not written back.
    QCOMPARE(stored(f, "ipsQrSettings"), QStringLiteral("{\"accountNumber\":\"12345\",\"businessName\":\"Ana\",\"paymentCode\":\"221\"}"));

    // Off and OK: nothing checked, the account emptied, name and code kept (trimmed).
    form = openForm<IpsQRSettings>(f, QStringLiteral("ipsQRSettings"));
    QVERIFY(form);
    form->businessName()->setText(QStringLiteral(" Ana "));
    // The switch was left on by the first opening, so this click turns it off.
    QTest::mouseClick(form->enableSwitch(), Qt::LeftButton);
    QCOMPARE(stored(f, "ipsQrEnabled"), QStringLiteral("disabled"));
    form->actionButtons()->okButton()->click();
    QVERIFY(formClosed(f));
    QCOMPARE(stored(f, "ipsQrSettings"), QStringLiteral("{\"accountNumber\":\"\",\"businessName\":\"Ana\",\"paymentCode\":\"221\"}"));
}

void TestUiIpsQrSettings::posNameSaved()
{
    SettingsFixture f;
    QVERIFY(f.await(PosMwUtils::setPosName(QStringLiteral("Kasa 1"))).index() == 0);
    // pinLength is a bystander: it must still be 4 after the save, which shows that the name is
    // put into the map and the map is not replaced.
    f.ds().deviceSettings = Json { { "posName", "Kasa 1" }, { "pinLength", 4 } };
    auto* form = openForm<PosNameForm>(f, QStringLiteral("posName"));
    QVERIFY(form);
    QTRY_COMPARE(form->name()->text(), QStringLiteral("Kasa 1"));
    // Counted after the name was set up, so only posts made by the form matter below.
    const int before = f.settingsPosts();

    // Blanks only: nothing is sent and the form stays.
    form->name()->setText(QStringLiteral("   "));
    form->actionButtons()->okButton()->click();
    // That nothing was sent cannot be polled for, so a wrong post gets 100 ms to appear before the
    // count is compared.
    QTest::qWait(100);
    QCOMPARE(f.settingsPosts(), before);
    QVERIFY(f.sheetContent());

    form->field()->lineEdit()->setFocus();
    form->name()->clear();
    QTest::keyClicks(form->field()->lineEdit(), QStringLiteral(" Kasa pored ulaza "));
    // Return in the field saves like the OK button, and the blanks around the name are trimmed
    // before it is sent.
    QTest::keyClick(form->field()->lineEdit(), Qt::Key_Return);
    QVERIFY(f.waitForPosts(before + 1));
    QCOMPARE(f.lastSettingsPost(), (Json { { "posName", "Kasa pored ulaza" } }));
    QVERIFY(formClosed(f));
    QCOMPARE((*f.ds().deviceSettings)["posName"], Json("Kasa pored ulaza"));
    QCOMPARE((*f.ds().deviceSettings)["pinLength"], Json(4));

    // Cancel only empties the field.
    form = openForm<PosNameForm>(f, QStringLiteral("posName"));
    QVERIFY(form);
    QTRY_COMPARE(form->name()->text(), QStringLiteral("Kasa pored ulaza"));
    form->actionButtons()->cancelButton()->click();
    QCOMPARE(form->name()->text(), QString());
    QVERIFY(f.sheetContent());
}

void TestUiIpsQrSettings::posNameFailures()
{
    SettingsFixture f;
    f.recordToasts();
    f.ds().deviceSettings = Json { { "posName", "Kasa 1" } };
    // Set before the form opens, because the form asks for the name on opening. The toast joins
    // statusCode and message, and the field stays empty although the local map holds Kasa 1.
    f.sim().failNext(QStringLiteral("settings"), 503, mwsim::Json { { "message", "Nedostupno" }, { "statusCode", 503 } }, 1,
                     QStringLiteral("GET"));
    auto* form = openForm<PosNameForm>(f, QStringLiteral("posName"));
    QVERIFY(form);
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("503 Nedostupno") });
    QCOMPARE(form->name()->text(), QString());

    f.clearToasts();
    // This body has no statusCode, and the toast is the general one instead of the message. The
    // form stays open and the local map keeps the old name.
    f.sim().failNext(QStringLiteral("settings"), 500, mwsim::Json { { "message", "Ne" } }, 1, QStringLiteral("POST"));
    form->name()->setText(QStringLiteral("Kasa 2"));
    form->actionButtons()->okButton()->click();
    QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("genericError") });
    QVERIFY(f.sheetContent());
    QCOMPARE((*f.ds().deviceSettings)["posName"], Json("Kasa 1"));
}

void TestUiIpsQrSettings::screenshots()
{
    SettingsFixture f;
    // Kept as a local of the whole test, so the chosen language holds for all the pictures.
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    f.prefs().set(pref::ipsQrEnabled, true);
    f.prefs().set(pref::ipsQrSettings, QStringLiteral("{\"accountNumber\":\"%1\",\"businessName\":\"Prodavnica Ana\",\"paymentCode\":\"289\"}").arg(kAccount));
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/settings");
    QVERIFY(QDir().mkpath(dir));
    for (int width : { 450, 900, 1400 }) {
        f.window().resize(width, 900);
        for (const QString& name : { QStringLiteral("ipsQRSettings"), QStringLiteral("posName") }) {
            startDetached(myModal(f.navigator(), SettingsForms::build(name)), QStringLiteral("screenshot"));
            QTRY_VERIFY(f.sheetContent());
            QTest::qWait(100);
            // A label without word wrap that is narrower than its size hint would have its text
            // cut off, so each width also checks the layout.
            for (QLabel* label : f.sheetContent()->findChildren<QLabel*>()) {
                if (label->isVisible() && !label->wordWrap())
                    QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            }
            // Two forms at three widths give six pictures, with names such as
            // ipsQRSettings_450.png.
            QVERIFY(f.window().grab().save(dir + QStringLiteral("/%1_%2.png").arg(name).arg(width)));
            QTest::keyClick(f.sheetContent(), Qt::Key_Escape);
            QVERIFY(formClosed(f));
        }
    }
}

QTEST_MAIN(TestUiIpsQrSettings)
#include "test_ui_ips_qr_settings.moc"
