#pragma once

#include "screens/settings/settings_rows.h"

// The default destination of kitchen and bar orders ("defaultOrder", "kitchen" when absent): two
// switches of which exactly one is on. Turning one on stores it; turning the lit one off does
// nothing.
class OrderSetup : public SettingsRows {
    Q_OBJECT
public:
    explicit OrderSetup(QWidget* parent = nullptr);

    QString destination() const { return m_destination; }

private:
    QString m_destination;
};
