#pragma once

class QWidget;

// The settings screen's handler behind the autologin switch. Automatic log-in takes cashier 1
// without a PIN, so only an administrator may turn it on: anyone else gets the alert
// "autologinAdminOnly" and nothing changes. Turning it on stores "enabled" and opens the loader
// (which logs cashier 1 in); turning it off stores "disabled" and opens the login screen. Returns
// whether the change was made.
bool applyAutologin(QWidget* from, bool on);
