/*
 * Saves settings and tells the open views about it. Local switches go into the preferences as
 * text, while middleware settings are posted, and only after a good answer merged into the map
 * that DataService holds. Views do not receive the new value: they hear Bus::changed and read the
 * stored values again, so the store must be updated before the signal is sent.
 */
#include "screens/settings/settings_save.h"

#include "screens/settings/settings_read.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSettingsSave, "esir.ui.settings")

} // namespace

namespace settings_save {

Bus& Bus::instance()
{
    // Created at the first use and shared by all senders and listeners.
    static Bus bus;
    return bus;
}

void changed()
{
    Q_EMIT Bus::instance().changed();
}

void writeSwitch(const QString& key, bool on)
{
    auto& prefs = DataService::instance().prefs;
    // Without a preference store the write is dropped. No signal is sent here; the caller follows
    // up with changed().
    if (prefs)
        prefs->setString(key, QString::fromLatin1(on ? pref::switchEnabled : pref::switchDisabled));
}

bool switchOn(const QString& key)
{
    const auto& prefs = DataService::instance().prefs;
    return prefs && prefs->getString(key) == QLatin1String(pref::switchEnabled);
}

Json setting(std::string_view key)
{
    const auto& map = DataService::instance().deviceSettings;
    if (!map || !map->is_object())
        return Json();
    const auto it = map->find(key);
    // The result is a copy, so changing it leaves the map as it was.
    return it == map->end() ? Json() : *it;
}

void mergeIntoDeviceSettings(const Json& changes)
{
    auto& map = DataService::instance().deviceSettings;
    if (!map || !map->is_object())
        map = Json::object();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // A missing key is created as null here, so even an object value takes the replacing
        // branch. With {"lpfr": {"a": 1, "b": 2}} stored, the change {"lpfr": {"b": 3}} keeps "a"
        // and sets "b" to 3; the merge goes one level deep.
        Json& target = (*map)[it.key()];
        if (it.value().is_object() && target.is_object()) {
            for (auto inner = it.value().begin(); inner != it.value().end(); ++inner)
                target[inner.key()] = inner.value();
        } else {
            target = it.value();
        }
    }
}

void errorToastBeforeClosing(QWidget* form, const QString& text)
{
    // Falls back to the root when there is no form or no navigator around it.
    QWidget* window = form ? Navigator::of(form) : nullptr;
    showToast(text, ToastOptions().inContext(window ? window : Navigator::root()).withType(ToastType::error));
}

QCoro::Task<OrError<bool>> post(Json changes)
{
    try {
        co_return co_await PosMwUtils::setSettingsFromMap(std::move(changes));
    } catch (...) {
        // A failed answer whose body is no error record is reported like any other failure. The
        // reason names no value, only what could not be read.
        co_return settings_read::errorRecordOf(std::current_exception());
    }
}

QCoro::Task<bool> sendSettings(QPointer<QWidget> context, Json changes, QString messageKey)
{
    // A copy is posted, because the same changes are merged below once they are accepted.
    const OrError<bool> answer = co_await post(changes);
    if (const auto* error = std::get_if<ErrorResponse>(&answer)) {
        qCInfo(lcSettingsSave).noquote()
            << "a setting was not saved:" << messageKey << error->statusCode.value_or(0);
        // An answer for a section that has left the screen shows nothing.
        if (context) {
            QString message = translate(messageKey);
            QString title = translate(QStringLiteral("error"));
            // The alert runs on its own, so the caller gets false without waiting for it to be
            // closed.
            startDetached(showMyDialog(context, std::move(message), std::move(title)),
                QStringLiteral("settings alert"));
        }
        co_return false;
    }
    // Done even when `context` is gone, since the middleware has taken the values. The merge comes
    // before the signal, or the views would redraw the old ones.
    mergeIntoDeviceSettings(changes);
    changed();
    co_return true;
}

} // namespace settings_save
