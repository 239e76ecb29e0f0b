/*
 * Adds the print section's links to a settings list: a table in addRows() pairs each title key
 * with an icon, a builder and a visibility test. A tap runs the builder and shows the widget it
 * returns in a sheet, so no form exists until its row is tapped.
 */
#include "screens/settings/printing/print_settings.h"

#include "localization/theme_applier.h"
#include "screens/settings/printing/invoice_print_data.h"
#include "screens/settings/printing/print_setup.h"
#include "screens/settings/printing/printers_assignment.h"
#include "screens/settings/settings_forms.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "widgets/settings_tap_row.h"
#include "screens/settings/settings_tree.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"

#include <QLabel>
#include <QPointer>

#include <functional>

namespace {

void openInSheet(QPointer<QWidget> context, const std::function<QWidget*()>& build)
{
    // The rows widget may have been destroyed by the time the callback runs; build() is called
    // after this check, so no form is made without a context to show it in.
    if (!context)
        return;
    startDetached(myModal(context, build()), QStringLiteral("print settings form"));
}

// Wraps a bare form in a titled page. The body is called on each tap, so PrintSetup is constructed
// anew and reads the stored settings again. The title is kept as a pointer, so pass a string
// literal.
std::function<QWidget*()> page(const char* titleKey, std::function<QWidget*()> body)
{
    return [titleKey, body = std::move(body)] { return new SettingsPage(QString::fromLatin1(titleKey), body()); };
}

} // namespace

void PrintSettings::addRows(SettingsRows& rows)
{
    QPointer<QWidget> context(&rows);
    const struct {
        const char* titleKey;
        const char* icon;
        std::function<QWidget*()> build;
        SettingsRows::Test visible;
    } entries[] = {
        { "printSetup", "print", page("printSetup", [] { return new PrintSetup; }), {} },
        { "printersAssign", "add_circle_outline", page("printersAssign", [] { return new PrintersAssignment; }),
            [] { return !settings_access::isCloud(); } },
        { "invoiceHead", "border_top", page("invoiceHead", [] { return new InvoicePrintData; }), {} },
        // Built by their own area; they come as whole pages.
        { "posName", "point_of_sale", [] { return SettingsForms::build(QStringLiteral("posName")); }, {} },
        { "ipsQRSettings", "qr_code", [] { return SettingsForms::build(QStringLiteral("ipsQRSettings")); }, {} },
    };
    for (const auto& entry : entries) {
        const QString key = QString::fromLatin1(entry.titleKey);
        // The builder is captured by copy because the entries table is local and is gone once
        // addRows() returns, long before a tap.
        SettingsTapRow* row = rows.addLink(
            key, [context, build = entry.build] { openInSheet(context, build); }, entry.visible);
        auto* icon = new QLabel(row);
        icon->setPixmap(Icons::pixmap(QString::fromLatin1(entry.icon), theme_applier::activeTheme().iconColor));
        row->setLeading(icon);
    }
}
