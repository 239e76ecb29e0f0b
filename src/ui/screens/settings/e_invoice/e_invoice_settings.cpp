/*
 * Adds three link rows with icons to a settings list. Two of them show their form in a modal
 * SettingsPage through open(), and the company row hands over to CompanyForm.
 */
#include "screens/settings/e_invoice/e_invoice_settings.h"

#include "localization/theme_applier.h"
#include "screens/settings/company/company_form.h"
#include "screens/settings/e_invoice/e_invoice_form.h"
#include "screens/settings/e_invoice/e_invoice_tax_list.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "widgets/settings_tap_row.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"

#include <QLabel>
#include <QPointer>

namespace {

void open(QWidget* from, const QString& titleKey, QWidget* form)
{
    // The caller has already created the form, and without a widget to open from no page takes it
    // over, so it is deleted here to avoid a leak.
    if (!from) {
        delete form;
        return;
    }
    startDetached(myModal(from, new SettingsPage(titleKey, form)), QStringLiteral("e-invoice form"));
}

void withIcon(SettingsTapRow* row, const QString& icon)
{
    auto* label = new QLabel(row);
    label->setPixmap(Icons::pixmap(icon, theme_applier::activeTheme().iconColor));
    row->setLeading(label);
}

} // namespace

void EInvoiceSettings::addRows(SettingsRows& rows)
{
    // The callbacks outlive this call, so they hold a guarded pointer that turns null if the list
    // is destroyed.
    QPointer<QWidget> context(&rows);
    withIcon(rows.addLink(QStringLiteral("edit"), [context] { open(context, QStringLiteral("eInvoices"), new EInvoiceForm); }),
        QStringLiteral("edit"));
    withIcon(rows.addLink(QStringLiteral("company"), [context] { CompanyForm::open(context); }),
        QStringLiteral("apartment"));
    withIcon(rows.addLink(QStringLiteral("eInvoiceVatGroups"),
                 [context] { open(context, QStringLiteral("eInvoiceVatGroups"), new EInvoiceTaxList); }),
        QStringLiteral("list"));
}
