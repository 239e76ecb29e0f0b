/*
 * Reads and writes the home settings directly in the preference store held by DataService, keeping
 * no copy, so a call sees the value of that moment. While the store pointer is null, reads return
 * a fallback and a write is dropped with a warning.
 */
#include "layouts/home_preferences.h"

#include "services/data_service.h"
#include "utils/preference_keys.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcHomePrefs, "esir.home")

Preferences* store()
{
    return DataService::instance().prefs.get();
}

} // namespace

namespace home_preferences {

bool isExpandableOnLarge()
{
    const Preferences* prefs = store();
    return prefs && prefs->get(pref::homeThemeName) == QStringLiteral("expandableOnLarge");
}

bool showInputBill()
{
    const Preferences* prefs = store();
    return prefs ? prefs->get(pref::showInputBill) : pref::showInputBill.fallback;
}

void setShowInputBill(bool value)
{
    if (Preferences* prefs = store())
        prefs->set(pref::showInputBill, value);
    else
        qCWarning(lcHomePrefs) << "the preferences are not open: the bill-entry panel setting is not kept";
}

bool showLists()
{
    const Preferences* prefs = store();
    return prefs ? prefs->get(pref::showLists) : pref::showLists.fallback;
}

std::optional<int> homeTabIndex()
{
    // Stays empty instead of becoming 0, since 0 is itself a valid tab.
    const Preferences* prefs = store();
    return prefs ? prefs->get(pref::homeTabIndex) : std::nullopt;
}

} // namespace home_preferences
