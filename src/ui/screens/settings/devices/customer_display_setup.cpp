/*
 * Keeps the display's settings in members of the form, apart from the settings map, until they are
 * saved. load() fills these members first, then the constructor adds rows whose show and
 * visibility functions read them again on refresh(). A choice changes a member and calls
 * refresh(), so the chosen device decides which protocols are listed, and the protocol decides
 * whether the text size and code page rows appear. settingsToSend() turns the members into one
 * map; save() posts it and merges it into the settings only after a positive answer.
 */
#include "screens/settings/devices/customer_display_setup.h"

#include "screens/settings/devices/serial_port_block.h"
#include "screens/settings/settings_choice.h"
#include "screens/settings/settings_save.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/settings/settings_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcDisplaySetup, "esir.ui.settings.display")

using serial_port::Field;

// Prefix of the settings keys. The labels of the same port fields use a different prefix, set on
// the block in the constructor.
constexpr const char* kSerialPrefix = "displayDeviceRs232";
// Indexed by int(field), so the order must match the fields and m_port: a port with no stored baud
// rate starts at 9600.
constexpr int kSerialDefaults[] = { 9600, 8, 0, 1, 0 };

// A stored text, or "" when the key is absent or holds something else.
QString storedText(std::string_view key)
{
    const Json value = settings_save::setting(key);
    return value.is_string() ? value.get<QString>() : QString();
}

// The text-size value sent for a field: null when empty or not a whole number.
Json textSizeValue(const QString& text)
{
    // toInt() also fails on a number too big for an int, so "20" gives 20, while "" and
    // "99999999999" both give null.
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int number = trimmed.toInt(&ok);
    return trimmed.isEmpty() || !ok ? Json() : Json(number);
}

// Unreadable entries are skipped, so a position in the result can differ from the position in the
// stored list. m_device counts positions in the result.
QList<CustomerDisplayDevice> readDevices(const Json& list)
{
    QList<CustomerDisplayDevice> out;
    if (!list.is_array()) {
        qCWarning(lcDisplaySetup) << "the settings hold no list of display devices";
        return out;
    }
    // A device entry that cannot be read is left out; the others stay choosable.
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            out.append(CustomerDisplayDevice::fromJson(list.at(i)));
        } catch (const FormatException& error) {
            qCWarning(lcDisplaySetup).noquote()
                << "display device" << i << "cannot be read:" << error.path() << error.reason();
        }
    }
    return out;
}

SettingsField* digitsField(TextController* controller, const QString& labelKey, const QString& name, QWidget* parent)
{
    auto* field = new SettingsField(controller, translate(labelKey), {}, SettingsField::KeyboardType::number);
    field->setParent(parent);
    QLineEdit* edit = field->lineEdit();
    edit->setObjectName(name);
    // The pattern also matches empty text, so the field can be cleared; textSizeValue() then turns
    // that into null. The line edit is the validator's parent and deletes it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

} // namespace

CustomerDisplaySetup::CustomerDisplaySetup(QWidget* parent)
    : DeviceForm(QStringLiteral("customerDisplaySetup"), parent)
    , m_columns(new TextController(QString(), this))
    , m_rows(new TextController(QString(), this))
{
    // Runs before any row is added, because the rows read the device list, the chosen indexes and
    // the port values that it fills.
    load();
    // Reads m_on through the form at each call, so the rows that share this test follow the switch
    // as soon as refresh() runs.
    const auto on = [this] { return m_on; };

    addUseSwitch({ QStringLiteral("useCustomerDisplay"), on, [this](bool value) { m_on = value; },
        [](bool) { return QStringLiteral("monitor"); } });

    // Each device adds one name, even when two names are equal, so the index of an entry is also
    // the index in m_devices. chooseDevice() depends on that.
    m_deviceChoice = addDropdown(QStringLiteral("selectCustomerDisplayDevice"), [this, on](SettingsChoice* choice) {
        QStringList names;
        for (const CustomerDisplayDevice& device : m_devices)
            names << device.name;
        choice->setEntries(names);
        choice->setCurrent(m_device);
        choice->setEnabled(on());
    });
    connect(m_deviceChoice, &SettingsChoice::chosen, this, &CustomerDisplaySetup::chooseDevice);

    // The entries are rebuilt from the chosen device on refresh, in the order of its protocols, so
    // that chooseProtocol() can use the index directly. Without a device the row is hidden.
    m_protocolChoice = addDropdown(
        QStringLiteral("customerDisplayProtocol"),
        [this, on](SettingsChoice* choice) {
            QStringList names;
            if (const CustomerDisplayDevice* device = chosenDevice()) {
                for (const CustomerDisplayProtocol& protocol : device->protocols)
                    names << protocol.name;
            }
            choice->setEntries(names);
            choice->setCurrent(m_protocol);
            choice->setEnabled(on());
        },
        [this] { return chosenDevice() != nullptr; });
    connect(m_protocolChoice, &SettingsChoice::chosen, this, &CustomerDisplaySetup::chooseProtocol);

    // Columns and rows stay editable while the switch is off.
    m_textSize = new QWidget(this);
    m_textSize->setObjectName(QStringLiteral("settingsRow_customerDisplayTextSize"));
    auto* sizeColumn = new QVBoxLayout(m_textSize);
    sizeColumn->setContentsMargins(0, Scale::px(6), 0, Scale::px(2));
    sizeColumn->setSpacing(Scale::px(4));
    auto* sizeLabel = new QLabel(m_textSize);
    sizeLabel->setWordWrap(true);
    sizeColumn->addWidget(sizeLabel);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(Scale::px(12));
    m_columnsField = digitsField(m_columns, QStringLiteral("customerDisplayTextCols"),
        QStringLiteral("customerDisplayTextCols"), m_textSize);
    m_rowsField = digitsField(m_rows, QStringLiteral("customerDisplayTextRows"),
        QStringLiteral("customerDisplayTextRows"), m_textSize);
    sizeRow->addWidget(m_columnsField, 1);
    sizeRow->addWidget(m_rowsField, 1);
    sizeColumn->addLayout(sizeRow);
    // The row shows only for a protocol that asks for a text size; a protocol that leaves the flag
    // out counts as not asking. Hiding the row does not drop the numbers, which settingsToSend()
    // still reads.
    addRow(
        m_textSize, [sizeLabel] { sizeLabel->setText(translate(QStringLiteral("customerDisplayTextSize"))); },
        [this] {
            const CustomerDisplayProtocol* protocol = chosenProtocol();
            return protocol && protocol->requiresSettingTextSize.value_or(false);
        });

    // The test is whether the protocol has a list of code pages at all, so an empty list still
    // shows the row, with nothing to pick.
    m_codePageChoice = addDropdown(
        QStringLiteral("customerDisplayCodePage"),
        [this, on](SettingsChoice* choice) {
            const CustomerDisplayProtocol* protocol = chosenProtocol();
            const QStringList pages = protocol ? protocol->availableCodePages.value_or(QStringList()) : QStringList();
            choice->setEntries(pages);
            // A page chosen under another protocol stays chosen (and is sent) though not listed here.
            choice->setCurrent(m_codePage ? int(pages.indexOf(*m_codePage)) : -1);
            choice->setEnabled(on());
        },
        [this] {
            const CustomerDisplayProtocol* protocol = chosenProtocol();
            return protocol && protocol->availableCodePages.has_value();
        });
    // The page is stored by its text, not its index, because another protocol may list the same
    // page at another place or not at all.
    connect(m_codePageChoice, &SettingsChoice::chosen, this, [this](int index) {
        const QStringList pages = m_codePageChoice->entries();
        if (index >= 0 && index < pages.size())
            m_codePage = pages.at(index);
        refresh();
    });

    SerialPortBlock::Spec serial;
    serial.labelPrefix = QStringLiteral("customerDisplayDeviceRs232");
    serial.stopBits = serial_port::StopBitCodes::display;
    // The block works on m_port rather than on the settings map, so a changed port value stays in
    // this form until save() succeeds and is gone if the form is closed without OK.
    serial.read = [this](Field field) { return m_port.at(std::size_t(field)); };
    serial.write = [this](Field field, const Json& value) { m_port.at(std::size_t(field)) = value; };
    serial.enabled = on;
    // The flow-control box follows what the middleware holds, not the switch of this opening.
    serial.flowControlEnabled = [] {
        const Json stored = settings_save::setting("displayEnabled");
        return stored.is_boolean() && stored.get<bool>();
    };
    m_serial = new SerialPortBlock(std::move(serial), this);
    m_serial->setObjectName(QStringLiteral("settingsRow_serialPort"));
    SerialPortBlock* block = m_serial;
    addRow(
        m_serial, [block] { block->refresh(); },
        [this] {
            const CustomerDisplayDevice* device = chosenDevice();
            return device && device->isRs232();
        });

    addButtons();
    // Comes after the last addRow(), so that this first pass covers the whole form, the buttons
    // included.
    refresh();
}

void CustomerDisplaySetup::load()
{
    // A missing value quietly means off; something that is neither null nor a boolean also means
    // off, but is logged.
    const Json enabled = settings_save::setting("displayEnabled");
    if (!enabled.is_boolean() && !enabled.is_null())
        qCWarning(lcDisplaySetup) << "\"displayEnabled\" is not a truth value; the display shows as off";
    m_on = enabled.is_boolean() && enabled.get<bool>();

    // Defaults of 20 columns and 2 rows apply only when the key is null. Another stored value is
    // shown as its text, even if textSizeValue() would later turn it into null.
    const Json columns = settings_save::setting("displayTextCols");
    m_columns->setText(columns.is_null() ? QStringLiteral("20") : json::valueText(columns));
    const Json rows = settings_save::setting("displayTextRows");
    m_rows->setText(rows.is_null() ? QStringLiteral("2") : json::valueText(rows));

    // A number is taken as its decimal text, so a stored 1250 becomes "1250" and can match an
    // entry of the protocol's list. Null and "" leave no page chosen.
    const Json codePage = settings_save::setting("displayTextCodePage");
    if ((codePage.is_string() && !codePage.get<QString>().isEmpty()) || codePage.is_number())
        m_codePage = json::valueText(codePage);

    for (Field field : serial_port::kFields) {
        const Json stored = settings_save::setting(serial_port::settingKey(kSerialPrefix, field));
        // A value the block cannot show is kept as it is and sent back unchanged.
        const bool absent = stored.is_null() || stored == Json("");
        m_port.at(std::size_t(field)) = absent ? Json(kSerialDefaults[int(field)]) : stored;
    }

    m_devices = readDevices(settings_save::setting("availableDisplayDevices"));
    // The stored choice is held as names, while the form works with indexes, so the loop below
    // looks the names up in the list just read.
    const QString handler = storedText("displayHandler");
    const QString name = storedText("displayDeviceName");
    const QString protocol = storedText("displayProtocol");
    for (int i = 0; i < m_devices.size(); ++i) {
        const CustomerDisplayDevice& device = m_devices.at(i);
        // Both handler and name must match, since either alone may occur twice. A device without a
        // handler is compared as "", which is also what storedText() gives for an absent key.
        if (device.handler.value_or(QString()) != handler || device.name != name)
            continue;
        m_device = i;
        // If no protocol has the stored name, m_protocol stays -1: the device is chosen and its
        // protocol is not.
        for (int p = 0; p < device.protocols.size(); ++p) {
            if (device.protocols.at(p).name == protocol) {
                m_protocol = p;
                break;
            }
        }
        break;
    }
}

// The pointer refers to an element of m_devices and holds as long as that list is unchanged;
// load() fills it once, in the constructor. Null means that nothing is chosen.
const CustomerDisplayDevice* CustomerDisplaySetup::chosenDevice() const
{
    return m_device >= 0 && m_device < m_devices.size() ? &m_devices.at(m_device) : nullptr;
}

// Checks the index against the current device, so a protocol is never taken from a device that
// lacks that position.
const CustomerDisplayProtocol* CustomerDisplaySetup::chosenProtocol() const
{
    const CustomerDisplayDevice* device = chosenDevice();
    return device && m_protocol >= 0 && m_protocol < device->protocols.size() ? &device->protocols.at(m_protocol)
                                                                              : nullptr;
}

void CustomerDisplaySetup::chooseDevice(int index)
{
    // Guards against an index outside the list, such as -1 for no entry, and leaves the earlier
    // choice as it was.
    if (index < 0 || index >= m_devices.size())
        return;
    m_device = index;
    // A new device starts on its first protocol; the text size, code page and port stay.
    m_protocol = m_devices.at(index).protocols.isEmpty() ? -1 : 0;
    refresh();
}

void CustomerDisplaySetup::chooseProtocol(int index)
{
    const CustomerDisplayDevice* device = chosenDevice();
    if (!device || index < 0 || index >= device->protocols.size())
        return;
    // refresh() must follow, because the new protocol can show or hide the text size and code page
    // rows.
    m_protocol = index;
    refresh();
}

// Every key is present whatever rows are visible. A device, protocol or code page that is not
// chosen goes out as "", whereas an empty text size goes out as null.
Json CustomerDisplaySetup::settingsToSend() const
{
    const CustomerDisplayDevice* device = chosenDevice();
    const CustomerDisplayProtocol* protocol = chosenProtocol();
    Json map = Json::object();
    map["displayEnabled"] = m_on;
    map["displayHandler"] = device ? device->handler.value_or(QString()) : QString();
    map["displayDeviceName"] = device ? device->name : QString();
    map["displayProtocol"] = protocol ? protocol->name : QString();
    map["displayTextCols"] = textSizeValue(m_columns->text());
    map["displayTextRows"] = textSizeValue(m_rows->text());
    map["displayTextCodePage"] = m_codePage.value_or(QString());
    for (Field field : serial_port::kFields)
        map[serial_port::settingKey(kSerialPrefix, field)] = m_port.at(std::size_t(field));
    return map;
}

void CustomerDisplaySetup::ok()
{
    // Drops a second OK, by click or Enter, while the first answer is still awaited. A QCoro task
    // starts running at once, so save() has set m_saving before ok() returns.
    if (m_saving)
        return;
    startDetached(save(), QStringLiteral("save the customer display"));
}

QCoro::Task<void> CustomerDisplaySetup::save()
{
    // The form can be closed and deleted while the request is under way, so after the co_await its
    // members may be touched only once this pointer has been checked.
    QPointer<CustomerDisplaySetup> self(this);
    m_saving = true;
    // Taken once before the request, so edits made while waiting reach neither the posted body nor
    // the map in memory.
    const Json sent = settingsToSend();
    // The map in memory keeps "nothing chosen" as null, as the middleware hands it back.
    Json kept = sent;
    if (!chosenDevice()) {
        kept["displayHandler"] = nullptr;
        kept["displayDeviceName"] = nullptr;
    }
    if (!chosenProtocol())
        kept["displayProtocol"] = nullptr;
    // With no page chosen, "" is sent while null is kept, and load() reads both as no page.
    if (!m_codePage)
        kept["displayTextCodePage"] = nullptr;

    Json body = sent;
    const OrError<bool> answer = co_await settings_save::post(std::move(body));
    // An error and an answer of false are treated alike: nothing is merged and the failure message
    // is shown.
    const bool saved = std::holds_alternative<bool>(answer) && std::get<bool>(answer);
    // Comes before the check of the form, because the middleware has already taken the values and
    // the map must follow even if the form is gone. Only local values are used here.
    if (saved) {
        settings_save::mergeIntoDeviceSettings(kept);
        settings_save::changed();
    }
    if (!self)
        co_return;
    m_saving = false;
    if (!saved)
        showFailure();
    // Emitted before closeForm(), so listeners get the result while the form is still there.
    Q_EMIT saveFinished(saved);
    closeForm();
}
