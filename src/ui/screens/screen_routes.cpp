/*
 * Connects the screens to the places that open them: named routes, panel factories and the
 * installers of the single areas. The lambdas registered here only build a widget when they are
 * called, so registering creates no page.
 */
#include "screens/screen_routes.h"

#include "layouts/home_layout.h"
#include "layouts/home_panels.h"
#include "screens/card_pin/card_pin.h"
#include "screens/catalogue/catalogue_routes.h"
#include "screens/help/help_icon.h"
#include "screens/help/view_routes.h"
#include "screens/info/info_screen.h"
#include "screens/invoice/invoice_screens.h"
#include "screens/intro/intro_page.h"
#include "screens/loader/loader.h"
#include "screens/login/login.h"
#include "screens/reports/reports_routes.h"
#include "screens/sales/sales_screens.h"
#include "screens/settings/settings_routes.h"
#include "screens/transactions/transactions_screens.h"
#include "services/data_service.h"
#include "utils/large_route.h"
#include "utils/route_registry.h"

void registerScreenRoutes()
{
    RouteRegistry& routes = RouteRegistry::instance();
    routes.registerRoute(QStringLiteral("intro"), [](const RouteArguments&) { return new IntroPage; });
    routes.registerRoute(QStringLiteral("login"), [](const RouteArguments&) { return new Login; });
    routes.registerRoute(QStringLiteral("loading"), [](const RouteArguments&) { return new Loader; });
    routes.registerRoute(QStringLiteral("cardPin"), [](const RouteArguments&) { return new CardPin; });
    registerViewRoutes();
    installCatalogueScreens();
    installSettingsScreens();
    installReportsScreens();
    // The form takes nothing from the cashier passed in, so the argument stays unnamed.
    Info::setCashierFormFactory([](Cashier&) { return buildChangePinForm(); });
    installTransactionsScreens();

    HomeLayout::registerRoute();
    installInvoiceScreens();
    // The return type is spelled out so that the lambda yields a QWidget pointer rather than a
    // HelpIcon one.
    HomePanels::factories().helpIcon = [](const QString& anchor) -> QWidget* { return new HelpIcon(anchor); };
    installSalesScreens();
    // Home, the bill screen, only for a cashier who may issue invoices (as the loader decides).
    AdaptiveLayoutRoute::instance().setHomeAccess([] {
        // Read each time access is asked for, not at registration, so it follows the current
        // cashier; with no cashier the answer is no.
        const auto& cashier = DataService::instance().cashier;
        return cashier && cashier->hasRights(QStringLiteral("invoice"));
    });
}
