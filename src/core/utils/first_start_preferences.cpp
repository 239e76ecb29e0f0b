/*
 * Fills in missing preferences in three independent steps, each guarded by one key.
 */
#include "utils/first_start_preferences.h"

#include "utils/preferences.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPrefs, "esir.preferences")
}

void writeFirstStartPreferences(Preferences& prefs, bool isCloud)
{
    // This key is not written here, so the step runs on each call until it is stored elsewhere.
    if (!prefs.contains(pref::termsOfUseAccepted)) {
        qCInfo(lcPrefs) << "Setting default preferences";
        prefs.set(pref::maxSizeKeyboard, true);
        if (isCloud)
            prefs.set(pref::prefPrintEnabled, true);
        prefs.set(pref::longPressPrint, false);
    }
    // showInputBill follows the theme's key, not its own.
    if (!prefs.contains(pref::homeThemeName)) {
        prefs.set(pref::homeThemeName, QStringLiteral("expandableOnLarge"));
        prefs.set(pref::showInputBill, true);
    }
    if (!prefs.contains(pref::groupArticlesOnInvoice))
        prefs.set(pref::groupArticlesOnInvoice, true);
}
