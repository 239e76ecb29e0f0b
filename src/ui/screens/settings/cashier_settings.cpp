/*
 * Adds the cashier section's two rows and opens what they lead to: the cashier list or the form on
 * one's own record. Each opener puts its content in a page with a hidden heading and hands it to
 * myModal.
 */
#include "screens/settings/cashier_settings.h"

#include "screens/settings/cashier_form.h"
#include "screens/settings/cashiers_list.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "screens/settings/settings_tree.h"
#include "services/data_service.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"

#include <QLabel>
#include <QPointer>

void CashierSettings::openList(QWidget* from)
{
    // Tested here as well as for the row, because the list can also be opened without that row.
    if (!from || !settings_access::isAdmin())
        return;
    auto* page = new SettingsPage(QString(), new CashiersList);
    page->heading()->hide();
    startDetached(myModal(from, page), QStringLiteral("cashier list"));
}

QWidget* CashierSettings::buildOwnForm()
{
    const auto& cashier = DataService::instance().cashier;
    return new CashiersForm(QString(), cashier ? *cashier : Cashier(), true);
}

void CashierSettings::openOwnForm(QWidget* from)
{
    if (!from)
        return;
    auto* page = new SettingsPage(QString(), buildOwnForm());
    page->heading()->hide();
    startDetached(myModal(from, page), QStringLiteral("change PIN"));
}

void CashierSettings::addRows(SettingsRows& rows)
{
    // Becomes null when the rows are destroyed, and both openers return on a null widget.
    QPointer<QWidget> context(&rows);
    rows.addLink(
        QStringLiteral("change"), [context] { openList(context); }, [] { return settings_access::isAdmin(); });
    rows.addLink(QStringLiteral("changePin"), [context] { openOwnForm(context); });
}
