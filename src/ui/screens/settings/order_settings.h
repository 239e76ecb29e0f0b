#pragma once

class QWidget;
class SettingsRows;

// The order section (narrow layouts): one row that opens the order destination form.
class OrderSettings {
public:
    static void addRows(SettingsRows& rows);
    // Opens OrderSetup in the modal sheet over `from` (also the wide layout's "others" entry).
    static void openSetup(QWidget* from);
};
