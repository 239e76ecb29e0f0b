/*
 * Adds the one row whose tap opens the scale form as a page in a modal sheet, run as a detached
 * task.
 */
#include "screens/settings/devices/scale_settings.h"

#include "localization/theme_applier.h"
#include "screens/settings/devices/scale_setup.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "widgets/settings_tap_row.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"

#include <QLabel>
#include <QPointer>

void ScaleSettings::openSetup(QWidget* from)
{
    if (!from)
        return;
    startDetached(myModal(from, new SettingsPage(QStringLiteral("scale"), new ScaleSetup)), QStringLiteral("scale set-up"));
}

void ScaleSettings::addRows(SettingsRows& rows)
{
    // The callback may outlive the rows it was made for. The guarded pointer is null by then, and
    // openSetup() returns early on null.
    QPointer<QWidget> context(&rows);
    SettingsTapRow* row = rows.addLink(QStringLiteral("scale"), [context] { ScaleSettings::openSetup(context); });
    auto* icon = new QLabel(row);
    icon->setPixmap(Icons::pixmap(QStringLiteral("point_of_sale"), theme_applier::activeTheme().iconColor));
    row->setLeading(icon);
}
