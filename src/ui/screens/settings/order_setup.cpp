/*
 * Offers the kitchen and the bar as two switches over one stored value. Both compare their key
 * with m_destination, so storing one key turns the other switch off without a second write.
 */
#include "screens/settings/order_setup.h"

#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "utils/preference_keys.h"

namespace {

QString storedDestination()
{
    const auto& prefs = DataService::instance().prefs;
    return prefs ? prefs->get(pref::defaultOrder) : QString::fromLatin1(pref::defaultOrder.fallback);
}

} // namespace

OrderSetup::OrderSetup(QWidget* parent)
    : SettingsRows(parent)
    , m_destination(storedDestination())
{
    setObjectName(QStringLiteral("orderSetup"));
    for (const char* value : { "kitchen", "bar" }) {
        const QString key = QString::fromLatin1(value);
        SwitchSpec spec;
        spec.titleKey = key;
        spec.read = [this, key] { return m_destination == key; };
        spec.write = [this, key](bool on) {
            if (!on)
                return;
            if (auto& prefs = DataService::instance().prefs)
                prefs->set(pref::defaultOrder, key);
            // Read back rather than set to `key`: without preferences the destination stays at the
            // fallback, as nothing was stored.
            m_destination = storedDestination();
            settings_save::changed();
        };
        addSwitch(std::move(spec));
    }
}
