/*
 * Adds the two fiscal processor links to the settings list and opens the form behind each one in a
 * modal settings page. A tap passes the list widget on as the place to open from, and the modal
 * runs as a detached task.
 */
#include "screens/settings/fiscal/pfr_settings.h"

#include "localization/theme_applier.h"
#include "screens/settings/fiscal/lpfr_url.h"
#include "screens/settings/fiscal/vpfr_form.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "widgets/settings_tap_row.h"
#include "screens/settings/settings_tree.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"

#include <QLabel>
#include <QPointer>

namespace {

void open(QWidget* from, const QString& titleKey, QWidget* form)
{
    // The form arrives without a parent, so when the opening widget is already gone it has to be
    // deleted here or it would leak.
    if (!from) {
        delete form;
        return;
    }
    startDetached(myModal(from, new SettingsPage(titleKey, form)), QStringLiteral("fiscal processor form"));
}

void withIcon(SettingsTapRow* row, const QString& icon)
{
    auto* label = new QLabel(row);
    label->setPixmap(Icons::pixmap(icon, theme_applier::activeTheme().iconColor));
    row->setLeading(label);
}

} // namespace

void PfrSettings::openLpfr(QWidget* from)
{
    open(from, QStringLiteral("lpfr"), new LpfrUrl);
}

void PfrSettings::openVpfr(QWidget* from)
{
    open(from, QStringLiteral("vpfr"), new VpfrForm);
}

void PfrSettings::addRows(SettingsRows& rows)
{
    // The link callbacks run later, perhaps after the rows are destroyed; the pointer is then null
    // and open() drops the form.
    QPointer<QWidget> context(&rows);
    withIcon(rows.addLink(QStringLiteral("lpfr"), [context] { openLpfr(context); },
                 [] { return !settings_access::isCloud(); }),
        QStringLiteral("link"));
    withIcon(rows.addLink(QStringLiteral("vpfr"), [context] { openVpfr(context); }), QStringLiteral("shield_outlined"));
}
