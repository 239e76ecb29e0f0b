/*
 * Registers two callbacks with the settings tree for each device section: one that adds the
 * section's rows and one that opens its form.
 */
#include "screens/settings/devices/device_sections.h"

#include "screens/settings/devices/customer_display_settings.h"
#include "screens/settings/devices/pt_settings.h"
#include "screens/settings/devices/scale_settings.h"
#include "screens/settings/settings_tree.h"

void installDeviceSections()
{
    // Both calls of a pair use the same key, which ties a section's rows to its form.
    SettingsTree::setRows(QStringLiteral("customerDisplay"), &CustomerDisplaySettings::addRows);
    SettingsTree::setOthersOpen(QStringLiteral("customerDisplay"), &CustomerDisplaySettings::openSetup);
    SettingsTree::setRows(QStringLiteral("scale"), &ScaleSettings::addRows);
    SettingsTree::setOthersOpen(QStringLiteral("scale"), &ScaleSettings::openSetup);
    SettingsTree::setRows(QStringLiteral("payment_terminal"), &PtSettings::addRows);
    SettingsTree::setOthersOpen(QStringLiteral("payment_terminal"), &PtSettings::openSetup);
}
