/*
 * Shows a row of tab buttons and stores the chosen one as an index in the preferences. A click
 * writes the preference, announces the change and then calls refresh(), which derives the buttons'
 * state from currentIndex(). Resizing and a change of language call refresh() too; the window's
 * width decides both whether the first tab is offered and what the default is.
 */
#include "screens/settings/settings_home_tabs.h"

#include "adaptive_scaffold/breakpoints.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace {

// The position is the stored index, so reordering these would change what saved preferences
// select; each text also serves in the object name and as translation key.
const char* const kTabKeys[] = { "input", "mostCommon", "list" };

} // namespace

SettingsHomeTabs::SettingsHomeTabs(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsHomeTabs"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Scale::px(6));
    for (int index = 0; index < 3; ++index) {
        auto* tab = new QPushButton(this);
        tab->setObjectName(QStringLiteral("homeTab_") + QString::fromLatin1(kTabKeys[index]));
        tab->setCheckable(true);
        tab->setProperty("settingsTab", true);
        connect(tab, &QPushButton::clicked, this, [this, index] {
            if (auto& prefs = DataService::instance().prefs)
                prefs->set(pref::homeTabIndex, index);
            settings_save::changed();
            // The button is checkable, so a click on the selected tab would uncheck it; refresh()
            // checks it again.
            refresh();
        });
        row->addWidget(tab);
        m_tabs << tab;
    }
    row->addStretch(1);
    refresh();
}

bool SettingsHomeTabs::isNarrow() const
{
    return WidthPlatformBreakpoint::windowWidth(this) < kMobileWidth;
}

int SettingsHomeTabs::currentIndex() const
{
    const auto& prefs = DataService::instance().prefs;
    const std::optional<int> stored = prefs ? prefs->get(pref::homeTabIndex) : std::nullopt;
    // With nothing stored, a narrow window starts on 0 and a wider one on 1, as refresh() hides
    // tab 0 there.
    return stored.value_or(isNarrow() ? 0 : 1);
}

QPushButton* SettingsHomeTabs::tab(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

void SettingsHomeTabs::refresh()
{
    const int current = currentIndex();
    const bool narrow = isNarrow();
    for (int index = 0; index < m_tabs.size(); ++index) {
        QPushButton* tab = m_tabs.at(index);
        tab->setVisible(index > 0 || narrow);
        tab->setText(translate(QString::fromLatin1(kTabKeys[index])));
        tab->setChecked(index == current);
        const bool selected = index == current;
        // Drawn by the style sheet's rule for settings tabs.
        if (tab->property("current").toBool() != selected) {
            // Qt does not reapply style sheet rules when a dynamic property changes, so the tab is
            // unpolished and polished by hand; the test above spares this work when a resize
            // alters nothing.
            tab->setProperty("current", selected);
            tab->style()->unpolish(tab);
            tab->style()->polish(tab);
        }
    }
}

void SettingsHomeTabs::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void SettingsHomeTabs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}
