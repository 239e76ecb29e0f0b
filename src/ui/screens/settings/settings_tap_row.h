#pragma once

// The row moved to the shared widgets (the reports list uses it too); this name stays for the
// settings files that include it here.
#include "widgets/settings_tap_row.h"
