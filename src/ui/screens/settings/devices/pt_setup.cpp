/*
 * Builds the terminal form's rows over the settings map and runs its two requests as coroutines.
 * Choices go into the map as they are made, while the credentials stay in a text controller until
 * save() merges them. toggle() posts a cleared device name and save() posts the full set from
 * settingsToSend(). Each coroutine has its own busy flag, and checks after its await that the form
 * still exists before touching a member.
 */
#include "screens/settings/devices/pt_setup.h"

#include "screens/settings/devices/serial_port_choices.h"
#include "screens/settings/settings_save.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/preference_keys.h"
#include "utils/text_controller.h"
#include "widgets/settings/settings_field.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

namespace {

const QString kSwitchKey = QString::fromLatin1(pref::prefPtEnabled.name);
constexpr const char* kPtSerialPrefix = "eftPosDeviceRs232";
constexpr const char* kOptions[] = { "eftPosKeepAlive", "eftPosPrint", "eftPosInternalPrint" };

// An option the middleware never had is sent as true, so the box shows it ticked.
bool optionOn(const char* key)
{
    const Json value = settings_save::setting(key);
    // A value that is neither boolean nor null, such as the number 1, shows the box unticked.
    return value.is_boolean() ? value.get<bool>() : value.is_null();
}

bool answeredTrue(const OrError<bool>& answer)
{
    // An error and an answer of false count alike as not confirmed.
    return std::holds_alternative<bool>(answer) && std::get<bool>(answer);
}

} // namespace

bool PtSetup::internalDevice()
{
    const Json name = settings_save::setting("eftPosDeviceName");
    return name.is_string() && name.get<QString>() == QLatin1String("Internal");
}

PtSetup::PtSetup(QWidget* parent)
    : DeviceForm(QStringLiteral("ptSetup"), parent)
    , m_on(settings_save::switchOn(kSwitchKey))
    , m_credentials(new TextController(QString(), this))
{
    // The map fills the field only here, at opening; a stored value that is not text gives an
    // empty field.
    const Json stored = settings_save::setting("eftPosCredentials");
    m_credentials->setText(stored.is_string() ? stored.get<QString>() : QString());
    const auto on = [this] { return m_on; };

    addUseSwitch({ QStringLiteral("usePt"), on,
        [this](bool value) {
            // A flip made while an earlier one still awaits its answer starts no second request.
            if (!m_toggling)
                startDetached(toggle(value), QStringLiteral("switch the payment terminal"));
        },
        [](bool value) { return value ? QStringLiteral("credit_card") : QStringLiteral("credit_card_off"); } });
    m_device = addStoredChoice(
        QStringLiteral("selectEftPosDevice"), "eftPosDeviceName", "availableEftPosDevices", true, on);
    m_protocol = addStoredChoice(
        QStringLiteral("eftPosProtocol"), "eftPosProtocol", "availableEftPosProtocols", false, on);
    // The serial block and the keep-alive box show under the exact opposite of the credentials
    // row's test, so choosing "Internal" swaps one group for the other.
    const auto serialShown = [] { return !internalDevice(); };
    m_serial = addMapSerialBlock(QStringLiteral("eftPosDeviceRs232"), on, serialShown);
    const auto writeOption = [](const char* key) {
        // The lambda keeps only the pointer to the key, so a key passed here must outlive the
        // form, as the string literals below do.
        return [key](bool value) { writeSetting(key, Json(value)); };
    };
    m_keepAlive = addCheck(
        QStringLiteral("eftPosKeepAlive"), [] { return optionOn("eftPosKeepAlive"); }, writeOption("eftPosKeepAlive"), on,
        serialShown);

    // The credentials stay editable while the switch is off; they are typed hidden, in capitals.
    m_credentialsField = new SettingsField(m_credentials, translate(QStringLiteral("eftPosCredentials")),
        QStringLiteral("lock"), SettingsField::KeyboardType::text, {}, true);
    QLineEdit* edit = m_credentialsField->lineEdit();
    edit->setObjectName(QStringLiteral("eftPosCredentials"));
    edit->setInputMethodHints(
        Qt::ImhPreferUppercase | Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_credentialsField->setObjectName(QStringLiteral("settingsRow_eftPosCredentials"));
    addRow(m_credentialsField, {}, &PtSetup::internalDevice);

    m_print = addCheck(
        QStringLiteral("eftPosPrint"), [] { return optionOn("eftPosPrint"); }, writeOption("eftPosPrint"), on);
    m_internalPrint = addCheck(QStringLiteral("eftPosInternalPrint"), [] { return optionOn("eftPosInternalPrint"); },
        writeOption("eftPosInternalPrint"), on);
    addButtons();
    // Comes after the last row is added, so that the first refresh covers the whole form.
    refresh();
}

QCoro::Task<void> PtSetup::toggle(bool on)
{
    // The form can be closed and destroyed while the answer is awaited; this pointer then reads
    // null.
    QPointer<PtSetup> self(this);
    m_toggling = true;
    // The preference is written before the request, so it holds even if the post fails or the form
    // goes away. m_on keeps the old state until the answer has come.
    settings_save::writeSwitch(kSwitchKey, on);
    settings_save::changed();
    // The middleware forgets the device name; the map in memory keeps it, so a later save with the
    // switch on stores it again.
    Json body = Json::object();
    // The empty name goes out when switching on as well as when switching off.
    body["eftPosDeviceName"] = "";
    const OrError<bool> answer = co_await settings_save::post(std::move(body));
    if (!self)
        co_return;
    m_toggling = false;
    const bool confirmed = answeredTrue(answer);
    if (!confirmed)
        showFailure();
    // Set even when the answer was a failure, so that the switch agrees with the preference
    // written above.
    m_on = on;
    refresh();
    Q_EMIT toggleFinished(confirmed);
}

// Collects eleven keys: device name and protocol (2), the serial fields (5), the options (3) and
// the credentials (1). The serial keys are included for the "Internal" device too, though their
// rows are hidden then.
Json PtSetup::settingsToSend() const
{
    Json map = Json::object();
    map["eftPosDeviceName"] = settingOr("eftPosDeviceName", "");
    map["eftPosProtocol"] = settingOr("eftPosProtocol", "");
    for (serial_port::Field field : serial_port::kFields) {
        const std::string key = serial_port::settingKey(kPtSerialPrefix, field);
        // An unset flow control goes out as the number 0, matching the 1 or 0 its box writes; the
        // other unset serial fields go out as "".
        map[key] = settingOr(key, field == serial_port::Field::hardwareFlowControl ? Json(0) : Json(""));
    }
    for (const char* key : kOptions)
        map[key] = settingOr(key, true);
    // Taken from the field, not the map, because typed text reaches the map only after save() has
    // its answer.
    map["eftPosCredentials"] = m_credentials->text();
    return map;
}

void PtSetup::ok()
{
    // With the switch off nothing is posted, and text typed into the credentials field is not
    // merged into the map.
    if (!m_on) {
        closeForm();
        return;
    }
    // A second press while the answer is pending must not post the settings again.
    if (m_saving)
        return;
    startDetached(save(), QStringLiteral("save the payment terminal"));
}

QCoro::Task<void> PtSetup::save()
{
    QPointer<PtSetup> self(this);
    m_saving = true;
    // Copied into the coroutine before the await, because the controller is a child of the form
    // and may be destroyed with it.
    const QString credentials = m_credentials->text();
    Json body = settingsToSend();
    const OrError<bool> answer = co_await settings_save::post(std::move(body));
    // Kept in memory whatever the answer, so that the next opening shows what was typed.
    Json typed = Json::object();
    typed["eftPosCredentials"] = credentials;
    // Stands before the check on the form, so that the typed text is kept even if the form was
    // closed in the meantime.
    settings_save::mergeIntoDeviceSettings(typed);
    settings_save::changed();
    if (!self)
        co_return;
    m_saving = false;
    if (!answeredTrue(answer))
        showFailure();
    // The signal goes out before closeForm(), after which this coroutine no longer touches the
    // form.
    Q_EMIT saveFinished(answeredTrue(answer));
    closeForm();
}
