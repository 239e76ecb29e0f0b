#pragma once

class QWidget;
class SettingsRows;

// The fiscal processor section: the local processor's form ("lpfr", not in the cloud variant) and
// the virtual processor's form ("vpfr").
class PfrSettings {
public:
    static void addRows(SettingsRows& rows);
    static void openLpfr(QWidget* from);
    static void openVpfr(QWidget* from);
};
