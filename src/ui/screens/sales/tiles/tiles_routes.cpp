/*
 * Registers a factory that builds a new MostCommon on each call.
 */
#include "screens/sales/tiles/tiles_routes.h"

#include "layouts/home_panels.h"
#include "screens/sales/tiles/most_common.h"

void installTileScreens()
{
    HomePanels::factories().mostCommon = [] { return new MostCommon; };
}
