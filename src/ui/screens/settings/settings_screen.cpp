/*
 * Shows the settings as a column of entries: the sections of the tree, then "others", the manual
 * and the warranty card. The rows are created once in the constructor; refresh() decides from the
 * current layout, language and state which of them show and how they are marked. On the narrow
 * layout a tap unfolds a section's rows below its entry, while the wide layout opens them as a
 * page in the secondary pane or in a modal sheet. The settings map is read anew when the screen
 * opens, and a good answer comes back to refresh() through the settings bus.
 */
#include "screens/settings/settings_screen.h"

#include "keyboard/escape_route.h"
#include "keyboard/tab_chain.h"
#include "screens/help/help_icon.h"
#include "screens/help/help_navigation.h"
#include "screens/settings/others_settings.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "screens/settings/settings_save.h"
#include "screens/settings/settings_tree.h"
#include "screens/settings/warranty_card.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/primitives/centred_scroll_column.h"
#include "widgets/settings_tap_row.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr double kMaxColumnWidth = 600;
const QString kOthers = QStringLiteral("others");
const QString kManual = QStringLiteral("manual");
const QString kWarranty = QStringLiteral("warrantyCard");

// A plain line is drawn in the WindowText colour, so the palette sets it: black at 30 of 255,
// about 12 percent opaque.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setObjectName(QStringLiteral("settingsDivider"));
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 30));
    line->setPalette(palette);
    return line;
}

} // namespace

Settings::Settings(bool showNavigation, QWidget* parent)
    : QWidget(parent)
    , m_showNavigation(showNavigation)
    , m_bar(new ViewerAppBar(this, translate(QStringLiteral("settings")),
          showNavigation ? ViewerAppBar::Leading::custom : ViewerAppBar::Leading::none, this,
          [this] { goHome(); }))
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
{
    // The system back action leads home instead of closing the screen (as a route of its own).
    escape_route::onEscape(this, [this] {
        // Without the navigation bar the screen has no way home of its own, so the handler answers
        // false and does nothing.
        if (!m_showNavigation)
            return false;
        goHome();
        return true;
    });
    setObjectName(QStringLiteral("settingsScreen"));
    setAutoFillBackground(true);
    m_bar->addTrailing(new HelpIcon(QStringLiteral("podešavanja")));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_bar);

    auto* scroll = centredScrollColumn(m_content, Scale::px(kMaxColumnWidth), QStringLiteral("settingsScroll"), this);
    page->addWidget(scroll, 1);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // The order of these calls is the order on screen, and also the one that the Tab chain and the
    // first focus follow.
    for (const SettingsEntry& entry : SettingsTree::entries())
        addEntry(entry.titleKey);
    addEntry(kOthers);
    addEntry(kManual);
    addEntry(kWarranty);
    m_column->addSpacing(Scale::px(10));
    m_column->addStretch(1);

    if (m_showNavigation) {
        m_navigation = new MyNavigation(MyNavigation::kSettings, {}, this);
        page->addWidget(m_navigation);
    }

    // A state change, a saved setting and a layout change can each alter which entries show or
    // how, so all three lead to the same redraw.
    connect(&DataService::instance(), &DataService::changed, this, &Settings::refresh);
    connect(&settings_save::Bus::instance(), &settings_save::Bus::changed, this, &Settings::refresh);
    connect(&AdaptiveLayoutRoute::instance(), &AdaptiveLayoutRoute::changed, this, &Settings::refresh);
    // Draws with what is known already, so the screen does not wait for the middleware.
    refresh();
    startDetached(readSettings(), QStringLiteral("settings map on opening"));
}

bool Settings::hasWarrantyCard(const QString& model)
{
    // The model must match exactly, upper and lower case included: "TPS900" has the card, "tps900"
    // does not.
    return model == QLatin1String("TPS900") || model == QLatin1String("i9100/W");
}

// Adds an entry without a title; refresh() sets the texts and marks. The warranty card comes last
// and so has no line below it.
void Settings::addEntry(const QString& key)
{
    EntryView entry;
    entry.key = key;
    entry.row = new SettingsTapRow(m_content);
    entry.row->setObjectName(QStringLiteral("settingsEntry_") + key);
    m_column->addWidget(entry.row);
    if (key != kWarranty) {
        entry.divider = divider(m_content);
        m_column->addWidget(entry.divider);
    }
    m_views.append(entry);
    // The handler keeps the key and not the address of the entry, because later appends to m_views
    // may move the entries.
    connect(entry.row, &SettingsTapRow::tapped, this, [this, key] {
        if (EntryView* v = view(key))
            tapEntry(*v);
    });
}

// Needs a tile whose rows are already built. The last entry has no successor, so the chain is left
// as it is there.
void Settings::chainTabOrder(const EntryView& v)
{
    // Tab goes from the tile's title into its rows, in their order, then on to the next entry.
    QWidget* previous = chainAfter(v.row, tabStopsIn(v.tile));
    for (qsizetype i = 0; i + 1 < m_views.size(); ++i) {
        if (m_views.at(i).row == v.row) {
            QWidget::setTabOrder(previous, m_views.at(i + 1).row);
            return;
        }
    }
}

// The pointer is good only as long as m_views does not change; nullptr for an unknown key.
Settings::EntryView* Settings::view(const QString& key)
{
    for (EntryView& v : m_views) {
        if (v.key == key)
            return &v;
    }
    return nullptr;
}

// Brings each entry in line with the layout and the state. It changes only what is shown:
// `expanded` stays as the cashier left it, so a tile open on the narrow layout is open again after
// a spell in the wide one.
void Settings::refresh()
{
    const bool large = AdaptiveLayoutRoute::instance().isLarge();
    // Remembered so that resizeEvent() can tell whether the drawing still fits the layout.
    m_renderedLarge = large;
    m_bar->titleLabel()->setText(translate(QStringLiteral("settings")));
    for (EntryView& v : m_views) {
        bool shown = false;
        bool section = false;
        if (v.key == kOthers) {
            // The narrow layout has no "others" entry.
            shown = large;
        } else if (v.key == kManual) {
            shown = true;
        } else if (v.key == kWarranty) {
            shown = hasWarrantyCard(DataService::instance().model());
        } else if (const SettingsEntry* entry = SettingsTree::entry(v.key)) {
            section = true;
            // A section marked narrowOnly is left out of the wide layout even when its own test
            // passes.
            shown = entry->visible() && !(large && entry->narrowOnly);
        }
        v.row->setVisible(shown);
        // isVisibleTo() looks at hiding within the content only, so the line is set correctly
        // before the screen itself is shown.
        if (v.divider)
            v.row->isVisibleTo(m_content) ? v.divider->show() : v.divider->hide();
        if (!shown) {
            // The tile is a widget beside the row in the column, not its child, so it has to be
            // hidden separately.
            if (v.tile)
                v.tile->hide();
            continue;
        }
        v.row->setTitle(translate(v.key));
        v.row->setLargeTitle(section || v.key == kOthers);
        // Only sections on the narrow layout unfold in place. There an open section gets the
        // collapse mark and a closed one the expand mark; in the wide layout the same section gets
        // an arrow.
        const bool tile = section && !large;
        if (tile) {
            v.row->setMark(v.expanded ? SettingsTapRow::Mark::collapse : SettingsTapRow::Mark::expand);
            if (v.tile)
                v.tile->setVisible(v.expanded);
        } else {
            v.row->setMark(v.key == kWarranty ? SettingsTapRow::Mark::none : SettingsTapRow::Mark::arrow);
            if (v.tile)
                v.tile->hide();
        }
    }
    // The entry that had the focus proxy may just have been hidden, so it is chosen again after
    // the loop.
    updateFocusProxy();
}

void Settings::updateFocusProxy()
{
    // A cashier without a mouse starts on the first entry shown.
    for (const EntryView& v : m_views) {
        if (v.row->isVisibleTo(m_content)) {
            setFocusProxy(v.row);
            return;
        }
    }
    // With no entry shown, the proxy is cleared rather than left on a hidden row.
    setFocusProxy(nullptr);
}

QStringList Settings::shownEntries() const
{
    QStringList keys;
    for (const EntryView& v : m_views) {
        if (v.row->isVisibleTo(m_content))
            keys << v.key;
    }
    return keys;
}

SettingsTapRow* Settings::entryRow(const QString& key) const
{
    for (const EntryView& v : m_views) {
        if (v.key == key)
            return v.row;
    }
    return nullptr;
}

SettingsRows* Settings::tileRows(const QString& key) const
{
    // nullptr until the section is first opened on the narrow layout. After that the rows stay,
    // also while the tile is closed.
    for (const EntryView& v : m_views) {
        if (v.key == key)
            return v.tile;
    }
    return nullptr;
}

// The three fixed entries have their own actions and are handled first; what remains must be a
// section of the tree. The layout is asked at the moment of the tap, not taken from the last
// drawing.
void Settings::tapEntry(EntryView& v)
{
    if (v.key == kOthers) {
        openOthers();
        return;
    }
    if (v.key == kManual) {
        startDetached(helpNavigation(QString()), QStringLiteral("manual"));
        return;
    }
    if (v.key == kWarranty) {
        openWarranty();
        return;
    }
    const SettingsEntry* entry = SettingsTree::entry(v.key);
    if (!entry)
        return;
    if (!AdaptiveLayoutRoute::instance().isLarge()) {
        // The tile opens and closes in place; its rows are built the first time it opens.
        v.expanded = !v.expanded;
        if (v.expanded && !v.tile && entry->addRows) {
            auto* rows = new SettingsRows(m_content);
            rows->setObjectName(QStringLiteral("settingsTile_") + v.key);
            entry->addRows(*rows);
            // Inserting at the divider's place pushes the divider down: with the row at 4 and the
            // divider at 5, the tile takes 5 and the line moves to 6, below the rows.
            const int at = m_column->indexOf(v.divider ? static_cast<QWidget*>(v.divider) : v.row);
            m_column->insertWidget(at, rows);
            v.tile = rows;
            // Comes after addRows, as the chain is made from the controls the tile already holds.
            chainTabOrder(v);
        }
        // Shows or hides the tile and swaps the mark to match `expanded`.
        refresh();
        return;
    }
    // A section not built yet opens nothing.
    if (!entry->addRows)
        return;
    // In the wide layout the rows are built anew for each opening, unlike the tile, which is kept.
    auto* rows = new SettingsRows;
    entry->addRows(*rows);
    auto* page = new SettingsPage(v.key, rows);
    // The tree entry decides where the page goes: the secondary pane or a sheet above the screen.
    if (entry->wideOpen == SettingsEntry::WideOpen::pane)
        AdaptiveLayoutRoute::instance().push(this, page);
    else
        startDetached(myModal(this, page), QStringLiteral("settings section"));
}

void Settings::openOthers()
{
    auto* page = new SettingsPage(kOthers, new OthersSettings);
    startDetached(myModal(this, page), QStringLiteral("other settings"));
}

void Settings::openWarranty()
{
    startDetached(myModal(this, new WarrantyCard), QStringLiteral("warranty card"));
}

// Reads the map once for the whole program, not just for this screen: the result goes into
// DataService, and each view that listens to the bus redraws.
QCoro::Task<void> Settings::readSettings()
{
    // The screen may be closed while the answer is awaited. The map is stored all the same; only
    // the signal needs the screen.
    QPointer<Settings> self(this);
    // Starts as an error, so that after an exception the answer holds no map and the stored one is
    // kept.
    OrError<Json> answer = ErrorResponse {};
    try {
        answer = co_await PosMwUtils::getSettings();
    } catch (...) {
        // An answer that cannot be read keeps the old map, as a refusal does.
    }
    if (Json* map = std::get_if<Json>(&answer)) {
        DataService::instance().deviceSettings = std::move(*map);
        settings_save::changed();
    }
    // Sent after a failed read too, so it tells that the read is over, not that it succeeded.
    if (self)
        Q_EMIT self->settingsRead();
}

void Settings::goHome()
{
    // Takes the place of this screen instead of stacking on it; without a navigator nothing
    // happens.
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushReplacementNamed(QString());
}


void Settings::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The shell decides the layout as the window changes size; draw the matching rendering after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Queued, so it runs after the resize has been handled, and it is dropped if the
            // screen is deleted first. The comparison spares a full redraw for each step of a
            // resize that stays within one layout.
            if (AdaptiveLayoutRoute::instance().isLarge() != m_renderedLarge)
                refresh();
        },
        Qt::QueuedConnection);
}

void Settings::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Renews the texts of the entries only; the rows inside an open tile handle the language
    // change themselves.
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
