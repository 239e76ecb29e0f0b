/*
 * Adds the "edit" row, which pushes the "clients" route on the navigator around the rows, or on
 * the root navigator once the rows are gone.
 */
#include "screens/settings/clients_settings.h"

#include "screens/settings/settings_rows.h"
#include "utils/navigator.h"

#include <QPointer>

void ClientsSettings::addRows(SettingsRows& rows)
{
    QPointer<QWidget> context(&rows);
    // The clients screen on every layout.
    rows.addLink(QStringLiteral("edit"), [context] {
        Navigator* navigator = context ? Navigator::of(context) : Navigator::root();
        if (navigator)
            navigator->pushNamed(QStringLiteral("clients"));
    });
}
