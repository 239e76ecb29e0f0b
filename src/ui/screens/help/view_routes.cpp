/*
 * Hands factories to the route registry, the main menu and the modal sheets, so pages are built
 * when asked for; the route always shows the info screen with navigation, while the menu passes
 * its own choice.
 */
#include "screens/help/view_routes.h"

#include "layouts/menu_screens.h"
#include "screens/help/help_icon.h"
#include "screens/help/help_page.h"
#include "screens/info/info_screen.h"
#include "utils/route_registry.h"
#include "widgets/main_navigation_bar.h"

void registerViewRoutes()
{
    RouteRegistry& routes = RouteRegistry::instance();
    routes.registerRoute(
        QStringLiteral("info"), [](const RouteArguments&) -> QWidget* { return new Info(true); });
    routes.registerRoute(
        QStringLiteral("help"), [](const RouteArguments&) -> QWidget* { return new HelpPage; });
    MenuScreens::setFactory(
        MyNavigation::kInfo, [](bool showNavigation) -> QWidget* { return new Info(showNavigation); });
    HelpIcon::installForSheets();
}
