#pragma once

#include <QString>

#include <optional>

// The local preferences that arrange the home screen, with their defaults while they are absent or
// while the store is not open.
namespace home_preferences {

// "homeThemeName" is "expandableOnLarge".
bool isExpandableOnLarge();
// "showInputBill", true when absent.
bool showInputBill();
void setShowInputBill(bool value);
// "showLists", true when absent.
bool showLists();
// "homeTabIndex": 0 bill entry, 1 shortcut tiles, 2 article list; each reader has its own default.
std::optional<int> homeTabIndex();

} // namespace home_preferences
