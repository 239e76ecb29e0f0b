/*
 * Adds the one row whose tap opens the terminal form as a page in a modal sheet, run as a detached
 * task.
 */
#include "screens/settings/devices/pt_settings.h"

#include "localization/theme_applier.h"
#include "screens/settings/devices/pt_setup.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "widgets/settings_tap_row.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"

#include <QLabel>
#include <QPointer>

void PtSettings::openSetup(QWidget* from)
{
    if (!from)
        return;
    startDetached(myModal(from, new SettingsPage(QStringLiteral("payment_terminal"), new PtSetup)), QStringLiteral("payment terminal set-up"));
}

void PtSettings::addRows(SettingsRows& rows)
{
    // The tap callback holds a guarded pointer, which turns null once the rows are destroyed;
    // openSetup() then returns without building a form.
    QPointer<QWidget> context(&rows);
    SettingsTapRow* row = rows.addLink(QStringLiteral("payment_terminal"), [context] { PtSettings::openSetup(context); });
    auto* icon = new QLabel(row);
    icon->setPixmap(Icons::pixmap(QStringLiteral("credit_card"), theme_applier::activeTheme().iconColor));
    row->setLeading(icon);
}
