#pragma once

// Installs the settings screen as menu 4 of the shell and as the route "settings", and plugs the
// built sections into the section tree.
void installSettingsScreens();

class QWidget;
// The cashier form on the logged-in cashier, for the change-PIN action outside the settings.
QWidget* buildChangePinForm();
