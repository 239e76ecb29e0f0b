/*
 * Wires the settings screen, its sections and several forms into registries that look them up by a
 * text key. The screen goes in as a route and as a menu factory, the sections as functions that
 * fill a SettingsRows, and the forms as factories that build a new widget on each call. Nothing is
 * built here: the registered functions run when a route, menu entry, section or form is opened.
 */
#include "screens/settings/settings_routes.h"

#include "layouts/menu_screens.h"
#include "screens/settings/article_settings.h"
#include "screens/settings/backup_settings.h"
#include "screens/settings/cashier_settings.h"
#include "screens/settings/clients_settings.h"
#include "screens/settings/company/company_form.h"
#include "screens/settings/devices/device_sections.h"
#include "screens/settings/e_invoice/e_invoice_settings.h"
#include "screens/settings/fiscal/pfr_settings.h"
#include "screens/settings/general_settings.h"
#include "screens/settings/invoice_input_settings.h"
#include "screens/settings/ips_qr_settings.h"
#include "screens/settings/order_settings.h"
#include "screens/settings/printing/print_settings.h"
#include "screens/settings/pos_name_form.h"
#include "screens/settings/settings_forms.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_screen.h"
#include "screens/settings/settings_tree.h"
#include "utils/large_route.h"
#include "utils/route_registry.h"
#include "widgets/articles/categories_list.h"
#include "widgets/articles/edit_inventory.h"
#include "widgets/main_navigation_bar.h"

// Has to run before the first section is opened: a tap on an entry whose row function is not set
// yet opens nothing.
void installSettingsScreens()
{
    // As a route the screen always brings its own navigation bar, and with it the Escape that
    // leads home; as a menu the caller decides.
    RouteRegistry::instance().registerRoute(
        QStringLiteral("settings"), [](const RouteArguments&) -> QWidget* { return new Settings(true); });
    MenuScreens::setFactory(MyNavigation::kSettings,
        [](bool showNavigation) -> QWidget* { return new Settings(showNavigation); });

    // The key ties the function to the tree entry of that title. The function may run many times,
    // as the wide layout fills new rows at each opening, so it must not count on being called
    // once.
    SettingsTree::setRows(QStringLiteral("generalSettings"), &GeneralSettings::addRows);
    SettingsTree::setRows(QStringLiteral("invoiceInput"), &InvoiceInputSetting::addRows);
    SettingsTree::setRows(QStringLiteral("print"), &PrintSettings::addRows);
    SettingsTree::setRows(QStringLiteral("articles"), &ArticleSettings::addRows);
    SettingsTree::setRows(QStringLiteral("clients"), &ClientsSettings::addRows);
    SettingsTree::setRows(QStringLiteral("order"), &OrderSettings::addRows);
    SettingsTree::setRows(QStringLiteral("salesman"), &CashierSettings::addRows);
    SettingsTree::setRows(QStringLiteral("backup"), &BackupSettings::addRows);
    // The wide layout's "others" list opens the client list and the order form directly.
    SettingsTree::setOthersOpen(QStringLiteral("clients"),
        [](QWidget* from) { AdaptiveLayoutRoute::instance().pushNamed(from, QStringLiteral("clients")); });
    SettingsTree::setOthersOpen(QStringLiteral("order"), &OrderSettings::openSetup);
    // The catalogue's shared forms that the article section opens.
    SettingsForms::setFactory(QStringLiteral("categoriesList"), [](const QVariantMap&) -> QWidget* { return new CategoriesList; });
    // Without a "mode" argument modeFromText() receives an empty text.
    SettingsForms::setFactory(QStringLiteral("editInventory"), [](const QVariantMap& arguments) -> QWidget* {
        return new EditInventory(inventory_rules::modeFromText(arguments.value(QStringLiteral("mode")).toString()));
    });
    // The rows registered for "salesman" above stay in use for its section; this only sets what
    // the "others" list opens.
    SettingsTree::setOthersOpen(QStringLiteral("salesman"), &CashierSettings::openList);
    SettingsTree::setRows(QStringLiteral("eInvoices"), &EInvoiceSettings::addRows);
    SettingsTree::setRows(QStringLiteral("pfrSettings"), &PfrSettings::addRows);
    // The company data, also for other areas (the client form): the route "companyForm", or the
    // form by the same name for a sheet.
    CompanyForm::install();
    installDeviceSections();
    // The printing section's two forms, as whole pages: the IPS QR payee and the point-of-sale name.
    SettingsForms::setFactory(QStringLiteral("ipsQRSettings"), [](const QVariantMap&) -> QWidget* {
        // The form is wrapped in a page here, so whoever opens it also gets the heading, the
        // scrolling column and the keyboard on the first control. The two catalogue forms above
        // come without that page.
        return new SettingsPage(QStringLiteral("ipsQRSettings"), new IpsQRSettings);
    });
    SettingsForms::setFactory(QStringLiteral("posName"), [](const QVariantMap&) -> QWidget* {
        return new SettingsPage(QStringLiteral("posName"), new PosNameForm);
    });
}

QWidget* buildChangePinForm()
{
    // Lets code outside the settings get the form without including the cashier section's header.
    return CashierSettings::buildOwnForm();
}
