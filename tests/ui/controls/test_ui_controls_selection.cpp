/*
 * Drives selection widgets (a select field, a checkbox list, a colour picker) and a settings text
 * field through simulated clicks and key presses, then compares what they report and show. Each
 * test builds its own widgets on the stack or under a local window and shares no state with the
 * others. Choices come back through callbacks that append to local lists, so the tests can check
 * both how many reports arrived and in which order. Widgets that take clicks, keys or focus are
 * shown first.
 */
#include "services/translator.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/text_controller.h"
#include "widgets/checkbox_list.h"
#include "widgets/my_color_picker.h"
#include "widgets/select_dialog.h"
#include "widgets/select_field.h"
#include "widgets/settings/settings_field.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

// Qt Test runs each private slot as a test. A slot whose name ends in _data supplies the rows for
// the slot with the same stem and is not a test itself.
class TestUiControlsSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectFieldCaptions_data();
    void selectFieldCaptions();
    void selectFieldOpensThePickList();
    void checkboxListTogglesInPlace();
    void colorPicker();
    void colorPickerScrolls();
    void colorPickerKeyboard();
    void settingsField();
};

void TestUiControlsSelection::selectFieldCaptions_data()
{
    QTest::addColumn<std::optional<QString>>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << std::optional<QString>() << "add" << "";
    // An empty key counts as no choice, just like the row above: the button offers "add" and the
    // key label stays blank.
    QTest::newRow("empty") << std::optional<QString>("") << "add" << "";
    QTest::newRow("a key") << std::optional<QString>("Ђ") << "edit" << "Ђ";
}

// Runs once per row. The one item on offer has the key "Ђ", so the last row names an existing
// item, while the first two leave the field without a choice.
void TestUiControlsSelection::selectFieldCaptions()
{
    QFETCH(std::optional<QString>, key);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    SelectField field({ { "Ђ", QString("20%"), std::nullopt } }, {}, key, "title", "add", "edit");
    QCOMPARE(field.button()->text(), caption);
    QCOMPARE(field.keyLabel()->text(), shown);
}

void TestUiControlsSelection::selectFieldOpensThePickList()
{
    MainWindow window;
    window.resize(1000, 800);
    window.navigator()->push(new QLabel("page"));
    window.show();
    QStringList chosen;
    auto* field = new SelectField({ { "A", std::nullopt, std::nullopt }, { "Б", QString("10%"), std::nullopt } },
                                  [&](const SelectItem& item) { chosen.append(item.key); }, QString("A"), "title",
                                  "add", "edit");
    window.navigator()->push(field);
    // The pick list is expected as soon as the click returns, so the next check is a plain
    // QCOMPARE. Closing may take some turns of the event loop, hence the QTRY_COMPARE further
    // down.
    QTest::mouseClick(field->button(), Qt::LeftButton);
    QCOMPARE(window.navigator()->overlayCount(), 1);
    auto* dialog = qobject_cast<SelectDialog*>(window.navigator()->overlays().constFirst());
    QVERIFY(dialog);
    // Row 0 is "A", the key given to the field as its current choice, so the dialog opens with
    // that row marked.
    QVERIFY(dialog->rows().at(0)->property("selected").toBool());
    QTest::mouseClick(dialog->rows().at(1), Qt::LeftButton);
    QCOMPARE(chosen, QStringList { "Б" });
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    // The field keeps no choice: it shows what the caller sets.
    QCOMPARE(field->keyLabel()->text(), QString("A"));
}

void TestUiControlsSelection::checkboxListTogglesInPlace()
{
    // The entries are shared pointers to maps. Copying the list copies the pointers, so the widget
    // and this test look at the same maps.
    QList<CheckboxEntry> items = {
        CheckboxEntry::create(QVariantMap { { "label", "invoice" }, { "isChecked", true } }),
        CheckboxEntry::create(QVariantMap { { "label", 42 } }),
    };
    QList<QList<CheckboxEntry>> reports;
    CheckboxList list(items, [&](const QList<CheckboxEntry>& changed) { reports.append(changed); }, Qt::Vertical);
    list.show();
    // The label was given as the number 42 and is shown as text.
    QCOMPARE(list.checkBoxes().at(1)->text(), QString("42"));
    QVERIFY(!list.checkBoxes().at(1)->isChecked());
    QTest::mouseClick(list.checkBoxes().at(1), Qt::LeftButton);
    // Missing counts as false, so the first tap checks it; the caller's map changed in place.
    QCOMPARE(items.at(1)->value("isChecked").toBool(), true);
    QVERIFY(list.checkBoxes().at(1)->isChecked());
    // Two clicks on a box that starts checked go true, false, true. With the one click on the
    // other box that makes three reports, one per click.
    QTest::mouseClick(list.checkBoxes().at(0), Qt::LeftButton);
    QTest::mouseClick(list.checkBoxes().at(0), Qt::LeftButton);
    QCOMPARE(items.at(0)->value("isChecked").toBool(), true);
    QCOMPARE(reports.size(), 3);
    // Compares addresses, not contents: the report has to hold the caller's own map, not an equal
    // copy.
    QCOMPARE(reports.last().at(0).data(), items.at(0).data());
    // Vertical: one column.
    QCOMPARE(list.checkBoxes().at(0)->x(), list.checkBoxes().at(1)->x());
}

void TestUiControlsSelection::colorPicker()
{
    const QList<QColor> colors = { QColor(0xF4, 0x43, 0x36), QColor(0x21, 0x96, 0xF3), QColor(0x4C, 0xAF, 0x50) };
    QList<QColor> changes;
    MyColorPicker none([&](const QColor& c) { changes.append(c); }, colors);
    none.resize(300, 100);
    none.show();
    QCOMPARE(none.checkedIndex(), -1);
    // swatchRect() is in the coordinates of the grid inside the scroll area, so the click goes to
    // that inner widget and not to the picker.
    QTest::mouseClick(none.scrollArea()->widget(), Qt::LeftButton, {}, none.swatchRect(1).center());
    QCOMPARE(changes, QList<QColor> { colors[1] });
    QCOMPARE(none.checkedIndex(), 1);
    // A swatch is 42 wide with a gap of 10 after it, so the second one starts at 52.
    QCOMPARE(none.swatchRect(1), QRect(52, 0, 42, 42));

    // A starting colour that is not among the swatches leaves nothing checked, the same -1 as
    // having no starting colour.
    MyColorPicker foreign({}, colors, QColor(Qt::black));
    QCOMPARE(foreign.checkedIndex(), -1);
    // Compared on all four channels: a half-transparent red is another colour.
    QColor seeThrough = colors[0];
    seeThrough.setAlpha(128);
    MyColorPicker alpha({}, colors, seeThrough);
    QCOMPARE(alpha.checkedIndex(), -1);
    MyColorPicker picked({}, colors, colors[2]);
    QCOMPARE(picked.checkedIndex(), 2);
}

void TestUiControlsSelection::colorPickerScrolls()
{
    QList<QColor> many;
    // Steps of 9 give hues 0 to 351, which stays inside the 0 to 359 that fromHsv accepts and
    // makes 40 different colours.
    for (int i = 0; i < 40; ++i)
        many.append(QColor::fromHsv(i * 9, 200, 200));
    MyColorPicker picker({}, many);
    picker.resize(300, 100);
    picker.show();
    // The picker keeps the height it was given. Six swatches need 6 * 42 + 5 * 10 = 302, so at
    // most five fit in a row of 300; 40 swatches then need at least eight rows, far more than 100
    // high, and the rest must be reached by scrolling.
    QCOMPARE(picker.height(), 100);
    QTRY_VERIFY(picker.scrollArea()->verticalScrollBar()->maximum() > 0);
}

// Without a mouse: the grid is one Tab stop, the arrows walk it as the grid lies (three to a row
// here) and pick as a tap does, a ring shows where the keys stand, and a screen reader hears one
// item per swatch, named after its colour, the picked one checked.
void TestUiControlsSelection::colorPickerKeyboard()
{
    const QList<QColor> colors = { QColor(0xF4, 0x43, 0x36), QColor(0x21, 0x96, 0xF3), QColor(0x4C, 0xAF, 0x50),
                                   QColor(0xFF, 0xEB, 0x3B), QColor(0x9C, 0x27, 0xB0), QColor(0x00, 0x00, 0x00),
                                   QColor(0xFF, 0xFF, 0xFF) };
    QList<QColor> changes;
    QWidget form;
    auto* before = new QLineEdit(&form);
    auto* picker = new MyColorPicker([&](const QColor& c) { changes.append(c); }, colors, colors[1], 42, &form);
    auto* after = new QLineEdit(&form);
    auto* column = new QVBoxLayout(&form);
    column->addWidget(before);
    column->addWidget(picker);
    column->addWidget(after);
    // Four swatches need 4 * 42 + 3 * 10 = 198, which no longer fits once the layout's margins are
    // taken from 200. That gives the three to a row on which the walk below relies; the check of
    // swatch 3 at (0, 52) confirms it.
    form.setFixedWidth(200);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Widgets only get keyboard focus in the active window, so without this the hasFocus() checks
    // could fail.
    QApplication::setActiveWindow(&form);
    QCOMPARE(picker->swatchRect(3).topLeft(), QPoint(0, 52));
    // Taken before the picker has focus, to be compared with a picture taken after Tab reaches it;
    // the focus ring has to make them differ.
    const QImage unfocused = picker->grab().toImage();

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(picker->hasFocus());
    QVERIFY(picker->grab().toImage() != unfocused);
    // A single Tab leaves the picker although it holds seven swatches, and Backtab comes back to
    // it.
    QTest::keyClick(picker, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    QVERIFY(picker->hasFocus());

    // Swatches 0 1 2 / 3 4 5 / 6, starting on the picked 1. A key at the grid's edge picks nothing.
    const QList<std::pair<int, int>> walk = { { Qt::Key_Right, 2 }, { Qt::Key_Down, 5 }, { Qt::Key_Left, 4 },
                                              { Qt::Key_Up, 1 }, { Qt::Key_Up, 1 }, { Qt::Key_Left, 0 },
                                              { Qt::Key_Left, 0 }, { Qt::Key_Down, 3 }, { Qt::Key_Down, 6 },
                                              { Qt::Key_Right, 6 } };
    QList<QColor> expected;
    for (const auto& [key, index] : walk) {
        // Read before the key is sent, since the key moves checkedIndex(). Three of the ten steps
        // stay where they are (Up from 1, Left from 0, Right from 6), so seven changes are
        // expected: 2, 5, 4, 1, 0, 3, 6.
        if (picker->checkedIndex() != index)
            expected << colors[index];
        QTest::keyClick(picker, Qt::Key(key));
        QCOMPARE(picker->checkedIndex(), index);
        QCOMPARE(picker->currentIndex(), index);
    }
    QCOMPARE(changes, expected);
    QCOMPARE(picker->pickedColor(), colors[6]);
    // The third row lies below the 100-high box: the grid scrolled to it.
    QVERIFY(picker->scrollArea()->verticalScrollBar()->value() > 0);
    const QRect shown = picker->scrollArea()->viewport()->rect();
    const QWidget* grid = picker->scrollArea()->widget();
    const QRect swatch = picker->swatchRect(6);
    // The swatch's rectangle is moved from grid to viewport coordinates, which takes in the scroll
    // offset. The whole swatch has to be visible, not just its top edge.
    QVERIFY(shown.contains(QRect(grid->mapTo(picker->scrollArea()->viewport(), swatch.topLeft()), swatch.size())));

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(picker);
    QCOMPARE(list->role(), QAccessible::List);
    // The expected name comes from the same translation call, so the check does not depend on the
    // language in use.
    QCOMPARE(list->text(QAccessible::Name), translate(QStringLiteral("groupSelectColor")));
    QCOMPARE(list->childCount(), int(colors.size()));
    QStringList names;
    QList<int> checked;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        names << item->text(QAccessible::Name);
        if (item->state().checked)
            checked << i;
        QCOMPARE(list->indexOfChild(item), i);
    }
    QCOMPARE(names, (QStringList { "#F44336", "#2196F3", "#4CAF50", "#FFEB3B", "#9C27B0", "#000000", "#FFFFFF" }));
    QCOMPARE(checked, QList<int> { 6 });
    // Compares pointers, so child(6) has to return the same interface object each time it is
    // asked.
    QCOMPARE(list->focusChild(), list->child(6));
}

void TestUiControlsSelection::settingsField()
{
    // Declared before the field, which holds a pointer to it, so the controller is destroyed after
    // the field.
    TextController controller("secret");
    SettingsField field(&controller, "password", "lock", SettingsField::KeyboardType::text,
                        [](const QString& text) -> std::optional<QString> {
                            if (text.isEmpty())
                                return QString("required");
                            return std::nullopt;
                        },
                        true);
    field.show();
    QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(field.lineEdit()->placeholderText(), QString("password"));
    QVERIFY(field.validate());
    // Clearing through the action has to reach the controller too. The validator then sees an
    // empty text, so validate() turns false and its message appears in errorText().
    field.clearAction()->trigger();
    QCOMPARE(controller.text(), QString());
    QVERIFY(!field.validate());
    QCOMPARE(field.errorText(), QString("required"));
    QTest::keyClicks(field.lineEdit(), "abc");
    QCOMPARE(controller.text(), QString("abc"));
}

// The class with Q_OBJECT lives in this .cpp file, so moc's output has to be included after it.
QTEST_MAIN(TestUiControlsSelection)
#include "test_ui_controls_selection.moc"
