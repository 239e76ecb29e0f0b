/*
 * Switches automatic log-in on or off, refusing to switch it on for anyone but an administrator,
 * and then moves the app to the screen that fits the new state.
 */
#include "screens/settings/settings_autologin.h"

#include "screens/settings/settings_page.h"
#include "screens/settings/settings_save.h"
#include "screens/settings/settings_tree.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"

#include <QPointer>

bool applyAutologin(QWidget* from, bool on)
{
    // Turning it off needs no such right.
    if (on && !settings_access::isAdmin()) {
        QString message = translate(QStringLiteral("autologinAdminOnly"));
        QString title = translate(QStringLiteral("error"));
        startDetached(
            showMyDialog(from, std::move(message), std::move(title)), QStringLiteral("autologin refused"));
        return false;
    }
    settings_save::writeSwitch(QString::fromLatin1(pref::prefAutologinEnabled.name), on);
    // Looked up before the sheet closes, because closing may destroy `from`; the guarded pointer
    // covers a navigator that goes away with it.
    QPointer<Navigator> navigator = from ? Navigator::of(from) : Navigator::root();
    // The sheet the switch sits in closes first, so that the next screen is not under it.
    SettingsPage::closeContaining(from);
    if (navigator)
        navigator->pushNamed(on ? QStringLiteral("loading") : QStringLiteral("login"));
    settings_save::changed();
    return true;
}
