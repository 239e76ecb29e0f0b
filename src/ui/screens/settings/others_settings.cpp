/*
 * Builds its rows from the settings tree's entries marked narrowOnly: an inline entry adds its own
 * rows to a nested SettingsRows, and the others become links.
 */
#include "screens/settings/others_settings.h"

#include "screens/settings/settings_tree.h"

#include <QPointer>

OthersSettings::OthersSettings(QWidget* parent)
    : SettingsRows(parent)
{
    setObjectName(QStringLiteral("othersSettings"));
    for (const SettingsEntry& entry : SettingsTree::entries()) {
        if (!entry.narrowOnly)
            continue;
        const QString key = entry.titleKey;
        // Looks the entry up by key at each call instead of keeping the loop's reference; an entry
        // no longer found counts as hidden.
        const auto visible = [key] {
            const SettingsEntry* e = SettingsTree::entry(key);
            return e && e->visible();
        };
        if (entry.othersInline) {
            if (!entry.addRows)
                continue;
            auto* inlineRows = new SettingsRows(this);
            inlineRows->setObjectName(QStringLiteral("settingsRow_") + key);
            entry.addRows(*inlineRows);
            // The nested rows are refreshed through this callback, as part of the outer list.
            addRow(
                inlineRows, [inlineRows] { inlineRows->refresh(); }, visible);
            continue;
        }
        QPointer<OthersSettings> self(this);
        addLink(
            key,
            [self, key] {
                const SettingsEntry* e = SettingsTree::entry(key);
                if (self && e && e->othersOpen)
                    e->othersOpen(self);
            },
            visible);
    }
}
