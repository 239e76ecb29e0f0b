#pragma once

#include "widgets/settings_tap_row.h"

class ToggleSwitch;

// A settings row with an on/off switch at its end (the title stays the row's own). The row takes
// the focus for its switch: a tap, Space, or Enter where the row lets Enter tap, flips the switch
// while the switch is enabled. A screen reader hears a check box named after the title that says
// whether it is on, and hears it turn on or off whichever way it turns.
class SwitchRow : public SettingsTapRow {
    Q_OBJECT
public:
    explicit SwitchRow(QWidget* parent = nullptr);

    ToggleSwitch* toggleSwitch() const { return m_switch; }
    bool isOn() const;
    // Flips the switch as a tap does.
    void toggle();

private:
    ToggleSwitch* m_switch;
};
