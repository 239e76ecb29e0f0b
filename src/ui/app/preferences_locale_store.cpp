/*
 * Passes the locale to and from the preference store; without a store, loading gives nothing and
 * saving does nothing.
 */
#include "app/preferences_locale_store.h"

#include "services/data_service.h"

std::optional<QString> PreferencesLocaleStore::loadLocale() const
{
    const auto& prefs = DataService::instance().prefs;
    return prefs ? prefs->get(pref::locale) : std::nullopt;
}

void PreferencesLocaleStore::saveLocale(const QString& text)
{
    if (const auto& prefs = DataService::instance().prefs)
        prefs->set(pref::locale, text);
}
