/*
 * Registers two factories for one screen: the menu passes its own navigation flag on, the route
 * always passes true, and each call builds a new widget without a parent.
 */
#include "screens/transactions/transactions_screens.h"

#include "layouts/menu_screens.h"
#include "screens/transactions/transactions_screen.h"
#include "utils/route_registry.h"

void installTransactionsScreens()
{
    MenuScreens::setFactory(1, [](bool showNavigation) -> QWidget* { return new Transactions(showNavigation); });
    RouteRegistry::instance().registerRoute(QStringLiteral("transactions"),
                                            [](const RouteArguments&) { return new Transactions(true); });
}
