// The customer display form: its defaults, the device, protocol, text-size and code-page choices,
// the serial-port block of a serial device with the display's own stop-bit codes, the switch, the
// save that sends all twelve keys and writes them into the settings map, a failed save, and the
// section's rows in the tree.

#include "device_forms.h"
#include "keyboard/combo_wheel_focus.h"
#include "keyboard/keyboard.h"
#include "screens/settings/devices/customer_display_settings.h"
#include "screens/settings/devices/customer_display_setup.h"
#include "screens/settings/devices/serial_port_block.h"
#include "screens/settings/others_settings.h"
#include "screens/settings/settings_save.h"
#include "widgets/settings/settings_field.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using serial_port::Field;

namespace {

// The entries differ on purpose, so that choosing one moves the form: EscPos asks for the text
// size and lists code pages, Datecs has neither key, and Generic refuses the text size but has one
// page. 855 is a number between two texts, and the form must still match it to a stored "855".
const char* kDevices = R"([
    {"handler": "serial", "name": "COM1", "connectionType": "Rs232",
     "protocols": [{"name": "EscPos", "requiresSettingTextSize": true, "availableCodePages": ["437", 855, "866"]},
                   {"name": "Datecs"}]},
    {"handler": "usb", "name": "USB Display",
     "protocols": [{"name": "Generic", "requiresSettingTextSize": false, "availableCodePages": ["1251"]}]}])";

Json devices()
{
    return json::parse(QByteArray(kDevices));
}

// A display on COM1 with EscPos, switched on, with the given serial values.
Json storedDisplay(int parity = 0, int stopBits = 1)
{
    // The value types are mixed on purpose: columns are a number, rows the text "4", and flow
    // control 1 instead of true. The form has to read them all, and storedDeviceShowsItsFields
    // checks that rows go out again as the number 4.
    Json map = Json::object();
    map["displayEnabled"] = true;
    map["displayHandler"] = "serial";
    map["displayDeviceName"] = "COM1";
    map["displayProtocol"] = "EscPos";
    map["displayTextCols"] = 40;
    map["displayTextRows"] = "4";
    map["displayTextCodePage"] = "855";
    map["displayDeviceRs232BaudRate"] = 19200;
    map["displayDeviceRs232DataBits"] = 7;
    map["displayDeviceRs232Parity"] = parity;
    map["displayDeviceRs232StopBits"] = stopBits;
    map["displayDeviceRs232HardwareFlowControl"] = 1;
    map["availableDisplayDevices"] = devices();
    return map;
}

// Settings with only the switch and the device list. Every other key is missing, so whatever else
// the form shows or sends comes from its own defaults.
Json minimal(bool enabled = false)
{
    Json map = Json::object();
    map["displayEnabled"] = enabled;
    map["availableDisplayDevices"] = devices();
    return map;
}

// Opens the form through the section's own openSetup. The tests check the pointer before they use
// it, and must set the settings map before this call, because the form takes its values when it
// opens.
CustomerDisplaySetup* openForm(SettingsFixture& f)
{
    return device_forms::open<CustomerDisplaySetup>(f, &CustomerDisplaySettings::openSetup);
}

// Presses "OK" and waits for the answer.
bool save(CustomerDisplaySetup* form, bool* saved = nullptr)
{
    // The spy must exist before the click, or an early signal would be lost. Its wait() counts
    // only signals that arrive after it starts, so this helper relies on the answer coming later,
    // through the event loop.
    QSignalSpy finished(form, &CustomerDisplaySetup::saveFinished);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // False here means that no answer came within 15 seconds. A save that was answered but failed
    // still returns true and reports its failure through `saved`.
    if (!finished.wait(15000))
        return false;
    // The first argument of the first saveFinished tells whether the save succeeded. Callers that
    // only need the answer leave `saved` null.
    if (saved)
        *saved = finished.first().first().toBool();
    return true;
}

// One notch of the mouse wheel downwards over `widget`, delivered as the window system does: what
// the widget leaves goes on to its parents.
void wheelDown(QWidget* widget)
{
    // The event needs the same point twice, in the widget's own coordinates and in global ones.
    // The angle is in eighths of a degree, so -120 is 15 degrees, one usual notch, and the minus
    // sign turns it downwards.
    const QPointF at(widget->rect().center());
    QWheelEvent event(at, QPointF(widget->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // QApplication passes an unaccepted wheel event on to the parents only if it is marked as
    // coming from the window system. Without the mark it would end at `widget`, and the form
    // around a drop-down could not scroll.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Calls notify() directly because sendEvent() would clear the mark set above.
    qApp->notify(widget, &event);
}

// The scroll bar of the nearest area around `widget` that has something to scroll.
QScrollBar* scrollingBarAround(QWidget* widget)
{
    // The search starts at the parent, so a scroll area passed as `widget` does not find itself.
    // An area whose content fits has a maximum of 0 and is passed over for the next one outwards;
    // null means nothing around the widget can scroll.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && area->verticalScrollBar()->maximum() > 0)
            return area->verticalScrollBar();
    }
    return nullptr;
}

} // namespace

// Each test builds its own SettingsFixture, opens a form or the settings screen, acts on it as a
// user would, and then checks the last POST, the settings map in memory, or both. QVERIFY and
// QCOMPARE leave the test at the first failure, which is why pointers are checked before they are
// used.
class TestUiCustomerDisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsWithNothingStored()
    {
        SettingsFixture f;
        f.ds().deviceSettings = minimal();
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        QVERIFY(!form->useSwitch()->isChecked());
        QCOMPARE(form->deviceChoice()->entries(), (QStringList { "COM1", "USB Display" }));
        QCOMPARE(device_forms::shown(form->deviceChoice()), QStringLiteral("<hint>"));
        QCOMPARE(form->deviceChoice()->combo()->placeholderText(), QStringLiteral("selectCustomerDisplayDevice"));
        // With no device chosen there is no protocol to ask about, so the protocol, code page,
        // text size and serial block all stay hidden.
        QCOMPARE(form->shownKeys(), (QStringList { "useCustomerDisplay", "selectCustomerDisplayDevice", "buttons" }));
        QCOMPARE(form->columnsField()->lineEdit()->text(), QStringLiteral("20"));
        QCOMPARE(form->rowsField()->lineEdit()->text(), QStringLiteral("2"));

        // Starts as false, so only a saveFinished that reports success can make the check below
        // pass.
        bool saved = false;
        QVERIFY(save(form, &saved));
        QVERIFY(saved);
        // Fields that were never shown are sent as well, with their defaults: 20 by 2 characters,
        // 9600 baud, 8 data bits, parity 0, stop-bit code 1. Choices left open go out as empty
        // texts.
        const Json expected = json::parse(R"({"displayEnabled": false, "displayHandler": "", "displayDeviceName": "",
            "displayProtocol": "", "displayTextCols": 20, "displayTextRows": 2, "displayTextCodePage": "",
            "displayDeviceRs232BaudRate": 9600, "displayDeviceRs232DataBits": 8, "displayDeviceRs232Parity": 0,
            "displayDeviceRs232StopBits": 1, "displayDeviceRs232HardwareFlowControl": 0})");
        // Comparing the whole object as text also catches a key too many or too few, which checks
        // of single keys would miss.
        QCOMPARE(json::dump(f.lastSettingsPost()), json::dump(expected));
        // In memory "nothing chosen" is null, the rest as sent.
        const Json& map = *f.ds().deviceSettings;
        QVERIFY(map["displayHandler"].is_null());
        QVERIFY(map["displayDeviceName"].is_null());
        QVERIFY(map["displayProtocol"].is_null());
        QVERIFY(map["displayTextCodePage"].is_null());
        QCOMPARE(map["displayTextCols"], Json(20));
        QTRY_VERIFY(!f.sheetContent());
    }

    void storedDeviceShowsItsFields()
    {
        SettingsFixture f;
        // Parity code 4 must show as "Space" and stop-bit code 2 as "1.5". The stop-bit code is
        // not the number of bits, so a form that printed the stored 2 would fail here.
        f.ds().deviceSettings = storedDisplay(4, 2);
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        QVERIFY(form->useSwitch()->isChecked());
        QCOMPARE(device_forms::shown(form->deviceChoice()), QStringLiteral("COM1"));
        QCOMPARE(form->protocolChoice()->entries(), (QStringList { "EscPos", "Datecs" }));
        QCOMPARE(device_forms::shown(form->protocolChoice()), QStringLiteral("EscPos"));
        // isVisibleTo(form) asks whether the row would show if the form does, so the answer
        // depends on the form's own hiding and not on whether the window is on screen yet.
        QVERIFY(form->textSizeRow()->isVisibleTo(form));
        QCOMPARE(form->columnsField()->lineEdit()->text(), QStringLiteral("40"));
        QCOMPARE(form->rowsField()->lineEdit()->text(), QStringLiteral("4"));
        // Numbers in the code-page list are offered as their text.
        QCOMPARE(form->codePageChoice()->entries(), (QStringList { "437", "855", "866" }));
        QCOMPARE(device_forms::shown(form->codePageChoice()), QStringLiteral("855"));
        SerialPortBlock* serial = form->serialBlock();
        QVERIFY(serial->isVisibleTo(form));
        QCOMPARE(device_forms::shown(serial->choice(Field::baudRate)), QStringLiteral("19200"));
        QCOMPARE(device_forms::shown(serial->choice(Field::dataBits)), QStringLiteral("7"));
        QCOMPARE(device_forms::shown(serial->choice(Field::parity)), QStringLiteral("Space"));
        QCOMPARE(device_forms::shown(serial->choice(Field::stopBits)), QStringLiteral("1.5"));
        // The captions use text keys that begin with "customerDisplay", while the stored keys
        // begin with "display"; the shared serial block has to be given both.
        QCOMPARE(serial->choice(Field::baudRate)->caption()->text(), QStringLiteral("customerDisplayDeviceRs232BaudRate"));
        QVERIFY(serial->flowControl()->isChecked());
        QCOMPARE(serial->flowControl()->text(), QStringLiteral("customerDisplayDeviceRs232HardwareFlowControl"));

        // "2" stop bits is the display's code 3; the old values are the form's until "OK".
        QVERIFY(device_forms::pick(serial->choice(Field::stopBits), QStringLiteral("2")));
        QVERIFY(device_forms::pick(serial->choice(Field::parity), QStringLiteral("Odd")));
        // The box was ticked from the stored 1, so this clears it and 0 is expected in the POST,
        // as a number and not as false.
        device_forms::tick(serial->flowControl());
        QCOMPARE((*f.ds().deviceSettings)["displayDeviceRs232StopBits"], Json(2));
        QVERIFY(save(form));
        const Json sent = f.lastSettingsPost();
        QCOMPARE(sent["displayDeviceRs232StopBits"], Json(3));
        QCOMPARE(sent["displayDeviceRs232Parity"], Json(1));
        QCOMPARE(sent["displayDeviceRs232HardwareFlowControl"], Json(0));
        QCOMPARE(sent["displayHandler"], Json("serial"));
        // Stored as the text "4", sent as a number.
        QCOMPARE(sent["displayTextRows"], Json(4));
        QCOMPARE(sent["displayTextCodePage"], Json("855"));
        QCOMPARE((*f.ds().deviceSettings)["displayDeviceRs232StopBits"], Json(3));
    }

    // Goes from no device to USB and on to COM1, so the block is checked both staying hidden and
    // appearing. The switch is on from the start because the choices are disabled without it.
    void serialBlockOnlyForSerialDevices()
    {
        SettingsFixture f;
        f.ds().deviceSettings = minimal(true);
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        QVERIFY(!form->serialBlock()->isVisibleTo(form));
        QVERIFY(device_forms::pick(form->deviceChoice(), QStringLiteral("USB Display")));
        // Nobody picked this protocol: choosing a device takes the first one in its list.
        QCOMPARE(device_forms::shown(form->protocolChoice()), QStringLiteral("Generic"));
        QVERIFY(!form->serialBlock()->isVisibleTo(form));
        QVERIFY(!form->textSizeRow()->isVisibleTo(form));
        QVERIFY(device_forms::pick(form->deviceChoice(), QStringLiteral("COM1")));
        QVERIFY(form->serialBlock()->isVisibleTo(form));
    }

    void anotherDeviceTakesItsFirstProtocolAndKeepsTheCodePage()
    {
        SettingsFixture f;
        Json map = storedDisplay();
        map["displayProtocol"] = "Datecs";
        // A null page must lead to the hint once EscPos is picked, not to the first page of the
        // list. Datecs, stored here, lists no pages, so the choice is hidden until then.
        map["displayTextCodePage"] = nullptr;
        f.ds().deviceSettings = map;
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        QCOMPARE(device_forms::shown(form->protocolChoice()), QStringLiteral("Datecs"));
        QVERIFY(!form->codePageChoice()->isVisibleTo(form));
        QVERIFY(device_forms::pick(form->protocolChoice(), QStringLiteral("EscPos")));
        QVERIFY(form->codePageChoice()->isVisibleTo(form));
        QCOMPARE(device_forms::shown(form->codePageChoice()), QStringLiteral("<hint>"));
        QVERIFY(device_forms::pick(form->codePageChoice(), QStringLiteral("866")));

        QVERIFY(device_forms::pick(form->deviceChoice(), QStringLiteral("USB Display")));
        QCOMPARE(device_forms::shown(form->protocolChoice()), QStringLiteral("Generic"));
        // "866" is not a page of this protocol: the hint shows, and "866" is still what is sent.
        QCOMPARE(device_forms::shown(form->codePageChoice()), QStringLiteral("<hint>"));
        // Generic does not ask for the text size, so this field is hidden now, yet it keeps the
        // stored 40 for the save.
        QCOMPARE(form->columnsField()->lineEdit()->text(), QStringLiteral("40"));
        QVERIFY(save(form));
        const Json sent = f.lastSettingsPost();
        QCOMPARE(sent["displayHandler"], Json("usb"));
        QCOMPARE(sent["displayDeviceName"], Json("USB Display"));
        QCOMPARE(sent["displayProtocol"], Json("Generic"));
        QCOMPARE(sent["displayTextCodePage"], Json("866"));
        // Hidden fields send their values all the same.
        QCOMPARE(sent["displayTextCols"], Json(40));
        QCOMPARE(sent["displayDeviceRs232BaudRate"], Json(19200));
    }

    // Switching off disables the choices but not the text size or "OK", so an edit made while the
    // display is off must still be saved.
    void switchedOffStillSaves()
    {
        SettingsFixture f;
        f.ds().deviceSettings = storedDisplay();
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        QTest::mouseClick(form->useSwitch(), Qt::LeftButton);
        QVERIFY(!form->useSwitch()->isChecked());
        for (SettingsChoice* choice : { form->deviceChoice(), form->protocolChoice(), form->codePageChoice(),
                 form->serialBlock()->choice(Field::baudRate), form->serialBlock()->choice(Field::stopBits) })
            QVERIFY2(!choice->combo()->isEnabled(), qPrintable(choice->objectName()));
        // The text size can still be typed.
        QLineEdit* columns = form->columnsField()->lineEdit();
        QVERIFY(columns->isEnabled());
        columns->setFocus();
        // With the stored 40 selected, typing replaces it. The "x" is refused and the digits
        // around it are kept, so "3x2" becomes 32.
        columns->selectAll();
        QTest::keyClicks(columns, QStringLiteral("3x2"));
        QCOMPARE(columns->text(), QStringLiteral("32"));
        // Nothing has reached the map yet.
        QCOMPARE((*f.ds().deviceSettings)["displayEnabled"], Json(true));
        QVERIFY(save(form));
        QCOMPARE(f.lastSettingsPost()["displayEnabled"], Json(false));
        QCOMPARE(f.lastSettingsPost()["displayTextCols"], Json(32));
        QCOMPARE((*f.ds().deviceSettings)["displayEnabled"], Json(false));
    }

    // The choices follow the switch as it stands in the form, but the flow-control box follows the
    // value in the settings map. Stored off and then switched on, the baud rate can be chosen at
    // once, while the box becomes usable only after a save and a second opening.
    void flowControlFollowsTheStoredSwitch()
    {
        SettingsFixture f;
        Json map = storedDisplay();
        map["displayEnabled"] = false;
        f.ds().deviceSettings = map;
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        QTest::mouseClick(form->useSwitch(), Qt::LeftButton);
        QVERIFY(form->useSwitch()->isChecked());
        QVERIFY(form->serialBlock()->choice(Field::baudRate)->combo()->isEnabled());
        QVERIFY(!form->serialBlock()->flowControl()->isEnabled());
        QVERIFY(save(form));
        // The first sheet has to be gone before the form is opened again, and the old pointer must
        // not be used after this line.
        QTRY_VERIFY(!f.sheetContent());
        form = openForm(f);
        QVERIFY(form);
        QVERIFY(form->serialBlock()->flowControl()->isEnabled());
    }

    // An emptied field is sent and kept as null, not as 0 or the old 40. On the next opening null
    // counts as nothing stored, so the default of 20 shows.
    void clearedColumnsSendNull()
    {
        SettingsFixture f;
        f.ds().deviceSettings = storedDisplay();
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        form->columnsField()->clearAction()->trigger();
        QCOMPARE(form->columnsField()->lineEdit()->text(), QString());
        QVERIFY(save(form));
        QVERIFY(f.lastSettingsPost()["displayTextCols"].is_null());
        QVERIFY((*f.ds().deviceSettings)["displayTextCols"].is_null());
        QTRY_VERIFY(!f.sheetContent());
        form = openForm(f);
        QVERIFY(form);
        QCOMPARE(form->columnsField()->lineEdit()->text(), QStringLiteral("20"));
    }

    void failedSaveKeepsTheOldValues()
    {
        SettingsFixture f;
        f.recordToasts();
        f.ds().deviceSettings = storedDisplay();
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        // The device is picked before the switch goes off, since a disabled choice could not be
        // changed. Both edits must be dropped when the save fails.
        QVERIFY(device_forms::pick(form->deviceChoice(), QStringLiteral("USB Display")));
        QTest::mouseClick(form->useSwitch(), Qt::LeftButton);
        // Only the next POST to the settings is answered with status 500; the count of 1 leaves
        // later requests alone.
        f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "busy" } }, 1, QStringLiteral("POST"));
        // Starts as true, so the check below passes only if the signal itself reported the
        // failure.
        bool saved = true;
        QVERIFY(save(form, &saved));
        QVERIFY(!saved);
        // A failed save closes the sheet as well; the user learns of it from the toast alone.
        QTRY_VERIFY(!f.sheetContent());
        QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("genericError") });
        QCOMPARE(json::dump(*f.ds().deviceSettings), json::dump(storedDisplay()));
        form = openForm(f);
        QVERIFY(form);
        QVERIFY(form->useSwitch()->isChecked());
        QCOMPARE(device_forms::shown(form->deviceChoice()), QStringLiteral("COM1"));
    }

    // Scrolling the form with the wheel over a drop-down scrolls the form; only a focused
    // drop-down changes by the wheel.
    void wheelScrollsPastDropDowns()
    {
        keyboard::install();
        SettingsFixture f;
        // The window is kept low so that the form is taller than its area. Otherwise no scroll bar
        // would have a range, and scrollingBarAround would return null.
        f.window().resize(450, 420);
        f.ds().deviceSettings = storedDisplay();
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        QComboBox* baud = form->serialBlock()->choice(Field::baudRate)->combo();
        QTRY_VERIFY(baud->isVisible());
        QScrollBar* bar = scrollingBarAround(baud);
        QVERIFY(bar);
        // Starting from the top, any value above 0 after the notch proves that the wheel moved the
        // form.
        bar->setValue(0);
        QVERIFY(!baud->hasFocus());
        wheelDown(baud);
        QCOMPARE(baud->currentText(), QStringLiteral("19200"));
        QVERIFY(!baud->hasFocus());
        QVERIFY(bar->value() > 0);

        baud->setFocus();
        QTRY_VERIFY(baud->hasFocus());
        // The same notch now belongs to the focused drop-down and moves it one entry on, from
        // 19200 to 38400.
        wheelDown(baud);
        QCOMPARE(baud->currentText(), QStringLiteral("38400"));
    }

    // Covers settings that are only partly usable: no switch value, a device without a protocol
    // list, a device with an empty one, and a baud rate that is not among the choices. The form
    // must still open, and its save must go through.
    void unreadableSettingsOpenAnEmptyForm()
    {
        SettingsFixture f;
        Json map = Json::object();
        map["availableDisplayDevices"] = json::parse(R"([{"name": "broken"}, {"name": "Pole", "protocols": []}])");
        map["displayDeviceRs232BaudRate"] = 14400;
        f.ds().deviceSettings = map;
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        QVERIFY(!form->useSwitch()->isChecked());
        // The entry without protocols is left out; the other is offered.
        QCOMPARE(form->deviceChoice()->entries(), QStringList { QStringLiteral("Pole") });
        // The switch must be on to choose.
        QTest::mouseClick(form->useSwitch(), Qt::LeftButton);
        QVERIFY(device_forms::pick(form->deviceChoice(), 0));
        QVERIFY(!form->protocolChoice()->combo()->count());
        QVERIFY(save(form));
        const Json sent = f.lastSettingsPost();
        QCOMPARE(sent["displayDeviceName"], Json("Pole"));
        QCOMPARE(sent["displayProtocol"], Json(""));
        // A rate the list does not offer is kept as it was.
        QCOMPARE(sent["displayDeviceRs232BaudRate"], Json(14400));
    }

    void sectionOpensTheForm()
    {
        SettingsFixture f;
        f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("customerDisplay") });
        Settings* screen = f.openSettings();
        QVERIFY(screen);
        SettingsRows* rows = SettingsFixture::openTile(screen, QStringLiteral("customerDisplay"));
        QVERIFY(rows);
        QCOMPARE(rows->shownKeys(), QStringList { QStringLiteral("customerDisplay") });
        QTest::mouseClick(rows->row(QStringLiteral("customerDisplay")), Qt::LeftButton);
        QTRY_VERIFY(f.sheetContent() && f.sheetContent()->findChild<CustomerDisplaySetup*>());
        // Escape closes without sending anything.
        const int posts = f.settingsPosts();
        QTest::keyClick(f.sheetContent()->findChild<CustomerDisplaySetup*>(), Qt::Key_Escape);
        QTRY_VERIFY(!f.sheetContent());
        QCOMPARE(f.settingsPosts(), posts);

        // The wide layout's "others" list opens the three forms.
        for (const char* key : { "customerDisplay", "scale", "payment_terminal" }) {
            const SettingsEntry* entry = SettingsTree::entry(QString::fromLatin1(key));
            QVERIFY(entry && entry->addRows && entry->othersOpen);
            entry->othersOpen(screen);
            QTRY_VERIFY(f.sheetContent());
            QVERIFY2(f.sheetContent()->findChild<DeviceForm*>(), key);
            // The form takes the focus on its switch.
            QTRY_VERIFY(f.sheetContent()->findChild<DeviceForm*>()->isAncestorOf(f.window().focusWidget()));
            // The key goes to the widget that has the focus, not to the form, so Escape must also
            // work from inside it.
            QTest::keyClick(f.window().focusWidget(), Qt::Key_Escape);
            // Without this wait the next round could find the form that is still closing and pass
            // for the wrong key.
            QTRY_VERIFY(!f.sheetContent());
        }
        QCOMPARE(f.settingsPosts(), posts);
    }

    void enterSaves()
    {
        SettingsFixture f;
        f.ds().deviceSettings = minimal();
        CustomerDisplaySetup* form = openForm(f);
        QVERIFY(form);
        // save() would click "OK", so this test needs its own spy to see a save that the Return
        // key started.
        QSignalSpy finished(form, &CustomerDisplaySetup::saveFinished);
        form->rowsField()->lineEdit()->setFocus();
        QTest::keyClick(form->rowsField()->lineEdit(), Qt::Key_Return);
        QVERIFY(finished.wait(15000));
        // Exactly one request: Return in the field must not also set off a second save through the
        // button.
        QCOMPARE(f.settingsPosts(), 1);
    }

    // As the cashier reaches it at the default window: the shell's settings read from the
    // middleware, the "others" page, then the form, all by keyboard.
    void shellFormKeepsTheMiddlewaresSwitch()
    {
        SettingsFixture f;
        f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("customerDisplay") }, true);
        Settings* screen = f.openShellSettings(1280, 800);
        QVERIFY(screen);
        // The switch is off in the settings that were read, and the rest of the test checks that
        // neither opening nor confirming the form turns it on.
        QCOMPARE(settings_save::setting("displayEnabled"), Json(false));
        SettingsTapRow* others = screen->entryRow(QStringLiteral("others"));
        QVERIFY(others);
        others->setFocus();
        QTest::keyClick(others, Qt::Key_Return);
        OthersSettings* list = nullptr;
        // QTRY_VERIFY evaluates its expression again on every attempt, so the search inside it is
        // repeated until the page exists and is visible.
        QTRY_VERIFY((list = f.window().findChild<OthersSettings*>()) && list->isVisible());
        QWidget* link = list->row(QStringLiteral("customerDisplay"));
        QVERIFY(link);
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Return);
        CustomerDisplaySetup* form = nullptr;
        QTRY_VERIFY((form = f.window().findChild<CustomerDisplaySetup*>()) && form->isVisible());
        QTRY_VERIFY(form->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!form->useSwitch()->isChecked());

        // Enter on the switch row confirms the form as it stands.
        QSignalSpy finished(form, &CustomerDisplaySetup::saveFinished);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(finished.wait(15000));
        QCOMPARE(f.lastSettingsPost()["displayEnabled"], Json(false));
    }

    // A form taller than its pane page or sheet scrolls there, and scrolling brings its "OK" into
    // the window.
    void buttonRowReachableInASmallWindow_data()
    {
        // The column names and types must match the QFETCH lines of the test below, which runs
        // once for each row.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The size decides where the form opens: 1280 x 800 has room for a pane page, while the
        // narrower windows use a sheet. The last row is wide but low.
        QTest::newRow("pane page, 1280 x 800") << 1280 << 800;
        QTest::newRow("sheet, 450 x 800") << 450 << 800;
        QTest::newRow("sheet, 900 x 600") << 900 << 600;
    }
    void buttonRowReachableInASmallWindow()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        SettingsFixture f;
        f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("customerDisplay") }, true);
        Settings* screen = f.openShellSettings(width, height);
        QVERIFY(screen);
        // A serial device with every field shown: the tallest form.
        Json& map = *f.ds().deviceSettings;
        map["displayEnabled"] = true;
        map["displayHandler"] = "serial";
        map["displayDeviceName"] = "COM1";
        map["displayProtocol"] = "EscPos";
        CustomerDisplaySettings::openSetup(screen);
        CustomerDisplaySetup* form = nullptr;
        QTRY_VERIFY((form = f.window().findChild<CustomerDisplaySetup*>()) && form->isVisible());
        // Gives the event loop time to finish the layout before positions are measured.
        QTest::qWait(50);
        QPushButton* ok = form->okButton();
        // Lying inside the window's rectangle is not enough, since a scroll area may still cut the
        // button off. Its visible region must therefore cover all of it.
        const auto inWindow = [&] {
            const QRect at(ok->mapTo(&f.window(), QPoint(0, 0)), ok->size());
            return ok->isVisible() && f.window().rect().contains(at) && ok->visibleRegion().boundingRect() == ok->rect();
        };
        // Tab brings the button into view as a keyboard user reaches it.
        form->useSwitch()->parentWidget()->setFocus();
        // The limit of 40 presses ends the loop if the focus never gets to "OK"; the comparison
        // after it then fails instead of the test hanging.
        for (int presses = 0; presses < 40 && QApplication::focusWidget() != ok; ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        QVERIFY2(inWindow(), qPrintable(QStringLiteral("OK at %1,%2 in a window %3 high")
                                            .arg(ok->mapTo(&f.window(), QPoint(0, 0)).x())
                                            .arg(ok->mapTo(&f.window(), QPoint(0, 0)).y())
                                            .arg(f.window().height())));
        QTest::mouseClick(ok, Qt::LeftButton);
        // The request is sent after the click returns, so the count is polled.
        QTRY_COMPARE(f.settingsPosts(), 1);
    }
};

// Supplies main() with the application object and runs the slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestUiCustomerDisplay)
#include "test_ui_customer_display.moc"
