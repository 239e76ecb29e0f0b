// The scale and payment terminal forms: the switch as a local preference (and, for the terminal,
// the one-key request each toggle sends), the device and protocol lists (duplicates once, a stored
// extra kept), the serial-port block written into the settings map with the devices' stop-bit
// codes, the terminal's "Internal" device with its hidden credentials, the saves and their
// failures, and credentials that never reach the log. Tab through these forms, and through the
// receipt texts and images, in reading order.

#include "device_forms.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/settings/devices/customer_display_settings.h"
#include "screens/settings/devices/customer_display_setup.h"
#include "screens/settings/devices/pt_settings.h"
#include "screens/settings/devices/pt_setup.h"
#include "screens/settings/devices/scale_settings.h"
#include "screens/settings/devices/scale_setup.h"
#include "screens/settings/devices/serial_port_block.h"
#include "screens/settings/printing/invoice_print_data.h"
#include "screens/settings/printing/print_setup.h"
#include "screens/settings/printing/printers_assignment.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_save.h"
#include "services/translator.h"
#include "support/reading_order.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "widgets/settings/settings_field.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using serial_port::Field;

namespace {

// The form reads the preferences and the settings map as it opens, so the tests fill both before
// they call this. Callers check the pointer with QVERIFY, which leaves the test before a null form
// is used.
ScaleSetup* openScale(SettingsFixture& f)
{
    return device_forms::open<ScaleSetup>(f, &ScaleSettings::openSetup);
}

PtSetup* openPt(SettingsFixture& f)
{
    return device_forms::open<PtSetup>(f, &PtSettings::openSetup);
}

// Works for a form that has okButton() and a saveFinished signal whose first argument converts to
// bool. The return value only tells that the save came to an end within 15 seconds; whether it was
// accepted goes to saved, which stays untouched on a timeout.
template <class Form>
bool save(Form* form, bool* saved = nullptr)
{
    QSignalSpy finished(form, &Form::saveFinished);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // wait() counts only the emissions that come after it starts, so this relies on the form
    // finishing its save after the click has returned.
    if (!finished.wait(15000))
        return false;
    if (saved)
        *saved = finished.first().first().toBool();
    return true;
}

// Same shape as save(), for the terminal's switch: true means the request ended, and confirmed
// tells whether it was accepted. One call flips the switch once, so a second call brings it back.
bool toggle(PtSetup* form, bool* confirmed = nullptr)
{
    QSignalSpy finished(form, &PtSetup::toggleFinished);
    QTest::mouseClick(form->useSwitch(), Qt::LeftButton);
    if (!finished.wait(15000))
        return false;
    if (confirmed)
        *confirmed = finished.first().first().toBool();
    return true;
}

// The texts of the toasts the window shows now.
QStringList shownToasts(QWidget& window)
{
    // Toasts that are hidden but not yet deleted are still children of the window, so visibility
    // decides and not mere existence.
    QStringList out;
    for (ToastBar* bar : window.findChildren<ToastBar*>()) {
        if (bar->isVisible())
            out << bar->message();
    }
    return out;
}

// A preference that was never written gives a null string, which compares equal to an empty one.
QString storedPref(SettingsFixture& f, const char* key)
{
    return f.prefs().getString(QString::fromLatin1(key)).value_or(QString());
}

// Every log line of every category, while it lives.
class WholeLog {
public:
    WholeLog()
    {
        // The lines are static because Qt's message handler is a plain function without an object.
        // Two instances would therefore share one list, and a new one empties it, so keep one
        // alive at a time.
        s_lines.clear();
        m_previous = qInstallMessageHandler(&WholeLog::handle);
        // Debug output has to be switched on for the categories, or a text written only at debug
        // level would never reach the handler and a check on the lines would miss it.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    }
    ~WholeLog()
    {
        // This clears the filter rules; it does not bring back rules that were set before the
        // constructor ran.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
    }
    static QStringList lines() { return s_lines; }

private:
    // Messages are only collected and not passed on to the previous handler, so nothing logged
    // while the object lives is printed by it.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // The category may be null, and the empty text stands in for it. The category goes in
        // front of the message, so a search of the line covers both.
        s_lines << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// The slots do not hand state to each other through members: they build their own SettingsFixture,
// fill its preferences and device settings, open a form and then look at the form, the settings
// map and the last request. AdaptiveLayoutRoute::instance() is reached from outside the fixture.
class TestUiDeviceSetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- Scale -------------------------------------------------------------------------------

    void scaleSwitchedOffOnlyCloses()
    {
        SettingsFixture f;
        // A device is stored and offered, so the disabled dropdown below comes from the switch and
        // not from an empty list.
        f.ds().deviceSettings = json::parse(R"({"scaleDeviceName": "COM1", "availableScaleDevices": ["COM1"]})");
        ScaleSetup* form = openScale(f);
        QVERIFY(form);
        QVERIFY(!form->useSwitch()->isChecked());
        QVERIFY(!form->deviceChoice()->combo()->isEnabled());
        QVERIFY(!form->protocolChoice()->combo()->isEnabled());
        for (Field field : { Field::baudRate, Field::dataBits, Field::parity, Field::stopBits })
            QVERIFY(!form->serialBlock()->choice(field)->combo()->isEnabled());
        QVERIFY(!form->serialBlock()->flowControl()->isEnabled());
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.sheetContent());
        // A request could still arrive just after the sheet has gone, so the count of zero is read
        // only after a short pause.
        QTest::qWait(50);
        QCOMPARE(f.settingsPosts(), 0);
    }

    void scaleSwitchIsWrittenAtOnce()
    {
        SettingsFixture f;
        f.ds().deviceSettings = Json::object();
        ScaleSetup* form = openScale(f);
        QVERIFY(form);
        QTest::mouseClick(form->useSwitch(), Qt::LeftButton);
        // Read straight after the click with no waiting: the preference has to be written within
        // the click itself.
        QCOMPARE(storedPref(f, "prefScaleEnabled"), QStringLiteral("enabled"));
        QVERIFY(form->serialBlock()->choice(Field::baudRate)->combo()->isEnabled());
        // The form is left by its close button, without a save. The switch must survive that, and
        // no settings request may have been sent.
        QTest::mouseClick(form->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.sheetContent());
        QCOMPARE(storedPref(f, "prefScaleEnabled"), QStringLiteral("enabled"));
        QCOMPARE(f.settingsPosts(), 0);
    }

    void deviceLists_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("shownDevice");
        QTest::addColumn<bool>("deviceLabel");
        QTest::addColumn<QStringList>("protocols");
        QTest::addColumn<QString>("shownProtocol");
        // COM9 is stored but not in the list, so it follows COM1 and COM2. Because a name is
        // stored, there is no none entry. The protocol has no list at all and so offers nothing.
        QTest::newRow("a stored extra is offered last and shown")
            << R"({"scaleDeviceName": "COM9", "availableScaleDevices": ["COM1", "COM2"]})"
            << QStringList { "COM1", "COM2", "COM9" } << "COM9" << true << QStringList() << "<hint>";
        // "<none>": the entry that stores no name, which says so.
        QTest::newRow("nothing stored: the none entry, shown, without a label")
            << R"({"availableScaleDevices": ["COM1", "COM2"], "availableScaleProtocols": ["Cas", "Dibal"]})"
            << QStringList { "COM1", "COM2", "<none>" } << "<none>" << false
            << QStringList { "Cas", "Dibal", "<none>" } << "<hint>";
        // COM1, COM2, COM1 shrinks to COM1, COM2 with the first position kept. The stored COM2 is
        // already in the list, so nothing is added at the end.
        QTest::newRow("a name listed twice is offered once")
            << R"({"scaleDeviceName": "COM2", "scaleProtocol": "Cas", "availableScaleDevices": ["COM1", "COM2", "COM1"],
                  "availableScaleProtocols": ["Cas", "Cas"]})"
            << QStringList { "COM1", "COM2" } << "COM2" << true << QStringList { "Cas" } << "Cas";
        // A stored name is added only to a list that exists: COM1 is stored here, yet there are no
        // entries and the hint is shown. The label is still visible, since it depends on the
        // stored name.
        QTest::newRow("no lists: nothing to choose")
            << R"({"scaleDeviceName": "COM1", "scaleProtocol": "Cas"})" << QStringList() << "<hint>" << true
            << QStringList() << "<hint>";
        // Numbers in the settings are turned into text: 1 and 2 from the list, then the stored 3
        // as the extra at the end.
        QTest::newRow("names that are numbers") << R"({"scaleDeviceName": 3, "availableScaleDevices": [1, 2]})"
                                                << QStringList { "1", "2", "3" } << "3" << true << QStringList()
                                                << "<hint>";
    }
    // Runs each row twice, first on the scale form and then on the terminal form, so both must
    // follow the same list rules.
    void deviceLists()
    {
        QFETCH(QString, settings);
        QFETCH(QStringList, devices);
        QFETCH(QString, shownDevice);
        QFETCH(bool, deviceLabel);
        QFETCH(QStringList, protocols);
        QFETCH(QString, shownProtocol);
        // The text of the none entry comes from the translations, so it is looked up when the test
        // runs and put in place of the marker in the expected lists.
        const QString none = translate(QStringLiteral("noneChosen"));
        for (QStringList* list : { &devices, &protocols })
            list->replaceInStrings(QStringLiteral("<none>"), none);
        shownDevice.replace(QStringLiteral("<none>"), none);
        for (bool terminal : { false, true }) {
            // Built inside the loop so that the terminal's pass does not work on the fixture the
            // scale form was opened in.
            SettingsFixture f;
            QString text = settings;
            if (terminal) {
                // The replacements are case-sensitive, so "scaleProtocol" does not match inside
                // "availableScaleProtocols", and their order does not matter.
                text.replace(QStringLiteral("availableScaleDevices"), QStringLiteral("availableEftPosDevices"))
                    .replace(QStringLiteral("availableScaleProtocols"), QStringLiteral("availableEftPosProtocols"))
                    .replace(QStringLiteral("scaleDeviceName"), QStringLiteral("eftPosDeviceName"))
                    .replace(QStringLiteral("scaleProtocol"), QStringLiteral("eftPosProtocol"));
            }
            f.ds().deviceSettings = json::parse(text.toUtf8());
            // The two forms are different types; only their dropdowns are kept, so that the checks
            // after the branch are written once.
            SettingsChoice* device = nullptr;
            SettingsChoice* protocol = nullptr;
            if (terminal) {
                PtSetup* form = openPt(f);
                QVERIFY(form);
                device = form->deviceChoice();
                protocol = form->protocolChoice();
            } else {
                ScaleSetup* form = openScale(f);
                QVERIFY(form);
                device = form->deviceChoice();
                protocol = form->protocolChoice();
            }
            QCOMPARE(device->entries(), devices);
            QCOMPARE(device_forms::shown(device), shownDevice);
            // isVisibleTo() asks whether the caption itself is hidden within its dropdown,
            // whatever the state of the window around it.
            QCOMPARE(device->caption()->isVisibleTo(device), deviceLabel);
            QCOMPARE(protocol->entries(), protocols);
            QCOMPARE(device_forms::shown(protocol), shownProtocol);
        }
    }

    // Follows a choice through its two stages: a pick changes the settings map at once, and the
    // save then sends what the map holds.
    void scaleChoicesGoIntoTheMap()
    {
        SettingsFixture f;
        f.prefs().setString(QStringLiteral("prefScaleEnabled"), QStringLiteral("enabled"));
        // The baud rate is stored as an empty text and the data bits are missing; both must read
        // as nothing chosen. Stop bits are stored as a code, where 3 is shown as 1.5.
        f.ds().deviceSettings = json::parse(R"({"scaleDeviceName": "COM1", "availableScaleDevices": ["COM1", "COM2"],
            "availableScaleProtocols": ["Cas"], "scaleDeviceRs232BaudRate": "", "scaleDeviceRs232StopBits": 3})");
        ScaleSetup* form = openScale(f);
        QVERIFY(form);
        SerialPortBlock* serial = form->serialBlock();
        // The captions are the setting keys, so this also proves that the shared serial block was
        // built with the scale's key names; the terminal test checks its own names in the same
        // way.
        QCOMPARE(serial->choice(Field::baudRate)->caption()->text(), QStringLiteral("scaleDeviceRs232BaudRate"));
        QCOMPARE(serial->flowControl()->text(), QStringLiteral("scaleDeviceRs232HardwareFlowControl"));
        QCOMPARE(device_forms::shown(serial->choice(Field::baudRate)), QStringLiteral("<hint>"));
        QCOMPARE(device_forms::shown(serial->choice(Field::dataBits)), QStringLiteral("<hint>"));
        // Parity is the odd one out: with nothing stored it shows "None" where the other fields
        // show the hint. Showing it does not store it, as the empty parity in the saved body
        // proves.
        QCOMPARE(device_forms::shown(serial->choice(Field::parity)), QStringLiteral("None"));
        QCOMPARE(device_forms::shown(serial->choice(Field::stopBits)), QStringLiteral("1.5"));
        QVERIFY(!serial->flowControl()->isChecked());

        QVERIFY(device_forms::pick(serial->choice(Field::stopBits), QStringLiteral("2")));
        QVERIFY(device_forms::pick(form->deviceChoice(), QStringLiteral("COM2")));
        QVERIFY(device_forms::pick(form->protocolChoice(), QStringLiteral("Cas")));
        QVERIFY(device_forms::pick(serial->choice(Field::dataBits), QStringLiteral("7")));
        device_forms::tick(serial->flowControl());
        // These checks come before the save, so the values can only have been written by the picks
        // and the tick.
        const Json& map = *f.ds().deviceSettings;
        QCOMPARE(map.at("scaleDeviceRs232StopBits"), Json(2));
        QCOMPARE(map.at("scaleDeviceName"), Json("COM2"));
        // The dropdown entry is the text "7", but the map must hold the number 7. The flow control
        // box is likewise stored as the number 1 and not as true.
        QCOMPARE(map.at("scaleDeviceRs232DataBits"), Json(7));
        QCOMPARE(map.at("scaleDeviceRs232HardwareFlowControl"), Json(1));
        QVERIFY(form->protocolChoice()->caption()->isVisibleTo(form->protocolChoice()));

        QVERIFY(save(form));
        // The body carries the chosen name and protocol and the five serial fields, but not the
        // lists of available devices and protocols that stand in the same map.
        const Json expected = json::parse(R"({"scaleDeviceName": "COM2", "scaleProtocol": "Cas",
            "scaleDeviceRs232BaudRate": "", "scaleDeviceRs232DataBits": 7, "scaleDeviceRs232Parity": "",
            "scaleDeviceRs232StopBits": 2, "scaleDeviceRs232HardwareFlowControl": 1})");
        // Comparing the dumped text also catches a wrong type, such as "7" in place of 7.
        QCOMPARE(json::dump(f.lastSettingsPost()), json::dump(expected));
        QTRY_VERIFY(!f.sheetContent());
    }

    // Starts from an empty map with the switch on. Every key is still sent: fields without a
    // choice go out as an empty text, and the flow control box as 0.
    void scaleSavesNothingChosenAsEmpty()
    {
        SettingsFixture f;
        f.prefs().setString(QStringLiteral("prefScaleEnabled"), QStringLiteral("enabled"));
        f.ds().deviceSettings = Json::object();
        ScaleSetup* form = openScale(f);
        QVERIFY(form);
        QVERIFY(save(form));
        const Json expected = json::parse(R"({"scaleDeviceName": "", "scaleProtocol": "", "scaleDeviceRs232BaudRate": "",
            "scaleDeviceRs232DataBits": "", "scaleDeviceRs232Parity": "", "scaleDeviceRs232StopBits": "",
            "scaleDeviceRs232HardwareFlowControl": 0})");
        QCOMPARE(json::dump(f.lastSettingsPost()), json::dump(expected));
    }

    // A refused save closes the form with an error toast but does not undo the picks, so a form
    // opened afterwards starts from them.
    void scaleFailedSaveKeepsTheChoicesInMemory()
    {
        SettingsFixture f;
        f.recordToasts();
        f.prefs().setString(QStringLiteral("prefScaleEnabled"), QStringLiteral("enabled"));
        f.ds().deviceSettings = json::parse(R"({"availableScaleDevices": ["COM1", "COM2"]})");
        ScaleSetup* form = openScale(f);
        QVERIFY(form);
        QVERIFY(device_forms::pick(form->deviceChoice(), QStringLiteral("COM2")));
        QVERIFY(device_forms::pick(form->serialBlock()->choice(Field::baudRate), QStringLiteral("4800")));
        f.sim().failNext(QStringLiteral("settings"), 503, Json { { "message", "busy" } }, 1, QStringLiteral("POST"));
        // Starts as true so that the check below passes only if save() really wrote a refusal into
        // it.
        bool saved = true;
        QVERIFY(save(form, &saved));
        QVERIFY(!saved);
        QTRY_VERIFY(!f.sheetContent());
        QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("genericError") });
        // The first form has closed, so the pointer is replaced before it is used again. The new
        // form can show COM2 and 4800 only because the map kept them.
        form = openScale(f);
        QVERIFY(form);
        QCOMPARE(device_forms::shown(form->deviceChoice()), QStringLiteral("COM2"));
        QCOMPARE(device_forms::shown(form->serialBlock()->choice(Field::baudRate)), QStringLiteral("4800"));
    }

    // ---- Payment terminal --------------------------------------------------------------------

    void terminalSwitchedOff()
    {
        SettingsFixture f;
        // The built-in device is stored while the switch is off, so the credentials field is shown
        // together with the disabled controls.
        f.ds().deviceSettings = json::parse(R"({"eftPosDeviceName": "Internal", "availableEftPosDevices": ["Internal"]})");
        PtSetup* form = openPt(f);
        QVERIFY(form);
        QVERIFY(!form->useSwitch()->isChecked());
        QVERIFY(!form->deviceChoice()->combo()->isEnabled());
        QVERIFY(!form->printBox()->isEnabled());
        QVERIFY(!form->internalPrintBox()->isEnabled());
        QLineEdit* credentials = form->credentialsField()->lineEdit();
        QVERIFY(credentials->isVisibleTo(form));
        // The credentials field is the exception to the switch: it stays editable while the device
        // dropdown and the print options are disabled.
        QVERIFY(credentials->isEnabled() && !credentials->isReadOnly());
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.sheetContent());
        QTest::qWait(50);
        QCOMPARE(f.settingsPosts(), 0);
    }

    // Switching on and switching off send the same body, so the request alone does not tell which
    // one happened; that is kept only in the local preference.
    void toggleSendsOnlyTheEmptyDeviceName()
    {
        SettingsFixture f;
        f.recordToasts();
        f.ds().deviceSettings = json::parse(R"({"eftPosDeviceName": "COM1", "availableEftPosDevices": ["COM1"]})");
        PtSetup* form = openPt(f);
        QVERIFY(form);
        // No preference is stored, so the switch starts off: the first click turns it on and the
        // second turns it off again.
        for (bool on : { true, false }) {
            bool confirmed = false;
            QVERIFY(toggle(form, &confirmed));
            QVERIFY(confirmed);
            QCOMPARE(form->useSwitch()->isChecked(), on);
            QCOMPARE(storedPref(f, "prefPtEnabled"), on ? QStringLiteral("enabled") : QStringLiteral("disabled"));
            // The name is sent empty although COM1 is stored. The whole body is compared, so any
            // further key in it would fail the test.
            QCOMPARE(json::dump(f.lastSettingsPost()), QByteArray(R"({"eftPosDeviceName":""})"));
            // The map in memory keeps the name, and the dropdown shows it.
            QCOMPARE(f.ds().deviceSettings->at("eftPosDeviceName"), Json("COM1"));
            QCOMPARE(device_forms::shown(form->deviceChoice()), QStringLiteral("COM1"));
        }
        QCOMPARE(f.settingsPosts(), 2);

        // A refused toggle still switches, with the error toast.
        f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "no" } }, 1, QStringLiteral("POST"));
        // The loop left the switch off, so this click turns it on, and it must stay on although
        // the request is refused. The variable starts as true so that the refusal has to be
        // reported to pass.
        bool confirmed = true;
        QVERIFY(toggle(form, &confirmed));
        QVERIFY(!confirmed);
        QVERIFY(form->useSwitch()->isChecked());
        QCOMPARE(storedPref(f, "prefPtEnabled"), QStringLiteral("enabled"));
        // Toasts are recorded from the start of the test, and the list holds just this one, so the
        // two accepted toggles showed none.
        QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("genericError") });
    }

    void internalDeviceTakesCredentials()
    {
        SettingsFixture f;
        f.prefs().setString(QStringLiteral("prefPtEnabled"), QStringLiteral("enabled"));
        // No device name is stored, so the form opens with the fields of a serial device. The baud
        // rate, stop bits and keep-alive values are there to be followed through the change of
        // device.
        f.ds().deviceSettings = json::parse(R"({"availableEftPosDevices": ["Internal", "COM1"],
            "eftPosDeviceRs232BaudRate": 115200, "eftPosDeviceRs232StopBits": 3, "eftPosKeepAlive": false})");
        PtSetup* form = openPt(f);
        QVERIFY(form);
        // Checks the order as well as the presence of the rows: serial port and keep-alive are
        // shown, and credentials are not.
        QCOMPARE(form->shownKeys(),
            (QStringList { "usePt", "selectEftPosDevice", "eftPosProtocol", "serialPort", "eftPosKeepAlive",
                "eftPosPrint", "eftPosInternalPrint", "buttons" }));
        QCOMPARE(device_forms::shown(form->serialBlock()->choice(Field::stopBits)), QStringLiteral("1.5"));
        QCOMPARE(form->serialBlock()->choice(Field::parity)->caption()->text(), QStringLiteral("eftPosDeviceRs232Parity"));
        QVERIFY(!form->keepAliveBox()->isChecked());
        // Options never set are ticked: a save sends them as true.
        QVERIFY(form->printBox()->isChecked());

        QVERIFY(device_forms::pick(form->deviceChoice(), QStringLiteral("Internal")));
        // Choosing "Internal" takes out the serial port and keep-alive rows and puts the
        // credentials in their place.
        QCOMPARE(form->shownKeys(),
            (QStringList { "usePt", "selectEftPosDevice", "eftPosProtocol", "eftPosCredentials", "eftPosPrint",
                "eftPosInternalPrint", "buttons" }));
        QLineEdit* credentials = form->credentialsField()->lineEdit();
        QCOMPARE(credentials->echoMode(), QLineEdit::Password);
        // The hint only asks an on-screen keyboard for capitals; it does not change what is typed,
        // so the test types capitals itself.
        QVERIFY(credentials->inputMethodHints() & Qt::ImhPreferUppercase);
        credentials->setFocus();
        QTest::keyClicks(credentials, QStringLiteral("ABC123"));
        // The option was never set and therefore starts ticked, so this click clears it and the
        // map receives false.
        device_forms::tick(form->internalPrintBox());
        QCOMPARE(f.ds().deviceSettings->at("eftPosInternalPrint"), Json(false));

        QVERIFY(save(form));
        // Hidden rows are still sent: 115200, 3 and the false keep-alive keep their stored values
        // although the built-in device does not show them.
        const Json expected = json::parse(R"({"eftPosDeviceName": "Internal", "eftPosProtocol": "",
            "eftPosDeviceRs232BaudRate": 115200, "eftPosDeviceRs232DataBits": "", "eftPosDeviceRs232Parity": "",
            "eftPosDeviceRs232StopBits": 3, "eftPosDeviceRs232HardwareFlowControl": 0, "eftPosKeepAlive": false,
            "eftPosPrint": true, "eftPosInternalPrint": false, "eftPosCredentials": "ABC123"})");
        QCOMPARE(json::dump(f.lastSettingsPost()), json::dump(expected));
        QCOMPARE(f.ds().deviceSettings->at("eftPosCredentials"), Json("ABC123"));
    }

    // The counterpart of the empty scale save. The three options default to true here, while the
    // flow control box still defaults to 0 and the credentials go out as an empty text.
    void terminalSavesNothingStored()
    {
        SettingsFixture f;
        f.prefs().setString(QStringLiteral("prefPtEnabled"), QStringLiteral("enabled"));
        f.ds().deviceSettings = Json::object();
        PtSetup* form = openPt(f);
        QVERIFY(form);
        QVERIFY(form->keepAliveBox()->isChecked());
        QVERIFY(save(form));
        const Json expected = json::parse(R"({"eftPosDeviceName": "", "eftPosProtocol": "",
            "eftPosDeviceRs232BaudRate": "", "eftPosDeviceRs232DataBits": "", "eftPosDeviceRs232Parity": "",
            "eftPosDeviceRs232StopBits": "", "eftPosDeviceRs232HardwareFlowControl": 0, "eftPosKeepAlive": true,
            "eftPosPrint": true, "eftPosInternalPrint": true, "eftPosCredentials": ""})");
        QCOMPARE(json::dump(f.lastSettingsPost()), json::dump(expected));
    }

    void terminalFailedSaveKeepsChoicesAndCredentials()
    {
        SettingsFixture f;
        f.recordToasts();
        f.prefs().setString(QStringLiteral("prefPtEnabled"), QStringLiteral("enabled"));
        f.ds().deviceSettings = json::parse(R"({"eftPosDeviceName": "Internal", "availableEftPosDevices": ["Internal"],
            "availableEftPosProtocols": ["Opp"], "eftPosCredentials": "OLD"})");
        PtSetup* form = openPt(f);
        QVERIFY(form);
        QCOMPARE(form->credentialsField()->lineEdit()->text(), QStringLiteral("OLD"));
        QVERIFY(device_forms::pick(form->protocolChoice(), QStringLiteral("Opp")));
        // The stored text has to be cleared first, because typing adds to what is there and would
        // give "OLDNEW".
        form->credentialsField()->clearAction()->trigger();
        QTest::keyClicks(form->credentialsField()->lineEdit(), QStringLiteral("NEW"));
        f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "no" } }, 1, QStringLiteral("POST"));
        bool saved = true;
        QVERIFY(save(form, &saved));
        QVERIFY(!saved);
        QTRY_VERIFY(!f.sheetContent());
        QTRY_COMPARE(f.toasts(), QStringList { QStringLiteral("genericError") });
        // A fresh form has only the settings in memory to read from, so "Opp" and "NEW" show that
        // the refused save dropped neither.
        form = openPt(f);
        QVERIFY(form);
        QCOMPARE(device_forms::shown(form->protocolChoice()), QStringLiteral("Opp"));
        QCOMPARE(form->credentialsField()->lineEdit()->text(), QStringLiteral("NEW"));
    }

    // Sends one unmistakable text along the paths that handle credentials (opening, a refused
    // save, toggles, an accepted save) and searches the labels and the collected log lines for it.
    void credentialsNeverLoggedOrShown()
    {
        const QString sentinel = QStringLiteral("SENTINEL7Q");
        SettingsFixture f;
        // Declared after the fixture, so it is destroyed first: the fixture's own set-up and
        // tear-down are not part of the collected lines.
        WholeLog log;
        f.prefs().setString(QStringLiteral("prefPtEnabled"), QStringLiteral("enabled"));
        f.ds().deviceSettings = json::parse(R"({"eftPosDeviceName": "Internal", "availableEftPosDevices": ["Internal"]})");
        (*f.ds().deviceSettings)["eftPosCredentials"] = sentinel;
        PtSetup* form = openPt(f);
        QVERIFY(form);
        QLineEdit* credentials = form->credentialsField()->lineEdit();
        QCOMPARE(credentials->text(), sentinel);
        // text() returns the real content, while displayText() returns what is painted, which must
        // be masked.
        QVERIFY(!credentials->displayText().contains(sentinel));
        for (const QLabel* label : form->window()->findChildren<QLabel*>())
            QVERIFY(!label->text().contains(sentinel));
        // A refused save, whose answer names what it received, and a toggle.
        f.sim().failNext(QStringLiteral("settings"), 400, Json { { "message", "bad" } }, 1, QStringLiteral("POST"));
        QVERIFY(save(form));
        QTRY_VERIFY(!f.sheetContent());
        form = openPt(f);
        QVERIFY(form);
        // Toggled twice so that the terminal is in use again; with the switch off, the save below
        // would only close the form and send nothing.
        QVERIFY(toggle(form));
        QVERIFY(toggle(form));
        QTest::keyClicks(form->credentialsField()->lineEdit(), QStringLiteral("X"));
        QVERIFY(save(form));
        // The request must really contain the credentials, here the stored text with the typed X
        // at its end. Otherwise a clean log would prove nothing about sending them.
        QCOMPARE(f.lastSettingsPost()["eftPosCredentials"], Json((sentinel + QStringLiteral("X")).toStdString()));
        // With no lines at all the loop below would pass without checking anything.
        QVERIFY(!log.lines().isEmpty());
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(sentinel), qPrintable(line));
    }

    // ---- Look --------------------------------------------------------------------------------

    // Every form that saves middleware settings and closes even when the middleware refuses:
    // beside the tree of the wide layout too, the refusal's toast stays on screen after the form
    // has gone.
    void refusedSaveToastOutlivesTheForm_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("toast");
        QTest::newRow("customer display") << "customerDisplay" << "genericError";
        QTest::newRow("scale") << "scale" << "genericError";
        QTest::newRow("payment terminal") << "payment_terminal" << "genericError";
        QTest::newRow("printer assignment") << "printersAssign" << "error";
        QTest::newRow("printer set-up") << "printSetup" << "error";
    }
    void refusedSaveToastOutlivesTheForm()
    {
        // The row's form name has two uses: it picks the class to build and is handed to
        // SettingsPage.
        QFETCH(QString, form);
        QFETCH(QString, toast);
        SettingsFixture f;
        f.ds().cashier = SettingsFixture::cashier({}, true);
        // The forms save only with their device in use.
        for (const char* key : { "prefScaleEnabled", "prefPtEnabled", "prefPrintEnabled" })
            settings_save::writeSwitch(QString::fromLatin1(key), true);
        Settings* screen = f.openShellSettings(1280, 800);
        QVERIFY(screen);
        QVERIFY(AdaptiveLayoutRoute::instance().isLarge());

        // The branches create five unrelated form classes; what follows needs only the widget to
        // show and the button to press.
        QWidget* body = nullptr;
        QPushButton* ok = nullptr;
        if (form == QLatin1String("customerDisplay")) {
            auto* display = new CustomerDisplaySetup;
            body = display;
            ok = display->okButton();
        } else if (form == QLatin1String("scale")) {
            auto* scale = new ScaleSetup;
            body = scale;
            ok = scale->okButton();
        } else if (form == QLatin1String("payment_terminal")) {
            auto* terminal = new PtSetup;
            body = terminal;
            ok = terminal->okButton();
        } else if (form == QLatin1String("printersAssign")) {
            auto* assignment = new PrintersAssignment;
            body = assignment;
            ok = assignment->okButton();
        } else {
            auto* setup = new PrintSetup;
            body = setup;
            ok = setup->okButton();
        }
        // The page may be deleted when it closes. QPointer then turns null, so the wait for its
        // end can test it without touching a dead object.
        QPointer<QWidget> page = new SettingsPage(form, body);
        startDetached(myModal(screen, page), QStringLiteral("form under test"));
        QTRY_VERIFY(page && page->isVisible());
        // Makes sure that the page was opened in the pane of the wide layout; without a current
        // route the test would be looking at another layout.
        QVERIFY(AdaptiveLayoutRoute::instance().current().has_value());

        f.sim().failNext(QStringLiteral("settings"), 500, Json { { "message", "busy" } }, 1, QStringLiteral("POST"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_VERIFY(!page || !page->isVisible());
        // Looks at the toast bars visible in the window and not at recorded ones, since a toast
        // that vanished together with its form would still have been recorded.
        QTRY_COMPARE(shownToasts(f.window()), QStringList { toast });
    }

    // ---- Reading order -----------------------------------------------------------------------

    void tabFollowsReadingOrder_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("receipt texts and images") << "receiptTexts";
        QTest::newRow("payment terminal with a device") << "terminal";
        QTest::newRow("scale with a device") << "scale";
    }
    void tabFollowsReadingOrder()
    {
        QFETCH(QString, form);
        SettingsFixture f;
        // Both devices are switched on, because the disabled controls of a switched-off form would
        // drop out of the Tab order and leave little to check.
        f.prefs().setString(QStringLiteral("prefPtEnabled"), QStringLiteral("enabled"));
        f.prefs().setString(QStringLiteral("prefScaleEnabled"), QStringLiteral("enabled"));
        f.ds().deviceSettings = json::parse(R"({"eftPosDeviceName": "COM1", "availableEftPosDevices": ["COM1"],
            "scaleDeviceName": "COM1", "availableScaleDevices": ["COM1"]})");
        QWidget* shown = nullptr;
        if (form == QLatin1String("receiptTexts")) {
            auto* texts = new InvoicePrintData;
            startDetached(myModal(f.navigator(), new SettingsPage(QStringLiteral("invoiceHead"), texts)),
                          QStringLiteral("receipt texts"));
            // The receipt form first reads its data, so the order is checked only after that
            // reading has ended.
            QTRY_VERIFY(texts->readState() != InvoicePrintData::ReadState::reading);
            shown = texts;
        } else if (form == QLatin1String("terminal")) {
            shown = openPt(f);
        } else {
            shown = openScale(f);
        }
        QVERIFY(shown);
        // The form gives its first control the keyboard as it opens (the device forms a turn later).
        QTRY_VERIFY(shown->isAncestorOf(QApplication::focusWidget()));
        QTest::qWait(20);
        // The focus proxy is where the walk begins, so the form must have one. The check returns a
        // list of faults, and all of them are joined into the failure message.
        QVERIFY(shown->focusProxy());
        const QStringList faults = reading_order::check(shown, shown->focusProxy());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Saves one picture of each form per width; apart from opening, saving and closing, nothing
    // about the look is verified.
    void screenshots()
    {
        SettingsFixture f;
        Localization localization;
        localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
        f.ds().cashier = SettingsFixture::cashier({}, true);
        f.prefs().setString(QStringLiteral("prefScaleEnabled"), QStringLiteral("enabled"));
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/settings");
        QVERIFY(QDir().mkpath(dir));
        for (int width : { 450, 900, 1400 }) {
            // Set before the settings screen is opened. Of the three widths only 1400 uses the
            // wide layout; 450 and 900 use the narrow one.
            AdaptiveLayoutRoute::instance().setIsLarge(width >= 1400);
            f.window().resize(width, 1000);
            Settings* screen = f.openSettings();
            QVERIFY(screen);
            // A serial display with every field shown, and a terminal on its built-in device.
            Json& map = *f.ds().deviceSettings;
            map["displayEnabled"] = true;
            map["displayHandler"] = "serial";
            map["displayDeviceName"] = "COM1";
            map["displayProtocol"] = "EscPos";
            // The lambda must return void, because QVERIFY leaves the enclosing function with a
            // plain return. The opener is a function pointer, so the static openSetup of each
            // settings class fits.
            const auto grab = [&](const QString& name, void (*opener)(QWidget*)) {
                opener(screen);
                QTest::qWait(80);
                QVERIFY(f.window().grab().save(dir + QStringLiteral("/%1_%2.png").arg(name).arg(width)));
                const auto paneCurrent = AdaptiveLayoutRoute::instance().current();
                // In the narrow layout the form is a sheet; in the wide one it sits in the pane of
                // the current route. The sheet is tried first and the pane second.
                QWidget* page = f.sheetContent() ? f.sheetContent() : (paneCurrent ? paneCurrent->page.data() : nullptr);
                QVERIFY(page);
                QTest::keyClick(page->focusWidget() ? page->focusWidget() : page, Qt::Key_Escape);
                // Both places must be empty again before the next form is opened, or the next
                // picture could still show this one.
                QTRY_VERIFY(!f.sheetContent() && !AdaptiveLayoutRoute::instance().current());
            };
            grab(QStringLiteral("customer_display"), &CustomerDisplaySettings::openSetup);
            grab(QStringLiteral("scale"), &ScaleSettings::openSetup);
            grab(QStringLiteral("payment_terminal"), &PtSettings::openSetup);
            // The map is changed between two grabs of the same form, so the second picture shows
            // the credentials field in place of the serial fields.
            map["eftPosDeviceName"] = "Internal";
            map["eftPosCredentials"] = "ABCD";
            grab(QStringLiteral("payment_terminal_internal"), &PtSettings::openSetup);
            // Removes this width's settings screen, so the next width starts from a newly opened
            // one.
            f.navigator()->pop();
        }
    }
};

// Supplies main() with an application object and runs the slots. The class is declared in a source
// file, so its generated code is included after it.
QTEST_MAIN(TestUiDeviceSetup)
#include "test_ui_device_setup.moc"
