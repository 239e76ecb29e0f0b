#pragma once

class QWidget;
class SettingsRows;

// The cashier section: "change" (administrators: the cashier list) and "changePin" (the form on
// the logged-in cashier). The wide layout's "salesman" row opens the list directly.
class CashierSettings {
public:
    static void addRows(SettingsRows& rows);
    static void openList(QWidget* from);
    // The change-PIN form on the logged-in cashier, or on a new empty record when nobody is
    // logged in (which then saves nothing).
    static QWidget* buildOwnForm();
    static void openOwnForm(QWidget* from);
};
