#pragma once

// Puts the sales-entry screens in the home layouts' places: the bill entry and the total button.
void installSalesScreens();
