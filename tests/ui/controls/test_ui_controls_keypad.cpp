/*
 * Checks a numeric keypad through clicks on its screen keys and key events sent to the widget. A
 * fixture shares one TextController with the keypad and records what the change and submit
 * callbacks report, so a test can tell a change of text from a report of one. The two do not
 * always go together: a tap on delete reports even when the text is empty, while a long press
 * empties the text without a report. Physical keys need the autofocus option and an active window.
 */
#include "utils/text_controller.h"
#include "widgets/keyboard_button.h"
#include "widgets/numeric_keyboard.h"

#include <QTest>
#include <QTimer>

namespace {

// A keypad in a window, with every onChanged recorded.
struct KeypadFixture {
    // Members are destroyed in reverse order, so the keypad goes first, while the controller and
    // the lists its callbacks write to still exist.
    TextController controller;
    QStringList changes;
    QStringList submits;
    std::unique_ptr<NumericKeyboard> keypad;

    // The controller and onChanged are always replaced by the fixture's own. An onSubmit given by
    // the test is kept, and the recording one is used only when there is none.
    explicit KeypadFixture(NumericKeyboardOptions options = {})
    {
        options.controller = &controller;
        options.onChanged = [this](const QString& text) { changes.append(text); };
        if (!options.onSubmit)
            options.onSubmit = [this](const QString& text) { submits.append(text); };
        keypad = std::make_unique<NumericKeyboard>(options);
        keypad->show();
    }
};

void tap(QWidget* key)
{
    QTest::mouseClick(key, Qt::LeftButton);
}

// Held until the key's hold timer has run out, however late a loaded machine runs it.
void longPress(QWidget* key)
{
    auto* hold = key->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    // In a helper a failed check returns from the helper alone: the failure is recorded, but the
    // calling test runs on to its next line.
    QVERIFY(hold);
    QTest::mousePress(key, Qt::LeftButton);
    QVERIFY(hold->isActive());
    // The release waits until the timer has stopped, so the hold is complete before the button
    // comes up. A fixed sleep could end too early on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!hold->isActive(), 10000);
    QTest::mouseRelease(key, Qt::LeftButton);
}

} // namespace

class TestUiControlsKeypad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screenKeysAppendUpToMaxLength();
    void physicalKeys_data();
    void physicalKeys();
    void heldDigitAddsOneDigit();
    void physicalKeysNeedAutofocus();
    void deleteKeyTapAndLongPress();
    void submitKey();
    void cornerKeysReplaceDefaults();
    void letters();
};

void TestUiControlsKeypad::screenKeysAppendUpToMaxLength()
{
    NumericKeyboardOptions options;
    options.maxLength = 14;
    KeypadFixture fixture(options);
    // Thirteen digits, one short of the limit of 14, so the first tap still fits and the second
    // does not.
    fixture.controller.setText("1234567890123");
    tap(fixture.keypad->digitKey(4));
    QCOMPARE(fixture.controller.text(), QString("12345678901234"));
    QCOMPARE(fixture.changes, QStringList { "12345678901234" });
    // The fifteenth digit is refused and nobody is told.
    tap(fixture.keypad->digitKey(5));
    QCOMPARE(fixture.controller.text(), QString("12345678901234"));
    QCOMPARE(fixture.changes.size(), 1);
}

// The changes column separates two outcomes that leave the same empty text: an empty list means
// nobody was told, while a list with one empty string means one report of an empty text. Backspace
// on an empty field is the first case, Delete and Escape on 12 the second.
void TestUiControlsKeypad::physicalKeys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("changes");
    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("digit appends") << "12" << int(Qt::Key_7) << none << "127" << QStringList { "127" };
    QTest::newRow("number-pad digit appends") << "12" << int(Qt::Key_3) << keypad << "123" << QStringList { "123" };
    QTest::newRow("digit at max length refused") << "12345678901234" << int(Qt::Key_1) << none << "12345678901234"
                                                 << QStringList {};
    QTest::newRow("backspace removes last") << "12" << int(Qt::Key_Backspace) << none << "1" << QStringList { "1" };
    QTest::newRow("backspace on empty calls nothing") << "" << int(Qt::Key_Backspace) << none << "" << QStringList {};
    QTest::newRow("delete empties") << "12" << int(Qt::Key_Delete) << none << "" << QStringList { "" };
    QTest::newRow("escape empties") << "12" << int(Qt::Key_Escape) << none << "" << QStringList { "" };
    QTest::newRow("enter does nothing") << "12" << int(Qt::Key_Return) << none << "12" << QStringList {};
    QTest::newRow("letter does nothing") << "12" << int(Qt::Key_A) << none << "12" << QStringList {};
}

void TestUiControlsKeypad::physicalKeys()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QStringList, changes);
    NumericKeyboardOptions options;
    options.autofocus = true;
    options.maxLength = 14;
    KeypadFixture fixture(options);
    // The keypad takes the focus by itself through autofocus, but hasFocus() can be true only once
    // its window is active.
    QVERIFY(QTest::qWaitForWindowActive(fixture.keypad.get()));
    QVERIFY(fixture.keypad->hasFocus());
    // Setting the text from the test must not show up in the changes, or the comparison below
    // would find an extra entry.
    fixture.controller.setText(start);
    QTest::keyClick(fixture.keypad.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fixture.controller.text(), text);
    QCOMPARE(fixture.changes, changes);
    // Holds for every row, the Return key included: submitting belongs to the screen key.
    QVERIFY(fixture.submits.isEmpty());
}

// A held key arrives as one ordinary press followed by presses marked as repeats. Three repeats of
// 5 must leave the text at 5, not 5555.
void TestUiControlsKeypad::heldDigitAddsOneDigit()
{
    NumericKeyboardOptions options;
    options.autofocus = true;
    KeypadFixture fixture(options);
    QVERIFY(QTest::qWaitForWindowActive(fixture.keypad.get()));
    QTest::keyPress(fixture.keypad.get(), Qt::Key_5);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an auto-repeat. It is built by hand because
        // QTest::keyPress sends an ordinary press.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5", true);
        QApplication::sendEvent(fixture.keypad.get(), &repeat);
    }
    QTest::keyRelease(fixture.keypad.get(), Qt::Key_5);
    QCOMPARE(fixture.controller.text(), QString("5"));
    QCOMPARE(fixture.changes.size(), 1);
}

void TestUiControlsKeypad::physicalKeysNeedAutofocus()
{
    KeypadFixture fixture;
    QCOMPARE(fixture.keypad->focusPolicy(), Qt::NoFocus);
    // QTest delivers the key straight to the widget, focus or not, so the keypad itself has to
    // ignore it. The empty change list shows that Escape reported nothing either.
    QTest::keyClick(fixture.keypad.get(), Qt::Key_5);
    QTest::keyClick(fixture.keypad.get(), Qt::Key_Escape);
    QCOMPARE(fixture.controller.text(), QString());
    QVERIFY(fixture.changes.isEmpty());
}

void TestUiControlsKeypad::deleteKeyTapAndLongPress()
{
    KeypadFixture fixture;
    KeyboardButton* del = fixture.keypad->leftKey();
    QVERIFY(del->isIconKey());
    fixture.controller.setText("12");
    tap(del);
    QCOMPARE(fixture.controller.text(), QString("1"));
    tap(del);
    // On an empty text the screen key still reports.
    tap(del);
    // From 12 the taps give 1, then an empty text, then the empty text again. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(fixture.changes, (QStringList { "1", "", "" }));

    fixture.changes.clear();
    fixture.controller.setText("987");
    // The hold empties all three digits at once and reports nothing. The release afterwards must
    // not count as a tap either, since that would add a change.
    longPress(del);
    QCOMPARE(fixture.controller.text(), QString());
    QVERIFY(fixture.changes.isEmpty());
}

void TestUiControlsKeypad::submitKey()
{
    KeypadFixture fixture;
    fixture.controller.setText("42");
    tap(fixture.keypad->rightKey());
    // The callback receives the whole current text, and submitting is not reported as a change.
    QCOMPARE(fixture.submits, QStringList { "42" });
    QVERIFY(fixture.changes.isEmpty());

    // Without onSubmit the key is there and does nothing.
    TextController controller("7");
    NumericKeyboardOptions bare;
    bare.controller = &controller;
    NumericKeyboard keypad(bare);
    keypad.show();
    QVERIFY(keypad.rightKey()->isVisible());
    tap(keypad.rightKey());
    QCOMPARE(controller.text(), QString("7"));
}

// A key given through the options takes the place of the delete key along with its behaviour: the
// text stays 12 after both a tap and a hold.
void TestUiControlsKeypad::cornerKeysReplaceDefaults()
{
    int pressed = 0;
    int longPressed = 0;
    KeyboardButtonOptions comma;
    comma.text = ",";
    comma.onPressed = [&](std::optional<QString>) { ++pressed; };
    comma.onLongPress = [&] { ++longPressed; };
    auto* left = new KeyboardButton(comma);
    NumericKeyboardOptions options;
    options.leftButton = left;
    KeypadFixture fixture(options);
    QCOMPARE(fixture.keypad->leftKey(), left);
    fixture.controller.setText("12");
    tap(left);
    longPress(left);
    // The tap and the hold give one call each. A hold that also counted as a press would make this
    // 2.
    QCOMPARE(pressed, 1);
    QCOMPARE(longPressed, 1);
    QCOMPARE(fixture.controller.text(), QString("12"));
}

// Letters are off by default. When they are on, 1 and 0 still have an empty subtitle.
void TestUiControlsKeypad::letters()
{
    NumericKeyboardOptions options;
    options.showLetters = true;
    KeypadFixture withLetters(options);
    QCOMPARE(withLetters.keypad->digitKey(7)->subtitle(), QString("PRQS"));
    QCOMPARE(withLetters.keypad->digitKey(2)->subtitle(), QString("ABC"));
    QCOMPARE(withLetters.keypad->digitKey(1)->subtitle(), QString());
    QCOMPARE(withLetters.keypad->digitKey(0)->subtitle(), QString());
    KeypadFixture without;
    QCOMPARE(without.keypad->digitKey(7)->subtitle(), QString());
}

QTEST_MAIN(TestUiControlsKeypad)
#include "test_ui_controls_keypad.moc"
