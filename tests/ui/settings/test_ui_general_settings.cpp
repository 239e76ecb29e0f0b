// The general section against the simulator: a middleware switch through success, refusal, an
// unreadable answer and a transport failure; no alert once the section has left; the language row
// switching the interface language; the PIN length; the receipt layouts; the rows shown by the
// settings map and the administrator flag; the receipt-synchronisation confirmation.

#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/settings/language_row.h"
#include "screens/settings/settings_page.h"
#include "settings_fixture.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

void choose(QComboBox* combo, const QVariant& value)
{
    const int index = combo->findData(value);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

struct Opened {
    Settings* screen = nullptr;
    SettingsRows* rows = nullptr;
};

Opened openGeneral(SettingsFixture& f, bool admin = true)
{
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("generalSettings") }, admin);
    Opened opened;
    opened.screen = f.openSettings();
    if (opened.screen)
        opened.rows = SettingsFixture::openTile(opened.screen, QStringLiteral("generalSettings"));
    return opened;
}

} // namespace

class TestUiGeneralSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void middlewareSwitch_data();
    void middlewareSwitch();
    void noAlertAfterTheSectionHasLeft();
    void languageRowSwitchesTheInterface_data();
    void languageRowSwitchesTheInterface();
    void pinLength();
    void pinRowsOnlyForAdministrators();
    void receiptLayoutWritesItsFormat();
    void persistPaymentTypesFollowsTheMiddlewareList_data();
    void persistPaymentTypesFollowsTheMiddlewareList();
    void syncReceiptsOffAsksFirst();
    void gtinPosition();
    void defaultsOfTheInvoiceInputWrittenWhenAbsent();
    void homeRow_data();
    void homeRow();
};

void TestUiGeneralSettings::middlewareSwitch_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("accepted") << QString();
    QTest::newRow("error record") << QStringLiteral("record");
    QTest::newRow("unreadable body") << QStringLiteral("text");
    QTest::newRow("transport failure") << QStringLiteral("transport");
}

void TestUiGeneralSettings::middlewareSwitch()
{
    QFETCH(QString, failure);
    SettingsFixture f;
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    ToggleSwitch* refundCopy = opened.rows->switchOf(QStringLiteral("refundCopy"));
    QVERIFY(refundCopy);
    QVERIFY(!refundCopy->isChecked());

    if (failure == QLatin1String("record"))
        f.sim().failNext(QStringLiteral("settings"), 400,
            mwsim::Json { { "message", "Refused" }, { "statusCode", 400 } }, 1, QStringLiteral("POST"));
    else if (failure == QLatin1String("text"))
        f.sim().failNextWithText(QStringLiteral("settings"), 502, QStringLiteral("<html>bad gateway</html>"),
            1, QStringLiteral("POST"));
    else if (failure == QLatin1String("transport"))
        PosMwUtils::setApiUrlSource([] { return QStringLiteral("http://127.0.0.1:1/api/"); });

    refundCopy->click();
    // Until the middleware has answered, the switch shows what is stored.
    QVERIFY(!refundCopy->isChecked());
    if (failure.isEmpty()) {
        QVERIFY(f.waitForPosts(1));
        QCOMPARE(f.lastSettingsPost(), Json({ { "issueCopyOnRefund", true } }));
        QTRY_VERIFY(refundCopy->isChecked());
        QCOMPARE((*f.ds().deviceSettings)["issueCopyOnRefund"], Json(true));
        QVERIFY(f.alertTexts().isEmpty());
        return;
    }
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("refundCopyError") });
    QVERIFY(!refundCopy->isChecked());
    QCOMPARE((*f.ds().deviceSettings)["issueCopyOnRefund"], Json(false));
}

void TestUiGeneralSettings::noAlertAfterTheSectionHasLeft()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({}, true);
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    QTest::mouseClick(screen->entryRow(QStringLiteral("generalSettings")), Qt::LeftButton);
    auto* page = qobject_cast<SettingsPage*>(f.sheetContent());
    QVERIFY(page);
    auto* rows = qobject_cast<SettingsRows*>(page->body());
    f.sim().delay(QStringLiteral("settings"), 300, 1, QStringLiteral("POST"));
    f.sim().failNext(
        QStringLiteral("settings"), 400, mwsim::Json { { "message", "Refused" } }, 1, QStringLiteral("POST"));
    rows->switchOf(QStringLiteral("autoResetTotalsAndCash"))->click();
    QTest::keyClick(page, Qt::Key_Escape);
    QTRY_VERIFY(!f.sheetContent());
    QTest::qWait(600);
    QVERIFY(f.alertTexts().isEmpty());
}

void TestUiGeneralSettings::languageRowSwitchesTheInterface_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("saved") << false;
    QTest::newRow("refused") << true;
}

void TestUiGeneralSettings::languageRowSwitchesTheInterface()
{
    QFETCH(bool, refused);
    SettingsFixture f;
    Localization localization;
    localization.setLocale(localeForLanguageKey(QStringLiteral("en-US")));
    // The application retranslates every widget on a change of language; so does this test.
    connect(&localization, &Localization::localeChanged, this, [] {
        for (QWidget* widget : QApplication::allWidgets())
            QCoreApplication::postEvent(widget, new QEvent(QEvent::LanguageChange));
    });
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    QCOMPARE(opened.screen->appBar()->titleLabel()->text(), QStringLiteral("Settings"));
    auto* row = qobject_cast<LanguageRow*>(opened.rows->row(QStringLiteral("language")));
    QVERIFY(row);
    QCOMPARE(row->subtitleLabel()->text(), QStringLiteral("English"));

    if (refused)
        f.sim().failNext(QStringLiteral("settings"), 500, mwsim::Json { { "message", "down" } }, 1,
            QStringLiteral("POST"));
    QTest::keyClick(row, Qt::Key_Return);
    QMenu* menu = row->menu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 5);
    QAction* latin = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == QLatin1String("sr-RS"))
            latin = action;
    }
    QVERIFY(latin);
    QCOMPARE(latin->text(), QStringLiteral("Srpski"));
    latin->trigger();
    menu->close();

    QCOMPARE(localization.locale(), localeForLanguageKey(QStringLiteral("sr-RS")));
    QCOMPARE(row->subtitleLabel()->text(), QStringLiteral("Srpski"));
    QTRY_COMPARE(opened.screen->appBar()->titleLabel()->text(), QStringLiteral("Podešavanja"));
    if (refused) {
        QTRY_COMPARE(f.alertTexts().size(), 1);
        QCOMPARE(localization.locale(), localeForLanguageKey(QStringLiteral("sr-RS")));
        return;
    }
    QVERIFY(f.waitForPosts(1));
    QCOMPARE(f.lastSettingsPost(),
        Json(
            { { "applicationLanguage", "sr-RS" }, { "lpfr", Json { { "applicationLanguage", "sr-RS" } } } }));
    QTRY_COMPARE((*f.ds().deviceData)["applicationLanguage"], Json("sr-RS"));
    QCOMPARE((*f.ds().deviceSettings)["applicationLanguage"], Json("sr-RS"));
    QVERIFY(f.alertTexts().isEmpty());
}

void TestUiGeneralSettings::pinLength()
{
    SettingsFixture f;
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    QComboBox* combo = opened.rows->choiceOf(QStringLiteral("selectPinLength"));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 7);
    QCOMPARE(combo->itemText(0), QStringLiteral("4"));
    QCOMPARE(combo->itemText(6), QStringLiteral("10"));
    QCOMPARE(combo->currentText(), QStringLiteral("4"));

    choose(combo, 4);
    QVERIFY(!f.overlay<YesNoDialog>());
    // Escape leaves the length as it is.
    choose(combo, 5);
    QVERIFY(f.overlay<YesNoDialog>(QStringLiteral("pinLengthConfirm")));
    QTest::keyClick(f.overlay<YesNoDialog>(QStringLiteral("pinLengthConfirm")), Qt::Key_Escape);
    QTRY_VERIFY(!f.overlay<YesNoDialog>());
    QCOMPARE(f.settingsPosts(), 0);
    choose(combo, 6);
    QCOMPARE(combo->currentText(), QStringLiteral("4"));
    auto* dialog = f.overlay<YesNoDialog>(QStringLiteral("pinLengthConfirm"));
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), QStringLiteral("pinLengthChangeMessage(p=111111)"));
    dialog->confirmButton()->click();
    QVERIFY(f.waitForPosts(1));
    QCOMPARE(f.lastSettingsPost(), Json({ { "pinLength", 6 } }));
    QTRY_COMPARE(combo->currentText(), QStringLiteral("6"));

    // A refused change keeps the length.
    f.sim().failNext(
        QStringLiteral("settings"), 400, mwsim::Json { { "message", "no" } }, 1, QStringLiteral("POST"));
    choose(combo, 8);
    f.overlay<YesNoDialog>(QStringLiteral("pinLengthConfirm"))->confirmButton()->click();
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("setPinError") });
    QCOMPARE(combo->currentText(), QStringLiteral("6"));
}

void TestUiGeneralSettings::pinRowsOnlyForAdministrators()
{
    SettingsFixture f;
    Opened opened = openGeneral(f, false);
    QVERIFY(opened.rows);
    const QStringList shown = opened.rows->shownKeys();
    QVERIFY(!shown.contains(QStringLiteral("selectPinLength")));
    QVERIFY(!shown.contains(QStringLiteral("pinOnlyLogin")));
    QVERIFY(shown.contains(QStringLiteral("onlineTransaction")));
    QVERIFY(shown.contains(QStringLiteral("pocetnaSetup")));
}

void TestUiGeneralSettings::receiptLayoutWritesItsFormat()
{
    SettingsFixture f;
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    QComboBox* email = opened.rows->choiceOf(QStringLiteral("selectReceiptLayoutEmail"));
    QComboBox* preview = opened.rows->choiceOf(QStringLiteral("selectReceiptLayoutPreview"));
    QCOMPARE(email->currentData().toString(), QStringLiteral("Slip"));
    QCOMPARE(email->currentText(), QStringLiteral("selectReceiptLayoutEmail_Slip"));
    choose(email, QStringLiteral("Invoice"));
    QCOMPARE(f.prefs().getString(QStringLiteral("receiptLayoutEmail")), QStringLiteral("Invoice"));
    QCOMPARE(f.prefs().getString(QStringLiteral("imageFormatEmail")), QStringLiteral("Pdf"));
    choose(preview, QStringLiteral("Slip"));
    QCOMPARE(f.prefs().getString(QStringLiteral("receiptLayoutPreview")), QStringLiteral("Slip"));
    QCOMPARE(f.prefs().getString(QStringLiteral("imageFormatPreview")), QStringLiteral("Png"));
    QCOMPARE(f.settingsPosts(), 0);
}

void TestUiGeneralSettings::persistPaymentTypesFollowsTheMiddlewareList_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << true;
    QTest::newRow("six") << 6 << true;
    QTest::newRow("seven") << 7 << false;
}

void TestUiGeneralSettings::persistPaymentTypesFollowsTheMiddlewareList()
{
    QFETCH(int, count);
    QFETCH(bool, shown);
    SettingsFixture f;
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    Json codes = Json::array();
    for (int i = 0; i < count; ++i)
        codes.push_back(i);
    (*f.ds().deviceSettings)["allowedPaymentTypes"] = codes;
    opened.rows->refresh();
    QCOMPARE(opened.rows->shownKeys().contains(QStringLiteral("persistPaymentTypes")), shown);
}

void TestUiGeneralSettings::syncReceiptsOffAsksFirst()
{
    SettingsFixture f;
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    ToggleSwitch* sync = opened.rows->switchOf(QStringLiteral("onlineTransaction"));
    QVERIFY(sync);
    sync->click();
    QVERIFY(f.waitForPosts(1));
    QCOMPARE(f.lastSettingsPost(), Json({ { "syncReceipts", true } }));
    QTRY_VERIFY(sync->isChecked());

    // Declining leaves it on and sends nothing.
    sync->click();
    auto* confirm = f.overlay<YesNoDialog>(QStringLiteral("syncReceiptsConfirm"));
    QVERIFY(confirm);
    QCOMPARE(confirm->text(), QStringLiteral("transactionAgreementDisable"));
    confirm->backButton()->click();
    QTest::qWait(100);
    QCOMPARE(f.settingsPosts(), 1);
    QVERIFY(sync->isChecked());
    QCOMPARE((*f.ds().deviceSettings)["syncReceipts"], Json(true));

    sync->click();
    f.overlay<YesNoDialog>(QStringLiteral("syncReceiptsConfirm"))->confirmButton()->click();
    QVERIFY(f.waitForPosts(2));
    QCOMPARE(f.lastSettingsPost(), Json({ { "syncReceipts", false } }));
    QTRY_VERIFY(!sync->isChecked());
}

void TestUiGeneralSettings::gtinPosition()
{
    SettingsFixture f;
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    f.ds().deviceSettings->erase("receiptGtinPosition");
    opened.rows->refresh();
    QComboBox* gtin = opened.rows->choiceOf(QStringLiteral("receiptGtinPosition"));
    QCOMPARE(gtin->currentIndex(), -1);
    choose(gtin, QStringLiteral("Left"));
    QVERIFY(f.waitForPosts(1));
    QCOMPARE(f.lastSettingsPost(), Json({ { "receiptGtinPosition", "Left" } }));
    QTRY_COMPARE(gtin->currentData().toString(), QStringLiteral("Left"));
}

void TestUiGeneralSettings::defaultsOfTheInvoiceInputWrittenWhenAbsent()
{
    SettingsFixture f;
    f.prefs().set(pref::vatChangeOnInvoiceAllowed, false);
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    QCOMPARE(f.prefs().getString(QStringLiteral("longPressPrint")), QStringLiteral("enabled"));
    QCOMPARE(f.prefs().getString(QStringLiteral("vatChangeOnInvoiceAllowed")), QStringLiteral("disabled"));
}

void TestUiGeneralSettings::homeRow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("current");
    QTest::newRow("phone") << 500 << false << QStringList { "input", "mostCommon", "list" } << "input";
    QTest::newRow("tablet") << 900 << false << QStringList { "mostCommon", "list" } << "mostCommon";
    QTest::newRow("wide") << 1400 << true << QStringList { "mostCommon", "list" } << "mostCommon";
}

void TestUiGeneralSettings::homeRow()
{
    QFETCH(int, width);
    QFETCH(bool, large);
    QFETCH(QStringList, tabs);
    QFETCH(QString, current);
    SettingsFixture f;
    f.window().resize(width, 900);
    AdaptiveLayoutRoute::instance().setIsLarge(large);
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("generalSettings") });
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsRows* rows = nullptr;
    if (large) {
        QTest::mouseClick(screen->entryRow(QStringLiteral("generalSettings")), Qt::LeftButton);
        auto* page = qobject_cast<SettingsPage*>(f.sheetContent());
        QVERIFY(page);
        rows = qobject_cast<SettingsRows*>(page->body());
    } else {
        rows = SettingsFixture::openTile(screen, QStringLiteral("generalSettings"));
    }
    QVERIFY(rows);
    auto* home = rows->row(QStringLiteral("pocetnaSetup"));
    QVERIFY(home);
    QStringList shown;
    QString marked;
    for (auto* tab : home->findChildren<QPushButton*>()) {
        if (!tab->isVisibleTo(home))
            continue;
        const QString key = tab->objectName().mid(8); // after "homeTab_"
        shown << key;
        if (tab->property("current").toBool())
            marked = key;
    }
    QCOMPARE(shown, tabs);
    QCOMPARE(marked, current);
    auto* theme = home->findChild<QComboBox*>(QStringLiteral("settingsChoice_homeTheme"));
    QCOMPARE(theme->isVisibleTo(home), large);
    // A tap stores its index.
    home->findChild<QPushButton*>(QStringLiteral("homeTab_list"))->click();
    QCOMPARE(f.prefs().getInt(QStringLiteral("homeTabIndex")), 2);
    QVERIFY(home->findChild<QPushButton*>(QStringLiteral("homeTab_list"))->property("current").toBool());
}

QTEST_MAIN(TestUiGeneralSettings)
#include "test_ui_general_settings.moc"
