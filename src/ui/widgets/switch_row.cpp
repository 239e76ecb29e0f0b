/*
 * Builds a settings row around a ToggleSwitch: a tap on the row flips the switch through toggle(),
 * and the switch's own signals, not the tap, tell accessibility that the state changed.
 */
#include "widgets/switch_row.h"

#include "widgets/primitives/checkable_row_accessible.h"
#include "widgets/toggle_switch.h"

#include <QLabel>

SwitchRow::SwitchRow(QWidget* parent)
    : SettingsTapRow(parent)
    , m_switch(new ToggleSwitch(this))
{
    checkable_row_accessible::expose("SwitchRow",
        { QAccessible::CheckBox,
            [](const QWidget* row) { return static_cast<const SwitchRow*>(row)->titleLabel()->text(); },
            [](const QWidget* row) { return static_cast<const SwitchRow*>(row)->isOn(); },
            [](QWidget* row) { static_cast<SwitchRow*>(row)->toggle(); },
            [](const QWidget* row) {
                return static_cast<const SwitchRow*>(row)->toggleSwitch()->isEnabled();
            } });
    // The row's own focus is enough: the keyboard never stops on the switch.
    m_switch->setFocusPolicy(Qt::NoFocus);
    // The switch keeps its own clicks here, so a click on it flips it once and does not also count
    // as a tap.
    addTrailing(m_switch);
    connect(this, &SettingsTapRow::tapped, this, &SwitchRow::toggle);
    connect(
        m_switch, &ToggleSwitch::toggled, this, [this] { checkable_row_accessible::notifyChecked(this); });
    // showState() blocks toggled(), so a state set from stored values is announced through this
    // signal.
    connect(
        m_switch, &ToggleSwitch::stateShown, this, [this] { checkable_row_accessible::notifyChecked(this); });
}

bool SwitchRow::isOn() const
{
    return m_switch->isChecked();
}

void SwitchRow::toggle()
{
    if (m_switch->isEnabled())
        m_switch->toggle();
}
