/*
 * Builds one control per data row, shows it at a fixed size and saves what it draws into a
 * screenshots folder beside the test program. The row's name does double duty: it picks the branch
 * that builds the control and becomes part of the file name. The folder and the theme are prepared
 * once, before the first row. Beyond that, a row passes when its window is exposed, the grabbed
 * picture is not null and the file can be written, so how a control looks is not compared with
 * anything.
 */
#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "utils/text_controller.h"
#include "widgets/checkbox_list.h"
#include "widgets/date_dropdown_item.h"
#include "widgets/home/main_input.h"
#include "widgets/home/pin_dots.h"
#include "widgets/home/quantity_item.h"
#include "widgets/modal_sheet.h"
#include "widgets/my_color_picker.h"
#include "widgets/numeric_keyboard.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/select_dialog.h"
#include "widgets/select_field.h"
#include "widgets/settings/settings_field.h"
#include "widgets/time_selector.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QTest>

// Writes a PNG of every control for a person to look at; each must render something.
class TestUiControlsScreenshots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first row. The theme is applied to the application here,
    // ahead of any control being created.
    void initTestCase();
    void controls_data();
    void controls();

private:
    QString m_dir;
};

void TestUiControlsScreenshots::initTestCase()
{
    theme_applier::apply(*qApp, getTheme(std::nullopt));
    // Relative to the program and not to the working directory, so the pictures land in the same
    // place wherever the test is started from. mkpath() also succeeds when the folder is already
    // there.
    m_dir = QCoreApplication::applicationDirPath() + "/screenshots";
    QVERIFY(QDir().mkpath(m_dir));
}

// A new name needs a branch of its own in controls(): one that matches no branch falls through to
// the last else and is saved as a picture of the modal sheet.
void TestUiControlsScreenshots::controls_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : { "yesno-dialog", "action-buttons", "loading", "keypad-round", "keypad-letters",
                              "main-input", "quantity-item", "pin-dots", "date-dropdown", "time-selector",
                              "select-dialog", "select-field", "checkbox-list", "color-picker", "settings-field",
                              "modal-sheet" })
        QTest::newRow(name) << QString(name);
}

void TestUiControlsScreenshots::controls()
{
    QFETCH(QString, name);
    // Static, so it outlives the control of every row. The rows that use it share its text, so a
    // control that changed it would change what later rows show.
    static TextController controller("12");
    QWidget* control = nullptr;
    QSize size(420, 140);
    if (name == "yesno-dialog") {
        control = new YesNoDialog;
        size = { 520, 140 };
    } else if (name == "action-buttons") {
        control = new ActionButtons([] {});
        size = { 400, 30 };
    } else if (name == "loading") {
        control = new FullScreenLoader;
        size = { 300, 200 };
    } else if (name == "keypad-round" || name == "keypad-letters") {
        NumericKeyboardOptions options;
        options.controller = &controller;
        options.round = name == "keypad-round";
        // The two keypad rows share this branch and differ in one switch: round keys have no
        // letters, and the other keypad has them.
        options.showLetters = !options.round;
        options.buttonWidth = 120;
        options.buttonHeight = 60;
        control = new NumericKeyboard(options);
        size = options.round ? QSize(320, 360) : QSize(380, 280);
    } else if (name == "main-input") {
        MainInputOptions options;
        options.controller = &controller;
        options.labelText = "Label";
        options.icon = "qr_code";
        control = new MainInput(options);
        size = { 300, 80 };
    } else if (name == "quantity-item") {
        QuantityItemOptions options;
        options.controller = &controller;
        options.showScale = true;
        control = new QuantityItem(options);
        size = { 360, 60 };
    } else if (name == "pin-dots") {
        auto* dots = new PinDots(4);
        dots->setText("12");
        // The dots are filled with a dark background of their own, since there is no parent behind
        // them here to stand out against.
        dots->setAutoFillBackground(true);
        QPalette dark = dots->palette();
        dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
        dots->setPalette(dark);
        control = dots;
        size = { 200, 50 };
    } else if (name == "date-dropdown") {
        control = new DateDropdownItem(&controller, &controller);
        size = { 320, 50 };
    } else if (name == "time-selector") {
        // A fixed date and time instead of the current one, so the picture does not change from
        // run to run.
        control = new TimeSelector({ "selectTime", "selectDate", { "day", "month", "year" },
                                     { "hour", "minute", "second" }, QDateTime(QDate(2026, 12, 13), QTime(10, 5)), {} });
        size = { 500, 560 };
    } else if (name == "select-dialog") {
        control = new SelectDialog({ { "", std::nullopt, std::nullopt }, { "Ђ", QString("20%"), std::nullopt } }, "Ђ",
                                   "title");
        size = { 400, 300 };
    } else if (name == "select-field") {
        control = new SelectField({}, {}, QString("Ђ"), "title", "add", "edit");
        size = { 300, 50 };
    } else if (name == "checkbox-list") {
        // The second entry leaves out isChecked, so the picture shows a ticked entry beside one
        // with the default state.
        control = new CheckboxList({ CheckboxEntry::create(QVariantMap { { "label", "one" }, { "isChecked", true } }),
                                     CheckboxEntry::create(QVariantMap { { "label", "two" } }) },
                                   [](const QList<CheckboxEntry>&) {});
        size = { 300, 60 };
    } else if (name == "color-picker") {
        control = new MyColorPicker({}, { Qt::red, Qt::green, Qt::blue, Qt::darkYellow }, QColor(Qt::green));
        size = { 300, 100 };
    } else if (name == "settings-field") {
        control = new SettingsField(&controller, "label", "person");
        size = { 300, 70 };
    } else {
        control = new ModalSheet(new QLabel("content"), {}, std::nullopt);
        size = { 600, 300 };
    }
    // The control has no parent, so this owner deletes it at the end of the row, also when a check
    // below fails and returns early.
    std::unique_ptr<QWidget> owner(control);
    control->resize(size);
    control->show();
    // Waits for the window to appear on screen before the grab, so the control has its final size
    // and layout.
    QVERIFY(QTest::qWaitForWindowExposed(control));
    const QImage image = control->grab().toImage();
    QVERIFY(!image.isNull());
    // The .png ending selects the file format. save() returns false when the file cannot be
    // written, which fails the row.
    QVERIFY(image.save(m_dir + "/controls-" + name + ".png"));
}

QTEST_MAIN(TestUiControlsScreenshots)
#include "test_ui_controls_screenshots.moc"
