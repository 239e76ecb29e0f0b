#pragma once

class QWidget;
class SettingsRows;

// The payment terminal section (narrow layouts): one row that opens the terminal form.
class PtSettings {
public:
    static void addRows(SettingsRows& rows);
    // Opens PtSetup in the modal sheet over `from` (a page of the secondary pane on the wide
    // layout); also the wide layout's "others" entry.
    static void openSetup(QWidget* from);
};
