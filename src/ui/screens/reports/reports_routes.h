#pragma once

// The reports menu: its route "reports" and the shell's body for menu 2.
void installReportsScreens();
