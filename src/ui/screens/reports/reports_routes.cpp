/*
 * Registers two factories for the reports screen: the route builds it with its navigation bar,
 * while the shell says on each call whether it wants one.
 */
#include "screens/reports/reports_routes.h"

#include "layouts/menu_screens.h"
#include "screens/reports/reports_screen.h"
#include "utils/route_registry.h"
#include "widgets/main_navigation_bar.h"

void installReportsScreens()
{
    RouteRegistry::instance().registerRoute(
        QStringLiteral("reports"), [](const RouteArguments&) -> QWidget* { return new Reports(true); });
    MenuScreens::setFactory(
        MyNavigation::kReports, [](bool showNavigation) -> QWidget* { return new Reports(showNavigation); });
}
