#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/text_controller.h"
#include "widgets/checkbox_list.h"
#include "widgets/my_color_picker.h"
#include "widgets/select_dialog.h"
#include "widgets/select_field.h"
#include "widgets/settings/settings_field.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

class TestUiControlsSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectFieldCaptions_data();
    void selectFieldCaptions();
    void selectFieldOpensThePickList();
    void checkboxListTogglesInPlace();
    void colorPicker();
    void colorPickerScrolls();
    void settingsField();
};

void TestUiControlsSelection::selectFieldCaptions_data()
{
    QTest::addColumn<std::optional<QString>>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << std::optional<QString>() << "add" << "";
    QTest::newRow("empty") << std::optional<QString>("") << "add" << "";
    QTest::newRow("a key") << std::optional<QString>("Ђ") << "edit" << "Ђ";
}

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
    QTest::mouseClick(field->button(), Qt::LeftButton);
    QCOMPARE(window.navigator()->overlayCount(), 1);
    auto* dialog = qobject_cast<SelectDialog*>(window.navigator()->overlays().constFirst());
    QVERIFY(dialog);
    QVERIFY(dialog->rows().at(0)->property("selected").toBool());
    QTest::mouseClick(dialog->rows().at(1), Qt::LeftButton);
    QCOMPARE(chosen, QStringList { "Б" });
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    // The field keeps no choice: it shows what the caller sets.
    QCOMPARE(field->keyLabel()->text(), QString("A"));
}

void TestUiControlsSelection::checkboxListTogglesInPlace()
{
    QList<CheckboxEntry> items = {
        CheckboxEntry::create(QVariantMap { { "label", "invoice" }, { "isChecked", true } }),
        CheckboxEntry::create(QVariantMap { { "label", 42 } }),
    };
    QList<QList<CheckboxEntry>> reports;
    CheckboxList list(items, [&](const QList<CheckboxEntry>& changed) { reports.append(changed); }, Qt::Vertical);
    list.show();
    QCOMPARE(list.checkBoxes().at(1)->text(), QString("42"));
    QVERIFY(!list.checkBoxes().at(1)->isChecked());
    QTest::mouseClick(list.checkBoxes().at(1), Qt::LeftButton);
    // Missing counts as false, so the first tap checks it; the caller's map changed in place.
    QCOMPARE(items.at(1)->value("isChecked").toBool(), true);
    QVERIFY(list.checkBoxes().at(1)->isChecked());
    QTest::mouseClick(list.checkBoxes().at(0), Qt::LeftButton);
    QTest::mouseClick(list.checkBoxes().at(0), Qt::LeftButton);
    QCOMPARE(items.at(0)->value("isChecked").toBool(), true);
    QCOMPARE(reports.size(), 3);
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
    QTest::mouseClick(none.scrollArea()->widget(), Qt::LeftButton, {}, none.swatchRect(1).center());
    QCOMPARE(changes, QList<QColor> { colors[1] });
    QCOMPARE(none.checkedIndex(), 1);
    QCOMPARE(none.swatchRect(1), QRect(52, 0, 42, 42));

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
    for (int i = 0; i < 40; ++i)
        many.append(QColor::fromHsv(i * 9, 200, 200));
    MyColorPicker picker({}, many);
    picker.resize(300, 100);
    picker.show();
    QCOMPARE(picker.height(), 100);
    QTRY_VERIFY(picker.scrollArea()->verticalScrollBar()->maximum() > 0);
}

void TestUiControlsSelection::settingsField()
{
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
    field.clearAction()->trigger();
    QCOMPARE(controller.text(), QString());
    QVERIFY(!field.validate());
    QCOMPARE(field.errorText(), QString("required"));
    QTest::keyClicks(field.lineEdit(), "abc");
    QCOMPARE(controller.text(), QString("abc"));
}

QTEST_MAIN(TestUiControlsSelection)
#include "test_ui_controls_selection.moc"
