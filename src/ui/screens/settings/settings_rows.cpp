/*
 * Builds the rows of a settings section and keeps them in step with the stored values. Each add
 * method creates a row and hands addRow() a closure that redraws it, with an optional test for
 * whether it shows; refresh() walks these entries in the order they were added. When the cashier
 * changes a switch or a choice, the value goes to the caller's write function, and the row is then
 * redrawn from its read function. A write that was refused therefore shows as the old value.
 */
#include "screens/settings/settings_rows.h"

#include "localization/theme_applier.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/settings_tap_row.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString rowName(const QString& key)
{
    // row() finds rows by this name and shownKeys() cuts the prefix off again, so the three must
    // change together.
    return QStringLiteral("settingsRow_") + key;
}

} // namespace

SettingsRows::SettingsRows(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("settingsRows"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Two sources can change what a row shows: a saved setting, announced on the bus, and the
    // state service.
    connect(&settings_save::Bus::instance(), &settings_save::Bus::changed, this, &SettingsRows::refresh);
    connect(&DataService::instance(), &DataService::changed, this, &SettingsRows::refresh);
}

ToggleSwitch* SettingsRows::addSwitch(SwitchSpec spec)
{
    auto* row = new SwitchRow(this);
    row->setObjectName(rowName(spec.titleKey));
    ToggleSwitch* toggle = row->toggleSwitch();
    toggle->setObjectName(QStringLiteral("settingsSwitch_") + spec.titleKey);
    QLabel* icon = nullptr;
    if (spec.icon) {
        icon = new QLabel(row);
        row->setLeading(icon);
    }
    // The redraw closure and the toggled handler both need the spec after this method returns, so
    // they share one copy. `spec` is moved from here on; its names and icon test are used above
    // for that reason.
    auto shared = std::make_shared<SwitchSpec>(std::move(spec));
    const auto show = [row, toggle, icon, shared] {
        row->setTitle(translate(shared->titleKey));
        toggle->showState(shared->read());
        // Without a test the switch is enabled. The row follows the switch, so both grey out
        // together.
        const bool enabled = !shared->enabled || shared->enabled();
        toggle->setEnabled(enabled);
        row->setEnabled(enabled);
        if (icon)
            icon->setPixmap(Icons::pixmap(shared->icon(), theme_applier::activeTheme().iconColor));
    };
    // The write function is the section's own code and may close the page that holds this switch;
    // the guard then keeps show() from touching deleted widgets.
    QPointer<ToggleSwitch> guard(toggle);
    connect(toggle, &ToggleSwitch::toggled, this, [shared, show, guard](bool on) {
        if (shared->write)
            shared->write(on);
        // The switch shows what is stored, not what was asked for.
        if (guard)
            show();
    });
    addRow(row, show, shared->visible);
    return toggle;
}

SettingsTapRow* SettingsRows::addLink(
    const QString& titleKey, std::function<void()> onTap, Test visible, std::function<QString()> subtitle)
{
    auto* row = new SettingsTapRow(this);
    row->setObjectName(rowName(titleKey));
    row->setMark(SettingsTapRow::Mark::arrow);
    connect(row, &SettingsTapRow::tapped, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    // The subtitle is asked for again at each refresh, so it can show a stored value that changes.
    addRow(
        row,
        [row, titleKey, subtitle = std::move(subtitle)] {
            row->setTitle(translate(titleKey));
            if (subtitle)
                row->setSubtitle(subtitle());
        },
        std::move(visible));
    return row;
}

// The row carries a combo box whose items hold the option values as data and the labels as text.
// Selection and writing go by the data, so a translated label never reaches the store.
QComboBox* SettingsRows::addChoice(ChoiceSpec spec)
{
    auto* row = new SettingsTapRow(this);
    row->setObjectName(rowName(spec.titleKey));
    row->setCursor(Qt::ArrowCursor);
    auto* combo = new QComboBox(row);
    combo->setObjectName(QStringLiteral("settingsChoice_") + spec.titleKey);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addTrailing(combo);
    row->setFocusProxy(combo);
    auto shared = std::make_shared<ChoiceSpec>(std::move(spec));
    const auto show = [row, combo, shared] {
        row->setTitle(translate(shared->titleKey));
        // Filling the list and setting the index would emit currentIndexChanged, which a listener
        // on the returned combo box could take for a choice.
        const QSignalBlocker blocker(combo);
        // The items are made once: with three options the first pass finds 0 items and adds 3,
        // later passes find 3 and only renew the labels.
        if (combo->count() != shared->options.size()) {
            combo->clear();
            for (const auto& option : shared->options)
                combo->addItem(QString(), option.first);
        }
        for (int i = 0; i < shared->options.size(); ++i) {
            const auto& option = shared->options.at(i);
            // An option of 58 with an empty key is labelled "58"; with a key, its translation is
            // shown.
            combo->setItemText(
                i, option.second.isEmpty() ? option.first.toString() : translate(option.second));
        }
        const QVariant stored = shared->read ? shared->read() : QVariant();
        // findData() gives -1 for a stored value that is not among the options, so that too leaves
        // nothing selected.
        combo->setCurrentIndex(stored.isValid() ? combo->findData(stored) : -1);
    };
    QPointer<QComboBox> guard(combo);
    // activated comes from the user's choice and not from setCurrentIndex(), so a redraw never
    // writes back.
    connect(combo, &QComboBox::activated, this, [shared, show, guard](int index) {
        if (!guard || index < 0)
            return;
        // Copied before the write, which may destroy the combo box; hence also the second look at
        // the guard below.
        const QVariant value = guard->itemData(index);
        if (shared->write)
            shared->write(value);
        if (guard)
            show();
    });
    connect(row, &SettingsTapRow::tapped, combo, [combo] { combo->showPopup(); });
    addRow(row, show, shared->visible);
    return combo;
}

// Takes the row over as a child and draws it at once. A row whose test fails is not drawn until a
// later refresh finds it visible.
void SettingsRows::addRow(QWidget* row, std::function<void()> refresh, Test visible)
{
    row->setParent(this);
    m_column->addWidget(row);
    m_entries.append({ row, std::move(refresh), std::move(visible) });
    const Entry& entry = m_entries.constLast();
    const bool shown = !entry.visible || entry.visible();
    row->setVisible(shown);
    if (shown && entry.refresh)
        entry.refresh();
}

QWidget* SettingsRows::row(const QString& titleKey) const
{
    // Direct children only, so a row of the same key inside a nested section is not found.
    return findChild<QWidget*>(rowName(titleKey), Qt::FindDirectChildrenOnly);
}

ToggleSwitch* SettingsRows::switchOf(const QString& titleKey) const
{
    return findChild<ToggleSwitch*>(QStringLiteral("settingsSwitch_") + titleKey);
}

QComboBox* SettingsRows::choiceOf(const QString& titleKey) const
{
    return findChild<QComboBox*>(QStringLiteral("settingsChoice_") + titleKey);
}

QStringList SettingsRows::shownKeys() const
{
    QStringList keys;
    for (const Entry& entry : m_entries) {
        // Asks whether the row itself is hidden within this widget, so the answer also holds while
        // the section is not on screen.
        if (entry.row->isVisibleTo(const_cast<SettingsRows*>(this))) {
            QString name = entry.row->objectName();
            // The prefix has 12 characters. A row added under a name of its own is listed by that
            // whole name.
            keys << (name.startsWith(QLatin1String("settingsRow_")) ? name.mid(12) : name);
        }
    }
    return keys;
}

void SettingsRows::refresh()
{
    for (const Entry& entry : m_entries) {
        // The test comes first, so a hidden row's values are not read.
        const bool shown = !entry.visible || entry.visible();
        entry.row->setVisible(shown);
        if (shown && entry.refresh)
            entry.refresh();
    }
}

void SettingsRows::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
