#pragma once

// Installs the transactions screen as main menu 1 and the route "transactions".
void installTransactionsScreens();
