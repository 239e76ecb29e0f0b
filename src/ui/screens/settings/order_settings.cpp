/*
 * Adds a link row that opens the order destination form as a settings page in a modal sheet, run
 * as a detached task.
 */
#include "screens/settings/order_settings.h"

#include "screens/settings/order_setup.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"

#include <QPointer>

void OrderSettings::openSetup(QWidget* from)
{
    if (!from)
        return;
    startDetached(myModal(from, new SettingsPage(QStringLiteral("defaultOrderType"), new OrderSetup)),
        QStringLiteral("order destination"));
}

void OrderSettings::addRows(SettingsRows& rows)
{
    // Becomes null when the rows are destroyed; openSetup() then returns without opening anything.
    QPointer<QWidget> context(&rows);
    rows.addLink(QStringLiteral("order"), [context] { OrderSettings::openSetup(context); });
}
