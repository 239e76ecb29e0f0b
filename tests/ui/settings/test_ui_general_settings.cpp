// The general section against the simulator: a middleware switch through success, refusal, an
// unreadable answer and a transport failure; no alert once the section has left; the language row
// switching the interface language; the PIN length; the receipt layouts; the rows shown by the
// settings map and the administrator flag; the receipt-synchronisation confirmation; a change of
// language reaching every text of the shell, the screen and its section.

#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "localization/screen_retranslator.h"
#include "screens/settings/language_row.h"
#include "screens/settings/settings_page.h"
#include "settings_fixture.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

// Picks the entry whose item data equals the value, as a user would. A value the combo lacks fails
// the test, but QVERIFY returns only from this helper, so the calling test runs on with the
// selection unchanged.
void choose(QComboBox* combo, const QVariant& value)
{
    const int index = combo->findData(value);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so it is
    // emitted by hand. This also fires when the entry was already current, which pinLength relies
    // on when it chooses 4 again.
    Q_EMIT combo->activated(index);
}

// Both pointers are null until filled. rows is looked up only when screen was found, so a test
// that has checked rows may use screen as well.
struct Opened {
    Settings* screen = nullptr;
    SettingsRows* rows = nullptr;
};

// Sets the cashier before the screen is opened, so that the screen is built for that cashier. With
// admin false the same section opens for a cashier who is not an administrator.
Opened openGeneral(SettingsFixture& f, bool admin = true)
{
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("generalSettings") }, admin);
    Opened opened;
    opened.screen = f.openSettings();
    if (opened.screen)
        opened.rows = SettingsFixture::openTile(opened.screen, QStringLiteral("generalSettings"));
    return opened;
}

// Every text the visible widgets under `root` show or speak, each with the widget it is on.
QList<std::pair<QString, const QWidget*>> shownTexts(const QWidget* root)
{
    QList<std::pair<QString, const QWidget*>> texts;
    // findChildren goes through all levels below root but leaves root itself out, so a tooltip or
    // accessible name set on root is not collected.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        // isVisibleTo asks whether the widget would show if root were shown, so the result does
        // not depend on root itself being on screen. A widget inside a hidden container is skipped
        // too.
        if (!widget->isVisibleTo(root))
            continue;
        // Texts are trimmed and blank ones dropped. leftBehind trims the translators' texts in the
        // same way, because the two are compared as whole strings.
        const auto add = [&texts, widget](const QString& text) {
            if (!text.trimmed().isEmpty())
                texts.append({ text.trimmed(), widget });
        };
        add(widget->toolTip());
        add(widget->accessibleName());
        add(widget->accessibleDescription());
        if (auto* label = qobject_cast<const QLabel*>(widget))
            add(Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                   : label->text());
        else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            add(button->text());
        else if (auto* group = qobject_cast<const QGroupBox*>(widget))
            add(group->title());
        else if (auto* edit = qobject_cast<const QLineEdit*>(widget))
            add(edit->placeholderText());
        else if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
            // Takes each entry rather than the current one alone, since a stale entry further down
            // the list would otherwise go unnoticed until the list is opened.
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        } else if (auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        }
    }
    return texts;
}

// The texts under `root` that are a text of the locale left and no text of the locale now shown.
QStringList leftBehind(const QWidget* root, const JsonTranslator& previous, const JsonTranslator& next)
{
    // Both locales are turned into sets of trimmed texts. A shown text counts only when it is in
    // the first set and missing from the second, so a word spelled the same in both languages is
    // not reported, and neither is text found in neither, such as a number or a name from the
    // data.
    QSet<QString> previousTexts;
    for (const QString& text : previous.texts())
        previousTexts.insert(text.trimmed());
    QSet<QString> nextTexts;
    for (const QString& text : next.texts())
        nextTexts.insert(text.trimmed());
    QStringList found;
    // Each finding reads "text (class objectName)", so a failure message leads straight to the
    // widget that kept its old text.
    for (const auto& [text, widget] : shownTexts(root)) {
        if (previousTexts.contains(text) && !nextTexts.contains(text))
            found.append(QStringLiteral("%1 (%2 %3)").arg(text, QString::fromLatin1(widget->metaObject()->className()),
                                                          widget->objectName()));
    }
    return found;
}

} // namespace

// Each test builds its own SettingsFixture. A slot ending in _data fills a table, and Qt Test runs
// the slot of the same name once per row, with QFETCH reading the columns by name and type. The
// column names and types in the two must therefore agree.
class TestUiGeneralSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void middlewareSwitch_data();
    void middlewareSwitch();
    void noAlertAfterTheSectionHasLeft();
    void languageRowSwitchesTheInterface_data();
    void languageRowSwitchesTheInterface();
    void languageMenuByKeyStartsOnTheCurrentLanguage_data();
    void languageMenuByKeyStartsOnTheCurrentLanguage();
    void everyTextFollowsTheLanguage();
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
    // The row without a failure name is the success case. The other three names select which fault
    // is set up before the click, and must match the strings compared in the test.
    QTest::addColumn<QString>("failure");
    QTest::newRow("accepted") << QString();
    QTest::newRow("error record") << QStringLiteral("record");
    QTest::newRow("unreadable body") << QStringLiteral("text");
    QTest::newRow("transport failure") << QStringLiteral("transport");
}

// The three kinds of failure share one ending: a single refundCopyError alert, the switch off and
// the stored setting still false. Only a successful answer may move the switch.
void TestUiGeneralSettings::middlewareSwitch()
{
    QFETCH(QString, failure);
    SettingsFixture f;
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    ToggleSwitch* refundCopy = opened.rows->switchOf(QStringLiteral("refundCopy"));
    QVERIFY(refundCopy);
    QVERIFY(!refundCopy->isChecked());

    // The fault has to be in place before the click, because the click is what sends the request.
    // The transport case points the API at port 1 of the local machine, where the connection is
    // expected to fail, so the simulator is never reached.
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
        // The row is called refundCopy but the setting it posts and stores is issueCopyOnRefund.
        // Once the post has arrived, the switch is still polled, since the answer has yet to
        // travel back through the event loop.
        QVERIFY(f.waitForPosts(1));
        QCOMPARE(f.lastSettingsPost(), Json({ { "issueCopyOnRefund", true } }));
        QTRY_VERIFY(refundCopy->isChecked());
        QCOMPARE((*f.ds().deviceSettings)["issueCopyOnRefund"], Json(true));
        QVERIFY(f.alertTexts().isEmpty());
        return;
    }
    // Waiting for the alert first matters: it shows that the request has ended, so the two checks
    // after it look at the final state and not at a switch that is merely still waiting.
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("refundCopyError") });
    QVERIFY(!refundCopy->isChecked());
    QCOMPARE((*f.ds().deviceSettings)["issueCopyOnRefund"], Json(false));
}

void TestUiGeneralSettings::noAlertAfterTheSectionHasLeft()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({}, true);
    // In the large layout the section opens as a page in a sheet, which Escape can close while the
    // request is still under way.
    AdaptiveLayoutRoute::instance().setIsLarge(true);
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    QTest::mouseClick(screen->entryRow(QStringLiteral("generalSettings")), Qt::LeftButton);
    auto* page = qobject_cast<SettingsPage*>(f.sheetContent());
    QVERIFY(page);
    auto* rows = qobject_cast<SettingsRows*>(page->body());
    // The delay and the refusal are both meant for the one POST sent by the click below. The 300
    // ms leave time to close the sheet before the refusal comes back.
    f.sim().delay(QStringLiteral("settings"), 300, 1, QStringLiteral("POST"));
    f.sim().failNext(
        QStringLiteral("settings"), 400, mwsim::Json { { "message", "Refused" } }, 1, QStringLiteral("POST"));
    rows->switchOf(QStringLiteral("autoResetTotalsAndCash"))->click();
    QTest::keyClick(page, Qt::Key_Escape);
    QTRY_VERIFY(!f.sheetContent());
    // 600 ms is twice the delay of the answer, so the refusal has had time to arrive before the
    // alerts are checked. With a shorter wait the test could pass without the late answer ever
    // being handled.
    QTest::qWait(600);
    QVERIFY(f.alertTexts().isEmpty());
}

void TestUiGeneralSettings::languageRowSwitchesTheInterface_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("saved") << false;
    QTest::newRow("refused") << true;
}

// The interface changes language at once, without waiting for the middleware. If the save is
// refused, one alert appears and the new language stays; it is not rolled back.
void TestUiGeneralSettings::languageRowSwitchesTheInterface()
{
    QFETCH(bool, refused);
    SettingsFixture f;
    Localization localization;
    localization.setLocale(localeForLanguageKey(QStringLiteral("en-US")));
    ScreenRetranslator retranslator(localization);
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
    // The action is found by its language key, not by its position or its text, so reordering the
    // menu does not break this test.
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == QLatin1String("sr-RS"))
            latin = action;
    }
    QVERIFY(latin);
    QCOMPARE(latin->text(), QStringLiteral("Srpski"));
    // trigger() runs the action but does not dismiss the popup, so the menu is closed separately.
    latin->trigger();
    menu->close();

    // Compared without polling on purpose: the locale and the row's subtitle must already have
    // changed when trigger() returns. The title of the app bar is allowed to follow a little
    // later.
    QCOMPARE(localization.locale(), localeForLanguageKey(QStringLiteral("sr-RS")));
    QCOMPARE(row->subtitleLabel()->text(), QStringLiteral("Srpski"));
    QTRY_COMPARE(opened.screen->appBar()->titleLabel()->text(), QStringLiteral("Podešavanja"));
    if (refused) {
        QTRY_COMPARE(f.alertTexts().size(), 1);
        QCOMPARE(localization.locale(), localeForLanguageKey(QStringLiteral("sr-RS")));
        return;
    }
    QVERIFY(f.waitForPosts(1));
    // The language is posted twice in one body, at the top level and again inside lpfr. After
    // success it must be found in both deviceData and deviceSettings.
    QCOMPARE(f.lastSettingsPost(),
        Json(
            { { "applicationLanguage", "sr-RS" }, { "lpfr", Json { { "applicationLanguage", "sr-RS" } } } }));
    QTRY_COMPARE((*f.ds().deviceData)["applicationLanguage"], Json("sr-RS"));
    QCOMPARE((*f.ds().deviceSettings)["applicationLanguage"], Json("sr-RS"));
    QVERIFY(f.alertTexts().isEmpty());
}

// The language menu opened by a key lists the languages as choices with the current one checked
// and starts on it, whichever it is; Return then chooses the language highlighted, once.
void TestUiGeneralSettings::languageMenuByKeyStartsOnTheCurrentLanguage_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next"); // one Down further
    // next is the entry directly below current in the menu, so these pairs depend on the order in
    // which the languages are listed.
    QTest::newRow("first") << QStringLiteral("sr-Cyrl-RS") << QStringLiteral("sr-RS");
    QTest::newRow("middle") << QStringLiteral("en-US") << QStringLiteral("ru-RU");
}

// Traced for the second row: the menu opens on en-US, Down moves to ru-RU, and Return sets the
// locale to ru-RU and posts applicationLanguage "ru-RU".
void TestUiGeneralSettings::languageMenuByKeyStartsOnTheCurrentLanguage()
{
    QFETCH(QString, current);
    QFETCH(QString, next);
    keyboard::install();
    SettingsFixture f;
    Localization localization;
    localization.setLocale(localeForLanguageKey(current));
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    auto* row = qobject_cast<LanguageRow*>(opened.rows->row(QStringLiteral("language")));
    QVERIFY(row);
    row->setFocus();

    QTest::keyClick(row, Qt::Key_Return);
    QMenu* menu = row->menu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // Collecting the checked keys and comparing them with a list of one proves both that the
    // current language is checked and that no other is.
    QStringList checked;
    for (const QAction* action : menu->actions()) {
        QVERIFY(action->isCheckable());
        if (action->isChecked())
            checked << action->data().toString();
    }
    QCOMPARE(checked, QStringList { current });
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->data().toString(), current);

    QTest::keyClick(menu, Qt::Key_Down);
    // The spy is attached just before Return, so its count covers that key press alone. A count of
    // 2 would mean that the key was handled twice.
    QSignalSpy chosen(menu, &QMenu::triggered);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(localization.locale(), localeForLanguageKey(next));
    QVERIFY(f.waitForPosts(1));
    // waitForPosts(1) is satisfied by the first post, so a short further wait gives an unwanted
    // second one time to show up before the count is compared.
    QTest::qWait(50);
    QCOMPARE(f.settingsPosts(), 1);
    QCOMPARE(f.lastSettingsPost()["applicationLanguage"], Json(next.toStdString()));
}

// The shell on its settings menu at 900 pixels, the rail beside it, the general section open: after
// each choice of language, and back to the first, no text is left in the language before it.
void TestUiGeneralSettings::everyTextFollowsTheLanguage()
{
    SettingsFixture f;
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("generalSettings") }, true);
    Localization localization;
    localization.setLocale(localeForLanguageKey(QStringLiteral("sr-Cyrl-RS")));
    ScreenRetranslator retranslator(localization);
    Settings* screen = f.openShellSettings(900, 800);
    QVERIFY(screen);
    QTest::mouseClick(screen->entryRow(QStringLiteral("generalSettings")), Qt::LeftButton);
    LanguageRow* row = nullptr;
    // The search is repeated at each poll because the assignment is part of the condition. When it
    // succeeds, row holds the visible language row that the loop below uses throughout.
    QTRY_VERIFY((row = f.window().findChild<LanguageRow*>()) && row->isVisible());
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/language_switch");
    // QPixmap::save does not create missing folders, so the path is made first; a picture that
    // cannot be saved fails the test.
    QDir().mkpath(pictures);

    // The walk starts from sr-Cyrl-RS and ends on it, so each of the five languages is once the
    // one left and once the one entered.
    for (const char* key : { "ru-RU", "sr-RS", "zh-CN", "en-US", "sr-Cyrl-RS" }) {
        // Taken before the choice. The shared pointer keeps the old translator alive after the
        // localization has moved on to the next one, and its texts are needed for the comparison.
        const std::shared_ptr<const JsonTranslator> previous = localization.translator();
        row->choose(localeForLanguageKey(QString::fromLatin1(key)));
        QCOMPARE(localization.locale(), localeForLanguageKey(QString::fromLatin1(key)));
        QTest::qWait(50);
        // The same row pointer serves all five rounds, so a change of language must keep the open
        // section in place rather than close it.
        QVERIFY(row->isVisible());
        QVERIFY(f.window().grab().save(pictures + QLatin1Char('/') + QLatin1String(key) + QStringLiteral(".png")));
        const QStringList left = leftBehind(&f.window(), *previous, *localization.translator());
        QVERIFY2(left.isEmpty(), qPrintable(QLatin1String(key) + QStringLiteral(": ") + left.join(QStringLiteral(" | "))));
    }
}

void TestUiGeneralSettings::pinLength()
{
    SettingsFixture f;
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    QComboBox* combo = opened.rows->choiceOf(QStringLiteral("selectPinLength"));
    QVERIFY(combo);
    // Lengths 4 to 10 inclusive make seven entries, 4 at index 0 and 10 at index 6.
    QCOMPARE(combo->count(), 7);
    QCOMPARE(combo->itemText(0), QStringLiteral("4"));
    QCOMPARE(combo->itemText(6), QStringLiteral("10"));
    QCOMPARE(combo->currentText(), QStringLiteral("4"));

    // Choosing the length already in force must not ask for confirmation.
    choose(combo, 4);
    QVERIFY(!f.overlay<YesNoDialog>());
    // Escape leaves the length as it is.
    choose(combo, 5);
    QVERIFY(f.overlay<YesNoDialog>(QStringLiteral("pinLengthConfirm")));
    QTest::keyClick(f.overlay<YesNoDialog>(QStringLiteral("pinLengthConfirm")), Qt::Key_Escape);
    QTRY_VERIFY(!f.overlay<YesNoDialog>());
    QCOMPARE(f.settingsPosts(), 0);
    // The combo goes back to 4 while the question is open and moves to 6 only after the middleware
    // has accepted. The message carries a sample PIN of the chosen length, so 6 gives 111111.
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

// The cashier still has the general section, only without the administrator flag. The two rows
// expected to remain show that the PIN rows were filtered out and that the list is not simply
// empty.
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

// Each choice writes two local preferences, the layout and the image format that goes with it:
// Invoice for e-mail stores Pdf, Slip for the preview stores Png. Nothing is posted to the
// middleware.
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
    // The rows sit on both edges of the range: the setting is offered for 1 to 6 allowed payment
    // types and hidden for 0 and for 7.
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
    // Only the number of entries matters here, so the codes are just 0 to count - 1. Starting from
    // an explicit array keeps the case of zero an empty array instead of a null value.
    Json codes = Json::array();
    for (int i = 0; i < count; ++i)
        codes.push_back(i);
    (*f.ds().deviceSettings)["allowedPaymentTypes"] = codes;
    // The settings were changed directly in the data store, so the rows are told to read them
    // again.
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
    // Turning the synchronisation on posts straight away with no question; only turning it off
    // opens the confirmation.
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
    // The pause gives a post sent by mistake time to arrive. The count must stay at 1, which is
    // the earlier post that turned the switch on.
    QTest::qWait(100);
    QCOMPARE(f.settingsPosts(), 1);
    QVERIFY(sync->isChecked());
    QCOMPARE((*f.ds().deviceSettings)["syncReceipts"], Json(true));

    sync->click();
    f.overlay<YesNoDialog>(QStringLiteral("syncReceiptsConfirm"))->confirmButton()->click();
    // The posts are counted from the start of the test, so the confirmed switch-off is the second.
    QVERIFY(f.waitForPosts(2));
    QCOMPARE(f.lastSettingsPost(), Json({ { "syncReceipts", false } }));
    QTRY_VERIFY(!sync->isChecked());
}

void TestUiGeneralSettings::gtinPosition()
{
    SettingsFixture f;
    Opened opened = openGeneral(f);
    QVERIFY(opened.rows);
    // With the setting removed, the combo must show no selection at all, index -1, rather than
    // pretend that its first entry is stored.
    f.ds().deviceSettings->erase("receiptGtinPosition");
    opened.rows->refresh();
    QComboBox* gtin = opened.rows->choiceOf(QStringLiteral("receiptGtinPosition"));
    QCOMPARE(gtin->currentIndex(), -1);
    choose(gtin, QStringLiteral("Left"));
    QVERIFY(f.waitForPosts(1));
    QCOMPARE(f.lastSettingsPost(), Json({ { "receiptGtinPosition", "Left" } }));
    QTRY_COMPARE(gtin->currentData().toString(), QStringLiteral("Left"));
}

// One preference is stored before the section opens and the other is not touched by the test.
// Afterwards the stored false reads as "disabled", so opening has not turned it on, while
// longPressPrint reads as "enabled".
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
    // The input tab is offered only at the phone width. In each row the first visible tab is the
    // one expected to be marked as current.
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
    // The window width and the layout flag are both set before the screen is opened, so that the
    // home row is built for them from the start.
    f.window().resize(width, 900);
    AdaptiveLayoutRoute::instance().setIsLarge(large);
    f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("generalSettings") });
    Settings* screen = f.openSettings();
    QVERIFY(screen);
    SettingsRows* rows = nullptr;
    // The large layout shows the section as a page in a sheet, so the rows are reached through the
    // page's body; in the other layouts openTile returns them directly.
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
    // Hidden tabs are left out, and the visible ones are compared in the order findChildren
    // returns them, so the order of the tabs is checked along with their presence.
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
    // The theme choice exists in the row at each width but is visible only in the large layout.
    QCOMPARE(theme->isVisibleTo(home), large);
    // A tap stores its index.
    home->findChild<QPushButton*>(QStringLiteral("homeTab_list"))->click();
    // The stored index counts all three tabs, input 0, mostCommon 1 and list 2, even where input
    // is hidden. At 900 pixels list is the second tab shown, yet 2 is stored and not 1.
    QCOMPARE(f.prefs().getInt(QStringLiteral("homeTabIndex")), 2);
    QVERIFY(home->findChild<QPushButton*>(QStringLiteral("homeTab_list"))->property("current").toBool());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestUiGeneralSettings)
#include "test_ui_general_settings.moc"
