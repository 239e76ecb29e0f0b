#pragma once

// Installs the shortcut tile grid as the home layouts' "mostCommon" panel.
void installTileScreens();
