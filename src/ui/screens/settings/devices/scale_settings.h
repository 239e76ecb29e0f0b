#pragma once

class QWidget;
class SettingsRows;

// The scale section (narrow layouts): one row that opens the scale form.
class ScaleSettings {
public:
    static void addRows(SettingsRows& rows);
    // Opens ScaleSetup in the modal sheet over `from` (a page of the secondary pane on the wide
    // layout); also the wide layout's "others" entry.
    static void openSetup(QWidget* from);
};
