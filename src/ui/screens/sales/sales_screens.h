#pragma once

// Puts the sales-entry screens in the home layouts' places: the bill entry, the total button and the shortcut tile grid.
void installSalesScreens();
