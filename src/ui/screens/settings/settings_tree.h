#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class SettingsRows;

// What the visibility rules of the tree ask: the logged-in cashier's "settings" rights, the
// administrator flag and the cloud variant. Without a cashier every test fails.
namespace settings_access {
bool hasRight(const QString& right);
bool isAdmin();
bool isCloud();
} // namespace settings_access

// The section tree of the settings screen: its entries in their fixed order, with the rule that
// shows each. This is where the sections plug in: a section's file pair provides the function that
// adds its rows (SettingsTree::setRows), and, for the entries that the wide layout gathers under
// "others", what its row there opens (SettingsTree::setOthersOpen). An entry without rows is shown
// by its rule and opens nothing.
struct SettingsEntry {
    // Where a tap on the section's row opens its rows on the wide layout.
    enum class WideOpen { modal, pane };

    QString titleKey; // also the entry's identity
    std::function<bool()> visible;
    // Entries 7 to 13: on the wide layout they are reached through the "others" row instead.
    bool narrowOnly = false;
    WideOpen wideOpen = WideOpen::modal;
    // Adds the section's rows; none until the section is built.
    std::function<void(SettingsRows&)> addRows;
    // The entry's row in the wide layout's "others" list (for narrowOnly entries): opens this. None:
    // the row opens nothing. With `othersInline` the section's rows are shown inline instead.
    std::function<void(QWidget* from)> othersOpen;
    bool othersInline = false;
};

class SettingsTree {
public:
    // The entries in the order of the tree.
    static const QList<SettingsEntry>& entries();
    static const SettingsEntry* entry(const QString& titleKey);

    static void setRows(const QString& titleKey, std::function<void(SettingsRows&)> addRows);
    static void setOthersOpen(const QString& titleKey, std::function<void(QWidget* from)> open);

    // Every entry back to its rule alone, without rows (tests).
    static void restoreDefaults();
};
