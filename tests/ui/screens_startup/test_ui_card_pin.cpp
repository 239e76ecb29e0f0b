/*
 * Exercises the card PIN screen in its two forms: a keypad for a four digit PIN and, when the
 * device settings have vpfrEnabled, a text field for a six character PAK. A test that opens the
 * screen builds a StartupFixture on the shared m_sim, prepares settings, modes or replies, then
 * opens the route and acts on the widgets. Results are read from the screen's labels and
 * controller, the navigator's route and the journal of pin/internal requests. Replies arrive
 * through the event loop, so whatever depends on them is awaited with the QTRY macros. Two more
 * tests check the information text and PakField without opening the screen.
 */
#include "startup_fixture.h"
#include "keyboard/keyboard.h"
#include "support/json_test_output.h"

#include "keyboard/tool_button_keys.h"
#include "screens/card_pin/card_pin.h"
#include "screens/card_pin/card_pin_info.h"
#include "utils/text_controller.h"
#include "widgets/home/pin_dots.h"
#include "widgets/keyboard_button.h"
#include "widgets/numeric_keyboard.h"
#include "widgets/pak_field.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Presses the on-screen keys, so it needs the keypad form: keyboard() is null in the PAK form. The
// string may hold decimal digits only, because digitValue() gives -1 for other characters. An
// empty string presses nothing, which the "empty" row relies on.
void typePin(CardPin* screen, const QString& digits)
{
    for (const QChar digit : digits)
        screen->keyboard()->digitKey(digit.digitValue())->press();
}

// Qt keeps ownership of the returned interface, so callers do not delete it. They use the result
// without a null check and must pass a live widget.
QAccessibleInterface* spoken(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Counts what reached the simulator, whether it was accepted or refused. The cast gives QCOMPARE
// an int on both sides, as size() is a qsizetype.
int pinRequests(const SimHarness& sim)
{
    return static_cast<int>(sim.journal(QStringLiteral("pin/internal")).size());
}

} // namespace

class TestUiCardPin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void localRefusalsBeforeAnyCall_data();
    void localRefusalsBeforeAnyCall();
    void processorRefusals_data();
    void processorRefusals();
    void acceptedPinReturnsToTheLoader();
    void pakIsUpperCasedAndSentOnTheSixthCharacter();
    void wrongPak();
    void eyeStateSurvivesTheNextStart();
    void informationText_data();
    void informationText();
    void headerShowsTheInformationDialog();
    void closeGoesHome();
    void keyboardReachesEveryControl_data();
    void keyboardReachesEveryControl();
    void pakFieldCells();

private:
    // One harness serves the whole run. The tests compare journal sizes with plain 0 or 1, so
    // requests of an earlier test must be gone when a new fixture starts.
    SimHarness m_sim;
};

// Both entries are shorter than the four digits that send a PIN, so the confirm key has to be
// pressed. Nothing typed and too little typed give different messages.
void TestUiCardPin::localRefusalsBeforeAnyCall_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "requiredPin";
    QTest::newRow("three digits") << "123" << "wrongPIN";
}

void TestUiCardPin::localRefusalsBeforeAnyCall()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    StartupFixture f(m_sim);
    auto* screen = f.open<CardPin>(QStringLiteral("cardPin"));
    QVERIFY(!screen->isVpfr());
    QCOMPARE(screen->codeLength(), 4);
    // Expected texts are translation keys, with parameters in brackets where there are some, so
    // the checks do not depend on the wording of a language.
    QCOMPARE(screen->promptLabel()->text(), QStringLiteral("insertSecurePin"));
    QVERIFY(!screen->statusLabel()->isVisibleTo(screen));
    typePin(screen, typed);
    screen->keyboard()->rightKey()->press();
    QCOMPARE(screen->pinMessage(), message);
    QCOMPARE(screen->promptLabel()->text(), message);
    // The dash stands where a status code would be: no request was made, so there is none to show.
    QCOMPARE(screen->statusLabel()->text(), QStringLiteral("wrongPINStatusCode(sw=-)"));
    QVERIFY(screen->statusLabel()->isVisibleTo(screen));
    QCOMPARE(screen->pinController()->text(), QString());
    // Gives a request sent by mistake time to reach the journal. Without the wait the count could
    // be 0 simply because the call was still on its way.
    QTest::qWait(50);
    QCOMPARE(pinRequests(m_sim), 0);
}

void TestUiCardPin::processorRefusals_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<Json>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("statusLine");
    // The refusal is in the body, not in the HTTP status, which is 200. statusCode 2100 ends up in
    // the message key, attemptsLeft becomes p=2 and secureElementStatusCode becomes sw=63C2.
    QTest::newRow("PIN invalid with attempts left")
        << 200 << Json { { "statusCode", "2100" }, { "secureElementStatusCode", "63C2" }, { "attemptsLeft", 2 } }
        << "wrongPIN_2100" << "wrongPINAttemptsStatusCode(p=2, sw=63C2)";
    // This body has no statusCode, so the message key ends in 9999. The HTTP status 500 takes the
    // place of the sw value, and without attemptsLeft the line without attempts is used.
    QTest::newRow("middleware cannot reach the processor")
        << 500 << Json { { "message", "no processor" } } << "wrongPIN_9999" << "wrongPINStatusCode(sw=500)";
}

void TestUiCardPin::processorRefusals()
{
    QFETCH(int, httpStatus);
    QFETCH(Json, answer);
    QFETCH(QString, message);
    QFETCH(QString, statusLine);
    StartupFixture f(m_sim);
    // Scripted for this path alone, so the requests the screen makes while loading do not use the
    // reply up.
    m_sim.failNext(QStringLiteral("pin/internal"), httpStatus, answer);
    auto* screen = f.open<CardPin>(QStringLiteral("cardPin"));
    QSignalSpy refused(screen, &CardPin::refused);
    // No confirm key follows: the fourth digit sends the PIN by itself. The spy has to exist
    // before that, since it records only later signals.
    typePin(screen, QStringLiteral("9876"));
    QTRY_COMPARE(refused.count(), 1);
    QCOMPARE(pinRequests(m_sim), 1);
    QCOMPARE(screen->pinMessage(), message);
    QCOMPARE(screen->statusLabel()->text(), statusLine);
    // A refused PIN is wiped from the controller and the dots, so the next attempt starts empty on
    // the same page.
    QCOMPARE(screen->pinController()->text(), QString());
    QCOMPARE(screen->pinDots()->text(), QString());
    QCOMPARE(f.navigator()->currentPage(), screen);
    f.screenshot(QStringLiteral("card-pin-refused"));
}

void TestUiCardPin::acceptedPinReturnsToTheLoader()
{
    StartupFixture f(m_sim);
    QVERIFY(m_sim.setModes(Json { { "pinRequired", true }, { "pin", "1234" } }));
    // Success destroys the page. QPointer then turns null, which the wait below relies on; a plain
    // pointer would be left dangling.
    QPointer<CardPin> screen = f.open<CardPin>(QStringLiteral("cardPin"));
    QTRY_VERIFY(screen->dataLoaded());
    f.screenshot(QStringLiteral("card-pin-lpfr"));
    typePin(screen, QStringLiteral("1234"));
    QTRY_VERIFY(!screen);
    QCOMPARE(f.topRoute(), QStringLiteral("loaderPage"));
    QCOMPARE(pinRequests(m_sim), 1);
}

void TestUiCardPin::pakIsUpperCasedAndSentOnTheSixthCharacter()
{
    StartupFixture f(m_sim);
    // Must be set before the route is opened, as the form and the code length are checked straight
    // afterwards, without waiting.
    f.data().deviceSettings = Json { { "vpfrEnabled", true } };
    QVERIFY(m_sim.setModes(Json { { "pacMissing", true }, { "pac", "AB12CD" } }));
    QPointer<CardPin> screen = f.open<CardPin>(QStringLiteral("cardPin"));
    QVERIFY(screen->isVpfr());
    QCOMPARE(screen->codeLength(), 6);
    QVERIFY(screen->pakField());
    QVERIFY(!screen->keyboard());
    QCOMPARE(screen->promptLabel()->text(), QStringLiteral("insertSecurePak"));
    QTRY_VERIFY(screen->pakField()->hasFocus());
    // Five of six characters: they are stored in upper case and masked in the cells, and nothing
    // is sent yet.
    QTest::keyClicks(screen->pakField(), QStringLiteral("ab12c"));
    QCOMPARE(screen->pinController()->text(), QStringLiteral("AB12C"));
    QCOMPARE(screen->pakField()->cellText(0), QStringLiteral("●"));
    f.screenshot(QStringLiteral("card-pin-vpfr"));
    QCOMPARE(pinRequests(m_sim), 0);
    // The sixth character completes the code and sends it, without a confirm key.
    QTest::keyClicks(screen->pakField(), QStringLiteral("d"));
    QTRY_VERIFY(!screen);
    const auto requests = m_sim.journal(QStringLiteral("pin/internal"));
    QCOMPARE(requests.size(), qsizetype(1));
    // The PAK travels under the same "pin" name as a PIN. Parsing and dumping again makes the
    // comparison independent of spacing in the body.
    QCOMPARE(Json::parse(requests.first().body.toStdString()).dump(), Json({ { "pin", "AB12CD" } }).dump());
    QCOMPARE(f.topRoute(), QStringLiteral("loaderPage"));
}

void TestUiCardPin::wrongPak()
{
    StartupFixture f(m_sim);
    f.data().deviceSettings = Json { { "vpfrEnabled", true } };
    QVERIFY(m_sim.setModes(Json { { "pacMissing", true }, { "pac", "AB12CD" } }));
    auto* screen = f.open<CardPin>(QStringLiteral("cardPin"));
    QSignalSpy refused(screen, &CardPin::refused);
    // Six characters, so the code is complete and goes to the simulator, which accepts only
    // AB12CD. This is the single request counted at the end.
    QTest::keyClicks(screen->pakField(), QStringLiteral("zz99zz"));
    QTRY_COMPARE(refused.count(), 1);
    QCOMPARE(screen->pinMessage(), QStringLiteral("wrongPAK"));
    QCOMPARE(screen->pinController()->text(), QString());
    QVERIFY(screen->pakField()->hasFocus());
    // A short PAK is refused before any call.
    QTest::keyClicks(screen->pakField(), QStringLiteral("ab1"));
    // Called directly, because three characters do not complete the field and so would not be
    // submitted by typing.
    screen->submitPin(screen->pinController()->text());
    QCOMPARE(screen->pinMessage(), QStringLiteral("wrongPAK"));
    QCOMPARE(pinRequests(m_sim), 1);
}

void TestUiCardPin::eyeStateSurvivesTheNextStart()
{
    StartupFixture f(m_sim);
    auto* first = f.open<CardPin>(QStringLiteral("cardPin"));
    QVERIFY(!first->showCode());
    // Two digits leave the PIN incomplete, so the page stays open while the eye is switched.
    typePin(first, QStringLiteral("12"));
    first->eyeButton()->click();
    QVERIFY(first->showCode());
    QVERIFY(first->pinDots()->showText());
    QCOMPARE(f.prefs().get(pref::cardPinIsVisible), true);
    // The new page gets the state through the stored preference, not from the old page. Do not use
    // first after this line, since its page has been replaced.
    f.navigator()->pushReplacementNamed(QStringLiteral("cardPin"));
    auto* second = qobject_cast<CardPin*>(f.navigator()->currentPage());
    QVERIFY(second);
    QVERIFY(second->showCode());
    second->eyeButton()->click();
    QCOMPARE(f.prefs().get(pref::cardPinIsVisible), false);
}

void TestUiCardPin::informationText_data()
{
    QTest::addColumn<Json>("certificate"); // null: none could be read
    QTest::addColumn<bool>("vpfr");
    QTest::addColumn<bool>("internal");
    QTest::addColumn<QString>("text");

    // validFrom has to come out as 01.01.2024 08:30:00, without the milliseconds. validTo cannot
    // be read as a date and has to become a dash.
    const Json certificate = Json { { "tin", "RS100000001" }, { "name", "Prodavnica" }, { "location", "Radnja 1" },
                                    { "address", "Ulica 1" }, { "city", "Beograd" },
                                    { "validFrom", "2024-01-01T08:30:00.000" }, { "validTo", "no date" } };
    QTest::newRow("no certificate")
        << Json(nullptr) << false << false << "UID-1 (lpfr)\nvalidFrom: -\nvalidTo: -";
    // A tin without a name counts as no certificate: the whole address block is left out,
    // including the tin.
    QTest::newRow("certificate without a name")
        << Json { { "tin", "RS1" } } << true << false << "UID-1 (vpfr)\nvalidFrom: -\nvalidTo: -";
    QTest::newRow("certificate, local processor with its applet")
        << certificate << false << true
        << "RS100000001\nProdavnica\nRadnja 1\nUlica 1\nBeograd\n\nUID-1 (lpfr)\nvalidFrom: 01.01.2024 08:30:00\n"
           "validTo: -\nversion: 3.2";
    // A name is enough for the block. Its five lines (tin, name, location, address, city) are kept
    // even when empty, followed by a blank line, hence one line break before X and five after it.
    // The version line is missing although an applet version is supplied.
    QTest::newRow("virtual processor shows no applet")
        << Json { { "name", "X" } } << true << true << "\nX\n\n\n\n\nUID-1 (vpfr)\nvalidFrom: -\nvalidTo: -";
}

void TestUiCardPin::informationText()
{
    QFETCH(Json, certificate);
    QFETCH(bool, vpfr);
    QFETCH(bool, internal);
    QFETCH(QString, text);
    // There is no StartupFixture here, so the test translator is installed for the length of this
    // function.
    FakeTranslator::Scope translator;
    CardPinInfo info;
    // For null the member stays unset, so that an unread certificate differs from one with empty
    // fields.
    if (!certificate.is_null())
        info.certificate = certificate;
    Status status;
    status.uid = QStringLiteral("UID-1");
    info.status = status;
    if (internal) {
        InternalStatus internalStatus;
        internalStatus.appletVersion = QStringLiteral("3.2");
        info.internalStatus = internalStatus;
    }
    info.isVpfr = vpfr;
    QCOMPARE(info.text(), text);
}

void TestUiCardPin::headerShowsTheInformationDialog()
{
    StartupFixture f(m_sim);
    // Has to be scripted before the screen opens and starts loading. Without a certificate the
    // header button shows a dash.
    m_sim.failNext(QStringLiteral("certificate"), 500, Json { { "message", "none" } });
    auto* screen = f.open<CardPin>(QStringLiteral("cardPin"));
    QTRY_VERIFY(screen->dataLoaded());
    QCOMPARE(screen->headerButton()->text(), QStringLiteral("-"));
    screen->headerButton()->click();
    YesNoDialog* dialog = nullptr;
    for (QWidget* overlay : f.navigator()->overlays())
        dialog = dialog ? dialog : qobject_cast<YesNoDialog*>(overlay);
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), QStringLiteral("- (lpfr)\nvalidFrom: -\nvalidTo: -\nversion: 3.2"));
    // The dialog only informs, so a second button must be either absent or hidden.
    QVERIFY(!dialog->backButton() || !dialog->backButton()->isVisible());
    f.screenshot(QStringLiteral("card-pin-information"));
    dialog->confirmButton()->click();
    QTRY_COMPARE(f.navigator()->overlayCount(), 0);
}

void TestUiCardPin::closeGoesHome()
{
    StartupFixture f(m_sim);
    QPointer<CardPin> screen = f.open<CardPin>(QStringLiteral("cardPin"));
    screen->closeButton()->click();
    QTRY_VERIFY(!screen);
    QCOMPARE(f.topRoute(), QStringLiteral("route:"));
    // Closing the screen hands no arguments to the page it returns to.
    QVERIFY(f.homeArguments().isEmpty());
}

void TestUiCardPin::keyboardReachesEveryControl_data()
{
    QTest::addColumn<bool>("vpfr");
    QTest::addColumn<QStringList>("stops"); // from the code entry on, in reading order after it
    // The list is a ring of object names starting at the widget focused on opening. With the
    // keypad the eye comes last, reached when Tab wraps round; in the PAK form it directly follows
    // the field.
    QTest::newRow("local: keypad") << false
                                   << QStringList { "cardPinKeyboard", "cardPinHelp", "cardPinClose", "cardPinHeader",
                                                    "cardPinEye" };
    QTest::newRow("virtual: PAK field")
        << true << QStringList { "pakField", "cardPinEye", "cardPinHelp", "cardPinClose", "cardPinHeader" };
}

// Without a mouse: Tab visits every control in reading order, each named; Escape never leaves;
// Space and Enter act as a tap; the help button shows its focus on the coloured ground.
void TestUiCardPin::keyboardReachesEveryControl()
{
    QFETCH(bool, vpfr);
    QFETCH(QStringList, stops);
    keyboard::install(); // as the application does: Enter presses a focused icon button
    StartupFixture f(m_sim);
    if (vpfr)
        f.data().deviceSettings = Json { { "vpfrEnabled", true } };
    QPointer<CardPin> screen = f.open<CardPin>(QStringLiteral("cardPin"));
    QTRY_VERIFY(screen->dataLoaded());
    // The focus may arrive later than the page, and until then focusWidget() can be null, so the
    // wait compares an empty name instead.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), stops.first());
    QWidget* help = screen->findChild<QWidget*>(QStringLiteral("cardPinHelp"));
    // Taken while the focus is still on the first stop; it is the baseline for judging the focus
    // mark in the loop.
    const QImage helpUnfocused = f.grabAround(help);

    QStringList visited;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        visited << (focused ? focused->objectName() : QStringLiteral("<none>"));
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(f.navigator()->currentPage(), screen.data());
        if (focused == help)
            QVERIFY(StartupFixture::strongestChange(helpUnfocused, f.grabAround(help)) >= 3.0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, stops);
    // Five stops and five Tabs bring the focus back to the start. A control not in the list would
    // break the ring.
    QCOMPARE(QApplication::focusWidget()->objectName(), stops.first());

    QCOMPARE(spoken(screen->closeButton())->text(QAccessible::Name), QStringLiteral("close"));
    QCOMPARE(spoken(screen->headerButton())->text(QAccessible::Name),
             vpfr ? QStringLiteral("- (vpfr)") : QStringLiteral("- (lpfr)"));
    QCOMPARE(spoken(screen->headerButton())->text(QAccessible::Description), QStringLiteral("infoView"));
    QAccessibleInterface* eye = spoken(screen->eyeButton());
    QCOMPARE(eye->text(QAccessible::Name), QStringLiteral("showPin"));
    QVERIFY(eye->state().checkable);
    QVERIFY(!eye->state().checked);

    // The Tab reason makes the focus count as set from the keyboard.
    screen->eyeButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->eyeButton(), Qt::Key_Space);
    QVERIFY(screen->showCode());
    QVERIFY(eye->state().checked);
    QCOMPARE(f.prefs().get(pref::cardPinIsVisible), true);
    QTest::keyClick(screen->eyeButton(), Qt::Key_Space);
    QVERIFY(!screen->showCode());
    QCOMPARE(f.prefs().get(pref::cardPinIsVisible), false);

    screen->headerButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->headerButton(), Qt::Key_Return);
    QTRY_COMPARE(f.navigator()->overlayCount(), 1);
    // Removed directly, so that no dialog lies over the page when the close button is tried.
    f.navigator()->removeOverlay(f.navigator()->overlays().constFirst());

    screen->closeButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->closeButton(), Qt::Key_Return);
    QTRY_VERIFY(!screen);
    QCOMPARE(f.topRoute(), QStringLiteral("route:"));
}

void TestUiCardPin::pakFieldCells()
{
    StartupFixture f(m_sim);
    TextController controller;
    PakField field(6, &controller);
    QSignalSpy completed(&field, &PakField::completed);
    field.resize(field.sizeHint());
    QCOMPARE(field.sizeHint(), QSize(180, 30));
    // The dash and the space are dropped and the letters raised: "a-1 b" becomes "A1B".
    QTest::keyClicks(&field, QStringLiteral("a-1 b"));
    QCOMPARE(controller.text(), QStringLiteral("A1B"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(controller.text(), QStringLiteral("A1"));
    field.setShowText(true);
    QCOMPARE(field.cellText(1), QStringLiteral("1"));
    QCOMPARE(field.cellText(2), QString());
    // Two characters are present, so x, y, z and w fill the six cells. Both nines are ignored and
    // must not emit completed again.
    QTest::keyClicks(&field, QStringLiteral("xyzw99"));
    QCOMPARE(controller.text(), QStringLiteral("A1XYZW"));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.first().first().toString(), QStringLiteral("A1XYZW"));
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/startup");
    QDir().mkpath(dir);
    QPixmap picture(field.size());
    picture.fill(theme_applier::activeTheme().colorScheme.primary);
    // DrawChildren without the window background flag keeps the filled colour as the ground of the
    // picture.
    field.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    QVERIFY(picture.save(dir + QStringLiteral("/pak-field.png")));
}

// Supplies main() with a QApplication. The moc file has to be included below because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TestUiCardPin)
#include "test_ui_card_pin.moc"
