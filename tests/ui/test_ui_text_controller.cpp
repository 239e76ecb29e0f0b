/*
 * Checks that a text controller and its bound line edits stay in step in both directions, and that
 * its cursor and selection stay within the text.
 */
#include "utils/text_controller.h"

#include <QLineEdit>
#include <QTest>

class TestUiTextController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void boundFieldsFollowTheController();
    void selectionIsClampedToTheText();
};

void TestUiTextController::boundFieldsFollowTheController()
{
    TextController controller("12");
    QLineEdit first;
    QLineEdit second;
    controller.bind(&first);
    controller.bind(&second);
    QCOMPARE(first.text(), QString("12"));

    // Created after binding, so it counts just the typing: two keys give two signals, and the echo
    // into the second field adds none.
    QSignalSpy changed(&controller, &TextController::textChanged);
    first.setFocus();
    // Puts the cursor behind "12" without selecting it, so the keys append instead of replacing.
    first.end(false);
    QTest::keyClicks(&first, "34");
    QCOMPARE(controller.text(), QString("1234"));
    QCOMPARE(second.text(), QString("1234"));
    QCOMPARE(changed.count(), 2);

    controller.clear();
    QCOMPARE(first.text(), QString());
    QCOMPARE(second.text(), QString());

    // A field that goes away leaves the controller working.
    {
        QLineEdit temporary;
        controller.bind(&temporary);
    }
    controller.setText("5");
    QCOMPARE(first.text(), QString("5"));
}

void TestUiTextController::selectionIsClampedToTheText()
{
    TextController controller("abcdef");
    QCOMPARE(controller.cursor(), 6);
    controller.setSelection(-3, 99);
    QCOMPARE(controller.selectionStart(), 0);
    QCOMPARE(controller.cursor(), 6);
    // Shortening the text pulls the cursor back from 6 to 2.
    controller.setText("ab");
    QCOMPARE(controller.cursor(), 2);
    QCOMPARE(controller.selectionStart(), 0);

    QLineEdit edit;
    controller.bind(&edit);
    // Start 0 and length 1 reach the controller as start 0 and cursor 1.
    edit.setSelection(0, 1);
    QCOMPARE(controller.selectionStart(), 0);
    QCOMPARE(controller.cursor(), 1);
}

QTEST_MAIN(TestUiTextController)
#include "test_ui_text_controller.moc"
