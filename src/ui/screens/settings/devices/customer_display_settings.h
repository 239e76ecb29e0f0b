#pragma once

class QWidget;
class SettingsRows;

// The customer display section (narrow layouts): one row that opens the display form.
class CustomerDisplaySettings {
public:
    static void addRows(SettingsRows& rows);
    // Opens CustomerDisplaySetup in the modal sheet over `from` (a page of the secondary pane on the wide
    // layout); also the wide layout's "others" entry.
    static void openSetup(QWidget* from);
};
