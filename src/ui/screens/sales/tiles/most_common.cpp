/*
 * Runs the tile screen: a breadcrumb, an optional size and edit bar, and a stack that shows either
 * the shortcut grid or one category's list. The open level is held both in m_openItem and in
 * DataService's commonNavigation; openTile(), goToRoot() and goToEntry() change both, notify the
 * listeners and then reload. Menus open picker or form sheets, whose callbacks start a save
 * coroutine that sends the tile, emits saved(), reloads and closes the sheet. Each coroutine that
 * waits holds a QPointer to the widget, which may be deleted meanwhile.
 */
#include "screens/sales/tiles/most_common.h"

#include "layouts/home_panels.h"
#include "layouts/tile_pickers.h"
#include "models/invoice/item.h"
#include "screens/sales/tiles/add_item_form.h"
#include "screens/sales/tiles/common_category_list.h"
#include "screens/sales/tiles/group_form.h"
#include "screens/sales/tiles/shortcut_breadcrumb.h"
#include "screens/sales/tiles/shortcut_grid_model.h"
#include "screens/sales/tiles/shortcut_grid_view.h"
#include "screens/sales/tiles/shortcut_size_slider.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/bill_utils.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/pos_mw_utils.h"
#include "utils/preferences.h"
#include "utils/scale.h"
#include "utils/scale_weight.h"

#include <QDebug>
#include <QMenu>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kArticleAnchor = QStringLiteral("pravljenje-prečice-za-artikl");
const QString kGroupAnchor = QStringLiteral("pravljenje-nove-grupe");
const QString kCategoryAnchor = QStringLiteral("pravljenje-nove-kategorije");
constexpr int kCreatedArticleDelayMs = 500;

// Can be null, so callers test the pointer before using it.
Preferences* prefs()
{
    return DataService::instance().prefs.get();
}

// A sheet's content in a box of the window's height less 80.
QWidget* tallBox(QWidget* context, QWidget* content)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    // At scale factor 1 a window 900 high gives a box of 820, and one 250 high gives the minimum
    // of 200. Without a window the height counts as 800, which gives 720.
    const int height = context && context->window() ? context->window()->height() : 800;
    box->setFixedHeight(std::max(Scale::px(200), height - Scale::px(80)));
    // Focus given to the box lands in its content.
    box->setFocusProxy(content);
    return box;
}

ModalOptions sheetOptions(const QString& anchor)
{
    ModalOptions options;
    options.anchor = anchor;
    return options;
}

} // namespace

MostCommon::MostCommon(QWidget* parent)
    : QWidget(parent)
    , m_breadcrumb(new ShortcutBreadcrumb)
    , m_body(new QStackedWidget)
    , m_model(new ShortcutGridModel(this))
    , m_view(new ShortcutGridView)
{
    setObjectName(QStringLiteral("mostCommon"));
    if (Preferences* p = prefs()) {
        m_tileSize = p->get(pref::mostCommonSliderValue);
        m_expandable = p->get(pref::homeThemeName).value_or(QString()) == QStringLiteral("expandableOnLarge");
    }
    m_editMode = shortcutsEditMode;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Scale::px(4));
    column->addWidget(m_breadcrumb);
    // The bar exists only with the expandable layout, so other methods must test m_editBar before
    // using it.
    if (m_expandable) {
        ShortcutSizeSlider::Options options;
        options.minSize = kMinSize;
        options.maxSize = kMaxSize;
        options.maxWidth = 400;
        options.size = m_tileSize;
        options.onChanged = [this](double size) { setTileSize(size); };
        options.onReload = [this] { startReload(); };
        options.showCategoryButton = true;
        options.onEditModeChanged = [this](bool on) {
            m_editMode = on;
            m_view->setEditMode(on);
        };
        m_editBar = new ShortcutSizeSlider(std::move(options));
        column->addWidget(m_editBar);
    }
    column->addWidget(m_body, 1);
    m_view->setModel(m_model);
    m_view->setEditMode(m_editMode);
    m_body->addWidget(m_view);
    setFocusProxy(m_view);

    // Kept for menuPoint(), which uses it as a global position.
    connect(m_view, &ShortcutGridView::tapDown, this, [this](const QPoint& point) { m_tap = point; });
    // The view counts rows from 0 and the model's cells count from 1, so row 0 is cell 1. The
    // connections below convert in the same way.
    connect(m_view, &ShortcutGridView::cellTapped, this, [this](int row) { tapCell(row + 1); });
    // A filled cell offers editing and deleting, an empty one offers adding.
    connect(m_view, &ShortcutGridView::cellMenuRequested, this, [this](int row) {
        if (const Shortcut* tile = m_model->tileAt(row + 1))
            showTileMenu(*tile);
        else
            showAddMenu(row + 1);
    });
    connect(m_view, &ShortcutGridView::tileDropped, this, [this](const Shortcut& tile, int row) {
        startDetached(dropTile(tile, row + 1), QStringLiteral("moving a tile"));
    });
    connect(m_breadcrumb, &ShortcutBreadcrumb::rootTapped, this, &MostCommon::goToRoot);
    connect(m_breadcrumb, &ShortcutBreadcrumb::entryTapped, this, &MostCommon::goToEntry);
    // A change in DataService only redoes the layout; it does not read the tiles again.
    connect(&DataService::instance(), &DataService::changed, this, &MostCommon::applyLayout);
    applyLayout();
    startReload();
}

void MostCommon::startReload()
{
    startDetached(reload(), QStringLiteral("loading the tiles"));
}

// The parent for the tiles being read and for new ones; none at the top level.
std::optional<qint64> MostCommon::openGroupId() const
{
    return m_openItem ? m_openItem->id : std::nullopt;
}

QCoro::Task<void> MostCommon::reload()
{
    QPointer<MostCommon> self(this);
    const QList<Shortcut>& path = DataService::instance().commonNavigation;
    // The last entry of the shared path wins over m_openItem, so a newly built screen returns to
    // the level that was open. An empty path leaves m_openItem alone, which is why goToRoot()
    // resets it itself.
    if (!path.isEmpty())
        m_openItem = path.last();
    // When a second reload starts while the first still waits, the first finds a newer generation
    // on resuming and drops its tiles, so a slow answer cannot replace a later level.
    const quint64 generation = ++m_generation;
    // A category level reads no shortcuts here, because CommonCategoryList loads its own content.
    // Without a uuid the level is treated as an ordinary one.
    const bool category = m_openItem && shortcut_tiles::kindOf(*m_openItem) == shortcut_tiles::Kind::Category
        && m_openItem->articleUuid && !m_openItem->articleUuid->isEmpty();
    QList<Shortcut> tiles;
    if (!category) {
        // A level that cannot be read shows as an empty level.
        tiles = co_await PosMwUtils::getShortcuts(openGroupId());
        if (!self || generation != m_generation)
            co_return;
    }
    const double clamped = std::clamp(m_tileSize, kMinSize, kMaxSize);
    // std::clamp returns a value within the range unchanged, so the preference is written only
    // when the size had to be corrected.
    if (clamped != m_tileSize) {
        m_tileSize = clamped;
        if (Preferences* p = prefs())
            p->set(pref::mostCommonSliderValue, m_tileSize);
    }
    // For a category the grid model keeps its former tiles, which stay hidden behind the category
    // list.
    if (!category)
        m_model->setTiles(std::move(tiles));
    // showBody() comes first because it may create a new category list, and applyLayout() then
    // gives that list its column count.
    showBody();
    applyLayout();
    Q_EMIT reloaded();
}

void MostCommon::showBody()
{
    const bool category = m_openItem && shortcut_tiles::kindOf(*m_openItem) == shortcut_tiles::Kind::Category
        && m_openItem->articleUuid && !m_openItem->articleUuid->isEmpty();
    // The old list is dropped on each reload and a new one is built for a category, starting at
    // m_openItem. deleteLater() postpones the deletion to the event loop, so code of the list that
    // is still running can finish. Clearing the pointer keeps applyLayout() away from the old
    // list.
    if (m_categoryList) {
        m_body->removeWidget(m_categoryList);
        m_categoryList->deleteLater();
        m_categoryList = nullptr;
    }
    if (category) {
        m_categoryList = new CommonCategoryList(*m_openItem->articleUuid);
        m_body->addWidget(m_categoryList);
        m_body->setCurrentWidget(m_categoryList);
        // The proxy is set in both branches, so focus follows the page on show and does not stay
        // with a removed list.
        setFocusProxy(m_categoryList);
    } else {
        m_body->setCurrentWidget(m_view);
        setFocusProxy(m_view);
    }
}

void MostCommon::applyLayout()
{
    // The body spans the whole width of the grid.
    const double available = width();
    // At scale factor 1 a width of 800 with a tile size of 150 gives int(5.33) = 5 columns. A grid
    // narrower than one tile would give 0, which max() lifts to 1. The other layouts have 3
    // columns. The constructor's call uses the width before the layout has run, and resizeEvent()
    // corrects the result.
    m_columns = m_expandable ? std::max(1, int(available / Scale::exact(m_tileSize))) : 3;
    m_view->setColumns(m_columns);
    if (m_categoryList)
        m_categoryList->setColumns(m_columns);
    const bool atTop = DataService::instance().commonNavigation.isEmpty();
    // The breadcrumb and the edit bar take turns: the bar shows at the top level, the breadcrumb
    // below it.
    m_breadcrumb->setVisible(!atTop);
    if (m_editBar) {
        m_editBar->setVisible(atTop);
        // Turns pixels back into unscaled units: 1000 pixels at a factor of 1.25 become 800.
        m_editBar->setMaxWidth(available / Scale::factor());
    }
}

void MostCommon::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void MostCommon::setTileSize(double size)
{
    // Only the column count depends on the size, so the tiles are not read again. The next
    // reload() brings the stored size into its range.
    m_tileSize = size;
    if (Preferences* p = prefs())
        p->set(pref::mostCommonSliderValue, size);
    applyLayout();
}

void MostCommon::tapCell(qint64 cell)
{
    const Shortcut* found = m_model->tileAt(cell);
    if (!found) {
        showAddMenu(cell);
        return;
    }
    // A copy, because `found` points into the model, whose tiles the reload started by openTile()
    // replaces.
    const Shortcut tile = *found;
    if (shortcut_tiles::kindOf(tile) == shortcut_tiles::Kind::Article)
        startDetached(tapArticle(tile), QStringLiteral("a tile tap"));
    else
        openTile(tile);
}

// The tile is taken by value: the coroutine keeps its own copy while it waits for the scale.
QCoro::Task<void> MostCommon::tapArticle(Shortcut tile)
{
    if (!tile.article)
        co_return;
    QPointer<MostCommon> self(this);
    const Article article = *tile.article;
    DataService& service = DataService::instance();
    double weight = tile.quantity.value_or(0);
    const LegacyInputData& typed = service.legacyInputData;
    // Decided before the wait for the scale, so keys pressed during that wait do not change the
    // path taken.
    const bool nothingPending = !typed.quantity && !typed.price && !typed.discount;
    // A tile without a quantity is a tile of variable quantity too: it must not add nothing.
    if (weight == 0 && nothingPending) {
        Preferences* p = prefs();
        // Any failed read opens the dialog all the same, without a weight.
        if (p && p->isOn(pref::prefScaleEnabled)) {
            // The weight stays 0 when the scale is switched off or gives no reading, and the
            // dialog then opens with 0.
            const std::optional<double> reading = co_await scale_weight::read();
            if (reading)
                weight = *reading;
        }
        // The dialog below needs this widget, which may have been deleted during the read.
        if (!self)
            co_return;
        const Item line = Item::fromMap(article.toJson(), article.price, weight);
        // The dialog comes from an optional factory entry. Without one the tap adds nothing to the
        // bill.
        if (HomePanels::factories().openItemQuantity)
            HomePanels::factories().openItemQuantity(this, line, false, false);
        co_return;
    }
    // A typed quantity wins over the tile's own: a tile of quantity 2 adds 2, but adds 5 when 5 is
    // pending on the keypad.
    bill_utils::addArticle(article, typed.discount.value_or(0), service, typed.price.value_or(article.price),
        typed.quantity.value_or(weight));
}

void MostCommon::openTile(const Shortcut& tile)
{
    // The open item and the path are both changed before the listeners are notified, so they see
    // the new level.
    m_openItem = tile;
    DataService& service = DataService::instance();
    service.commonNavigation.append(tile);
    service.notifyListeners();
    startReload();
}

void MostCommon::goToRoot()
{
    // Needed because reload() does not touch m_openItem when the path is empty; the old level
    // would be loaded again.
    m_openItem.reset();
    DataService& service = DataService::instance();
    service.commonNavigation.clear();
    service.notifyListeners();
    startReload();
}

void MostCommon::goToEntry(int index)
{
    DataService& service = DataService::instance();
    QList<Shortcut>& path = service.commonNavigation;
    // The last entry is the level already open, so tapping it does nothing. In a path of 3, index
    // 1 keeps the first two entries and index 2 is ignored.
    if (index < 0 || index >= path.size() - 1)
        return;
    m_openItem = path.at(index);
    path.resize(index + 1);
    service.notifyListeners();
    startReload();
}

QPoint MostCommon::menuPoint() const
{
    // Until a press has been recorded, the menu opens 25 scaled pixels in from the widget's top
    // left corner.
    return m_tap.value_or(mapToGlobal(QPoint(Scale::px(25), Scale::px(25))));
}

QMenu* MostCommon::freshMenu()
{
    // An earlier menu is removed before the next is made, so two do not stay open together. The
    // new one deletes itself when it closes.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("tileMenu"));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    // At scale factor 1 an entry is at least 40 pixels high, with 16 pixels of padding on each
    // side.
    m_menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; padding: 0px %2px; }")
                              .arg(Scale::px(48) - Scale::px(8))
                              .arg(Scale::px(16)));
    return m_menu;
}

void MostCommon::showAddMenu(qint64 cell)
{
    QMenu* menu = freshMenu();
    menu->addAction(
        translate(QStringLiteral("addCommonArticle")), this, [this, cell] { openArticlePicker(cell); });
    menu->addAction(translate(QStringLiteral("addCommonGroup")), this,
        [this, cell] { openGroupForm(cell, std::nullopt); });
    menu->addAction(
        translate(QStringLiteral("addCategory")), this, [this, cell] { openCategoryPicker(cell); });
    // popup() returns at once, so the actions run after this method has ended. They therefore
    // capture the cell by value.
    menu->popup(menuPoint());
}

void MostCommon::showTileMenu(const Shortcut& tile)
{
    QMenu* menu = freshMenu();
    menu->addAction(translate(QStringLiteral("delete")), this,
        [this, tile] { startDetached(removeItem(tile), QStringLiteral("deleting a tile")); });
    menu->addAction(translate(QStringLiteral("edit")), this, [this, tile] {
        const qint64 cell = tile.position.value_or(1);
        // The attached article decides which form opens. Group and category tiles share the group
        // form, which locks a category's name.
        if (!tile.article)
            openGroupForm(cell, tile);
        else
            openArticleForm(*tile.article, cell, true, tile, true);
    });
    menu->popup(menuPoint());
}

void MostCommon::openArticlePicker(qint64 cell)
{
    QPointer<MostCommon> self(this);
    QWidget* picker = TilePickers::factories().articlePicker(
        [self, cell](const Article& article) {
            if (self)
                self->openArticleForm(article, cell, false, std::nullopt, false);
        },
        [self, cell](const Article& article) {
            // The second callback opens the same form after 500 ms. The article is captured by
            // copy, since the reference would not last until the timer fires, and the widget is
            // tested again at that point.
            QTimer::singleShot(kCreatedArticleDelayMs, self, [self, cell, article] {
                if (self)
                    self->openArticleForm(article, cell, false, std::nullopt, false);
            });
        });
    QWidget* box = tallBox(this, picker);
    // Kept so that saveArticleTile() can also close the picker lying under the form.
    m_pickerSheetContent = box;
    startDetached(myModal(this, box, sheetOptions(kArticleAnchor)), QStringLiteral("the article picker"));
}

void MostCommon::openArticleForm(
    const Article& article, qint64 cell, bool edit, std::optional<Shortcut> edited, bool returnOneStep)
{
    QPointer<MostCommon> self(this);
    // Without `edit` the tile passed in is ignored and a new one is added.
    const std::optional<Shortcut> target = edit ? edited : std::nullopt;
    // The callback is made before the form it has to close, so both share a holder that is filled
    // once the form exists. The QPointer inside becomes null if the form is deleted first.
    auto holder = std::make_shared<QPointer<QWidget>>();
    // The answer runs the save path; the form itself sends nothing.
    auto* form = new AddItemForm(article, target,
        [self, article, cell, target, returnOneStep, holder](const AddItemForm::Answer& answer) {
            if (self)
                startDetached(self->saveArticleTile(article, cell, answer.quantity, answer.color, target,
                                  returnOneStep, *holder),
                    QStringLiteral("saving an article tile"));
        });
    *holder = form;
    startDetached(myModal(this, form, sheetOptions(kArticleAnchor)), QStringLiteral("the article tile form"));
    form->setFocus();
}

QCoro::Task<void> MostCommon::saveArticleTile(Article article, qint64 cell, QString quantity,
    std::optional<QString> color, std::optional<Shortcut> edited, bool returnOneStep, QPointer<QWidget> form)
{
    QPointer<MostCommon> self(this);
    Shortcut tile;
    tile.position = cell;
    tile.articleUuid = article.uuid;
    tile.name = article.name;
    // Taken before the first co_await, so moving to another level during the save does not change
    // the tile's parent.
    tile.parentId = openGroupId();
    // An emptied quantity field is a variable quantity, like "0,000".
    tile.quantity = readFiniteNumber(backToDouble(quantity)).value_or(0);
    tile.color = color;
    qDebug().noquote() << "add to list! " + article.name + " to " + QString::number(cell) + QLatin1Char(' ')
            + color.value_or(QString());
    // Only a tile that already has an id can be updated; without one it is added as new.
    if (edited && edited->id) {
        tile.id = edited->id;
        co_await PosMwUtils::updateShortcuts(tile);
    } else {
        co_await PosMwUtils::addShortcut(tile);
    }
    if (!self)
        co_return;
    Q_EMIT saved();
    startReload();
    // The form closes before the picker beneath it. Editing from the tile menu passes
    // returnOneStep, since no picker was opened on that way, and then only the form closes.
    shortcut_tiles::closeSheetOf(form);
    if (!returnOneStep)
        shortcut_tiles::closeSheetOf(m_pickerSheetContent);
}

void MostCommon::openGroupForm(qint64 cell, std::optional<Shortcut> edited)
{
    QPointer<MostCommon> self(this);
    auto holder = std::make_shared<QPointer<QWidget>>();
    GroupForm::Options options;
    // Without an edited tile the form gets no item, starts empty and leaves the name open for
    // typing.
    if (edited)
        options.item = GroupForm::Item::of(*edited);
    // Uses the same shared holder as openArticleForm(), because this callback also exists before
    // its form.
    options.onSave = [self, cell, edited, holder](const GroupForm::Answer& answer) {
        if (self)
            startDetached(self->saveGroupTile(cell, answer.name, answer.color, edited, *holder),
                QStringLiteral("saving a group tile"));
    };
    auto* form = new GroupForm(std::move(options));
    *holder = form;
    startDetached(myModal(this, form, sheetOptions(kGroupAnchor)), QStringLiteral("the group form"));
    form->setFocus();
}

QCoro::Task<void> MostCommon::saveGroupTile(qint64 cell, QString name, std::optional<QString> color,
    std::optional<Shortcut> edited, QPointer<QWidget> form)
{
    QPointer<MostCommon> self(this);
    qDebug().noquote() << "group form:" << name << color.value_or(QString());
    Shortcut tile;
    tile.name = name;
    tile.color = color;
    tile.position = cell;
    tile.parentId = openGroupId();
    tile.articleUuid = QString();
    // A category tile keeps its category: only its colour changes.
    if (edited && shortcut_tiles::kindOf(*edited) == shortcut_tiles::Kind::Category)
        tile.articleUuid = edited->articleUuid;
    if (edited && edited->id) {
        tile.id = edited->id;
        // An edited tile keeps its own parent; only a new one goes under the open group.
        tile.parentId = edited->parentId;
        co_await PosMwUtils::updateShortcuts(tile);
    } else {
        co_await PosMwUtils::addShortcut(tile);
    }
    if (!self)
        co_return;
    Q_EMIT saved();
    startReload();
    shortcut_tiles::closeSheetOf(form);
}

void MostCommon::openCategoryPicker(qint64 cell)
{
    QPointer<MostCommon> self(this);
    auto holder = std::make_shared<QPointer<QWidget>>();
    // No form follows this picker: choosing a category saves the tile at once, with the sheet's
    // box in the holder as what to close afterwards.
    QWidget* picker = TilePickers::factories().categoryPicker([self, cell, holder](const Category& category) {
        if (self)
            startDetached(
                self->saveCategoryTile(category, cell, *holder), QStringLiteral("saving a category tile"));
    });
    QWidget* box = tallBox(this, picker);
    *holder = box;
    startDetached(myModal(this, box, sheetOptions(kCategoryAnchor)), QStringLiteral("the category picker"));
}

QCoro::Task<void> MostCommon::saveCategoryTile(Category category, qint64 cell, QPointer<QWidget> picker)
{
    QPointer<MostCommon> self(this);
    // The tile is complete before the co_await, so its parent is the group that was open when the
    // category was chosen.
    const Shortcut tile = shortcut_tiles::categoryTile(category, openGroupId(), cell);
    co_await PosMwUtils::addShortcut(tile);
    if (!self)
        co_return;
    Q_EMIT saved();
    startReload();
    shortcut_tiles::closeSheetOf(picker);
}

QCoro::Task<void> MostCommon::removeItem(Shortcut tile)
{
    QPointer<MostCommon> self(this);
    qDebug().noquote() << "remove from list! " + QString::number(tile.position.value_or(0));
    // A tile without an id cannot be addressed for deletion, so nothing is sent.
    if (!tile.id)
        co_return;
    // A group that still holds tiles stays; so does one whose tiles could not be read.
    const std::optional<QList<Shortcut>> inside = co_await PosMwUtils::getShortcutsOrNone(*tile.id);
    if (!self)
        co_return;
    if (!inside) {
        Notifier::instance().showToast(translate(QStringLiteral("genericError")));
        // saved() is sent although nothing was deleted, as it is after the other refusal below.
        Q_EMIT saved();
        co_return;
    }
    if (!inside->isEmpty()) {
        Notifier::instance().showToast(translate(QStringLiteral("notEmptyGroup")));
        Q_EMIT saved();
        co_return;
    }
    co_await PosMwUtils::deleteShortcut(*tile.id);
    if (!self)
        co_return;
    Q_EMIT saved();
    startReload();
}

QCoro::Task<void> MostCommon::dropTile(Shortcut tile, qint64 cell)
{
    QPointer<MostCommon> self(this);
    // Works on a copy without the article and names `position` as the only property to update, so
    // a move does not send the tile's other values as changes.
    Shortcut moved = Shortcut::fromJson(tile.toJson());
    moved.position = cell;
    moved.article.reset();
    const QStringList properties { QStringLiteral("position") };
    co_await PosMwUtils::updateShortcuts(moved, properties);
    if (!self)
        co_return;
    Q_EMIT saved();
    // The model is not changed by the drop itself. The tile appears in its new cell once the
    // reload has read the level again.
    startReload();
}
