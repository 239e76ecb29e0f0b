#pragma once

#include "screens/settings/settings_rows.h"

// The wide layout's "others" list: one row for each of the tree's entries 7 to 13 that the cashier
// may use, each opening its form directly (SettingsTree::setOthersOpen); the backup section shows
// its rows inline. The list may be empty.
class OthersSettings : public SettingsRows {
    Q_OBJECT
public:
    explicit OthersSettings(QWidget* parent = nullptr);
};
