/*
 * Builds the scale form's rows over the settings map and posts the result on confirmation.
 * Flipping the switch changes only the local preference and sends nothing. ok() starts save(),
 * which collects the keys with settingsToSend(), awaits the answer, reports the outcome and closes
 * the form.
 */
#include "screens/settings/devices/scale_setup.h"

#include "screens/settings/devices/serial_port_choices.h"
#include "screens/settings/settings_save.h"
#include "utils/detached_task.h"
#include "utils/preference_keys.h"

#include <QPointer>

namespace {

const QString kScaleSwitchKey = QString::fromLatin1(pref::prefScaleEnabled.name);

bool scaleOn()
{
    // Read afresh at each call; the form holds no copy of the switch state, so the rows and ok()
    // follow the stored preference.
    return settings_save::switchOn(kScaleSwitchKey);
}

} // namespace

ScaleSetup::ScaleSetup(QWidget* parent)
    : DeviceForm(QStringLiteral("scaleSetup"), parent)
{
    addUseSwitch({ QStringLiteral("useScale"), &scaleOn,
        [](bool on) {
            // Written at once; "close" does not take it back.
            settings_save::writeSwitch(kScaleSwitchKey, on);
            // Announces the change after the write, so that whoever reads the preference in
            // response finds the new state.
            settings_save::changed();
        },
        [](bool) { return QStringLiteral("point_of_sale"); } });
    m_device = addStoredChoice(
        QStringLiteral("selectScaleDevice"), "scaleDeviceName", "availableScaleDevices", true, &scaleOn);
    m_protocol = addStoredChoice(
        QStringLiteral("scaleProtocol"), "scaleProtocol", "availableScaleProtocols", false, &scaleOn);
    m_serial = addMapSerialBlock(QStringLiteral("scaleDeviceRs232"), &scaleOn);
    addButtons();
    refresh();
}

Json ScaleSetup::settingsToSend()
{
    Json map = Json::object();
    map["scaleDeviceName"] = settingOr("scaleDeviceName", "");
    map["scaleProtocol"] = settingOr("scaleProtocol", "");
    for (serial_port::Field field : serial_port::kFields) {
        const std::string key = serial_port::settingKey("scaleDeviceRs232", field);
        // Two named keys and these five make seven. Unset flow control is sent as the number 0,
        // the other unset fields as "".
        map[key] = settingOr(key, field == serial_port::Field::hardwareFlowControl ? Json(0) : Json(""));
    }
    return map;
}

void ScaleSetup::ok()
{
    if (!scaleOn()) {
        closeForm();
        return;
    }
    // One save at a time: a further press is ignored until the answer has come.
    if (m_saving)
        return;
    startDetached(save(), QStringLiteral("save the scale"));
}

QCoro::Task<void> ScaleSetup::save()
{
    // Turns null if the form is destroyed during the await; m_saving and the calls below may be
    // reached only while it is set.
    QPointer<ScaleSetup> self(this);
    m_saving = true;
    Json body = settingsToSend();
    // The map in memory already holds the choices: nothing to write back.
    const OrError<bool> answer = co_await settings_save::post(std::move(body));
    // Only an answer holding true counts as saved; an error or false leads to the failure toast.
    const bool saved = std::holds_alternative<bool>(answer) && std::get<bool>(answer);
    if (!self)
        co_return;
    m_saving = false;
    if (!saved)
        showFailure();
    Q_EMIT saveFinished(saved);
    closeForm();
}
