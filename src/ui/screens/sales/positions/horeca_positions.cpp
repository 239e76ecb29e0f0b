/*
 * Fills a list view with numbered cells from the model and turns clicks, keys, long presses and
 * menu choices into actions on a cell row. The actions that reach storage run as coroutines
 * through DataService or PosMwUtils; reload() then reads the positions back into the model, so the
 * grid shows what is stored and not what was asked for. The widget can be destroyed while a
 * coroutine waits, which is why the code holds a QPointer to itself and tests it before touching
 * members again. Cell size, column count and the number of empty cells are worked out together in
 * layoutGrid(), after a resize, a slider move or a reload.
 */
#include "screens/sales/positions/horeca_positions.h"

#include "keyboard/current_item_focus.h"
#include "screens/sales/positions/horeca_position_delegate.h"
#include "screens/sales/positions/horeca_positions_model.h"
#include "screens/sales/tiles/cell_press_and_hold.h"
#include "screens/sales/tiles/group_form.h"
#include "screens/sales/tiles/shortcut_size_slider.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/scale.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/spoken_name.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListView>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcHoreca, "esir.ui.horeca")

const QString kQuickColor = QStringLiteral("ffaaaaaa");
const QString kHelpAnchor = QStringLiteral("pozicija-računa");
const QString kPositionIcon = QStringLiteral("article");
// The tile limits are in unscaled units: layoutGrid() divides the viewport width by
// Scale::factor() before it compares the two.
constexpr double kMinTile = 75;
constexpr double kMaxTile = 160;

DataService& state()
{
    return DataService::instance();
}

// Can be null, so callers test the result before they read or write a setting. The pointer stays
// owned by DataService.
Preferences* prefs()
{
    return state().prefs.get();
}

// The stored default position: 1 when none is stored.
int defaultId()
{
    return prefs() ? prefs()->get(pref::defaultHorecaPosition).value_or(1) : 1;
}

} // namespace

HorecaPositions::HorecaPositions(QWidget* parent)
    : QWidget(parent)
    , m_model(new HorecaPositionsModel(this))
    , m_view(new QListView)
{
    setObjectName(QStringLiteral("horecaPositions"));
    if (Preferences* p = prefs()) {
        m_tileSize = p->get(pref::horecaSliderValue);
        m_expandable = p->get(pref::homeThemeName).value_or(QString()) == QStringLiteral("expandableOnLarge");
        m_showInputBill = p->get(pref::showInputBill);
    }
    // The delegate and slider callbacks are plain functions with no receiver object that would
    // disconnect them, so they test this guarded pointer instead.
    QPointer<HorecaPositions> self(this);
    m_view->setObjectName(QStringLiteral("horecaGrid"));
    spoken_name::fromKey(m_view, QStringLiteral("positions"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new HorecaPositionDelegate(
        [self](const QModelIndex& index) {
            if (self) {
                // A tick on the default box must not also select the cell: the flag makes the
                // clicked handler below skip one click and is cleared there. Space calls
                // tickDefault() directly and leaves the flag alone, since no click follows it.
                self->m_defaultTicked = true;
                self->tickDefault(index.row());
            }
        },
        m_view));
    m_view->setViewMode(QListView::IconMode);
    m_view->setMovement(QListView::Static);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setFlow(QListView::LeftToRight);
    m_view->setWrapping(true);
    // Holds because layoutGrid() gives the delegate one square size for the whole grid.
    m_view->setUniformItemSizes(true);
    m_view->setSpacing(0);
    m_view->setFrameShape(QFrame::NoFrame);
    // Nothing is selected in the Qt sense; the chosen position is drawn from the model's
    // SelectedRole, and the keyboard uses the current index.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Two filters are needed: mouse presses and context menu events are taken from the viewport,
    // key presses from the view itself.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    // A touch terminal has no right button: holding a cell opens its menu, as on the tile grid.
    connect(new CellPressAndHold(m_view), &CellPressAndHold::held, this,
        [this](int row, QPoint at) { openMenuFor(row, at); });

    ShortcutSizeSlider::Options bar;
    bar.minSize = kMinTile;
    bar.maxSize = kMaxTile;
    // The stored value may lie outside the slider's range, and it is corrected in m_tileSize only
    // further down.
    bar.size = clampedTileSize(m_tileSize);
    bar.maxWidth = 400;
    bar.showCategoryButton = false;
    bar.onChanged = [self](double size) {
        if (!self)
            return;
        self->m_tileSize = clampedTileSize(size);
        if (Preferences* p = prefs())
            p->set(pref::horecaSliderValue, self->m_tileSize);
        self->layoutGrid();
    };
    m_sizeBar = new ShortcutSizeSlider(std::move(bar));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(5, 5, 5, 5));
    column->addWidget(m_sizeBar);
    column->addWidget(m_view, 1);
    // Focus given to this widget goes on to the list, where the key handling in eventFilter()
    // listens.
    setFocusProxy(m_view);

    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Reads and clears the flag in one step, so one tick swallows one click and the next click
        // selects again.
        if (std::exchange(m_defaultTicked, false))
            return;
        startDetached(selectCell(index.row()), QStringLiteral("selecting a position"));
    });
    // The selection can also change from outside the grid; the model ignores an unchanged id, so
    // frequent signals cost little.
    connect(&state(), &DataService::changed, this, &HorecaPositions::showSelection);

    const double clamped = clampedTileSize(m_tileSize);
    // Writes a corrected size back once, so a stored 200 becomes 160. A stored NaN differs from
    // everything and is replaced by 90.
    if (clamped != m_tileSize) {
        m_tileSize = clamped;
        if (Preferences* p = prefs())
            p->set(pref::horecaSliderValue, clamped);
    }
    // From here the grid is usable before any position is read: layoutGrid() creates the empty
    // cells, and keepCurrentCell() must come after it because it needs at least one row. The
    // stored positions arrive later through initData().
    m_model->setDefaultId(defaultId());
    showSelection();
    layoutGrid();
    keepCurrentCell();
    startDetached(initData(), QStringLiteral("reading the positions"));
}

// The finite test comes first because std::clamp gives no useful answer for NaN; such a value
// falls back to 90.
double HorecaPositions::clampedTileSize(double size)
{
    return std::isfinite(size) ? std::clamp(size, kMinTile, kMaxTile) : 90.0;
}

// Expects a positive tile size, which clampedTileSize() provides. With the expandable theme a
// width of 800 and tiles of 90 give 8 columns; a width of 100 with tiles of 160 gives 0, raised to
// 1 so that layoutGrid() can divide by it.
int HorecaPositions::columnsFor(double width, double tileSize, bool expandable)
{
    if (!expandable)
        return 3;
    return std::max(1, int(std::floor(width / tileSize)));
}

// Derives the cell size from the width, so tiles grow to fill the row. At scale 1, a viewport of
// 800 by 450 with tiles of 90 in the expandable theme gives 8 columns, cells of 100 and 450 / 100
// + 2 = 6 rows, so at least 48 cells.
void HorecaPositions::layoutGrid()
{
    const int width = m_view->viewport()->width();
    m_columns = columnsFor(width / Scale::factor(), m_tileSize, m_expandable);
    // At least 1, because a viewport without width would otherwise give a cell of 0 and the row
    // count below divides by it.
    const int cell = std::max(1, width / m_columns);
    if (m_sizeBar)
        m_sizeBar->setMaxWidth(width / Scale::factor());
    // The delegate's cell size and the view's grid size must stay equal, or the painted tile would
    // not match the area that reacts to it.
    if (auto* delegate = qobject_cast<HorecaPositionDelegate*>(m_view->itemDelegate()))
        delegate->setCellSize(QSize(cell, cell));
    m_view->setGridSize(QSize(cell, cell));
    // One extra row covers the remainder of the division and one more lies beyond the visible
    // area, so the empty cells run past the bottom edge.
    const int rows = m_view->viewport()->height() / cell + 2;
    m_model->setMinimumCells(rows * m_columns);
}

void HorecaPositions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutGrid();
}

// Returning true keeps the event from the view's own handling. Context menu events on the viewport
// are consumed even when no cell is hit; keys without a valid current cell go on to the base
// class.
bool HorecaPositions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress)
        m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (watched == m_view->viewport() && event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // A menu asked for by keyboard has no pointer position to go by, so the current cell is
        // used and the menu opens at its centre.
        const QModelIndex index = menu->reason() == QContextMenuEvent::Keyboard ? m_view->currentIndex()
                                                                                 : m_view->indexAt(menu->pos());
        if (index.isValid()) {
            const QPoint at = menu->reason() == QContextMenuEvent::Keyboard ? m_view->visualRect(index).center()
                                                                             : menu->pos();
            openMenuFor(index.row(), at);
        }
        return true;
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex index = m_view->currentIndex();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && index.isValid()) {
            startDetached(selectCell(index.row()), QStringLiteral("selecting a position"));
            return true;
        }
        // Space does what a click on the default box does, so the box can be reached without a
        // pointer.
        if (key->key() == Qt::Key_Space && index.isValid()) {
            tickDefault(index.row());
            return true;
        }
        if (key->key() == Qt::Key_Delete && index.isValid()) {
            startDetached(removeCell(index.row()), QStringLiteral("deleting a position"));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HorecaPositions::showSelection()
{
    const std::optional<Position>& selected = state().selectedPosition;
    // Without a selected position the model gets no id and the mark disappears from the grid.
    m_model->setSelectedId(selected ? selected->id : std::nullopt);
}

// Leaves a valid current cell alone, so a reload does not move the keyboard. Otherwise the
// selected position's number picks the row: number 7 gives row 6, while a missing number or one
// past the last cell gives row 0.
void HorecaPositions::keepCurrentCell()
{
    if (m_view->currentIndex().isValid() || m_model->rowCount() == 0)
        return;
    const std::optional<Position>& selected = state().selectedPosition;
    const qint64 number = selected ? selected->position.value_or(0) : 0;
    const int row = number > 0 && number <= m_model->rowCount() ? int(number - 1) : 0;
    // NoUpdate moves the current index without asking the selection model to select anything.
    m_view->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
}

// A failure is logged and not passed on, so selecting a cell or the first read continues after it.
QCoro::Task<void> HorecaPositions::saveBill()
{
    // Awaited: the position must hold the bill before it is read again.
    try {
        co_await state().updatePositionInvoice();
    } catch (const std::exception& e) {
        qCWarning(lcHoreca).noquote() << "parking the bill:" << e.what();
    }
}

// Parks the bill first because reload() takes the totals from the stored positions; read earlier,
// the current position would show its previous total.
QCoro::Task<void> HorecaPositions::initData()
{
    QPointer<HorecaPositions> self(this);
    co_await saveBill();
    if (!self)
        co_return;
    co_await reload();
}

// The last step after adding, editing or deleting. It also reads the default id from the
// preferences again, which addNamed() may have changed without telling the model. loaded() is
// emitted after a failed read too, then with an empty list.
QCoro::Task<void> HorecaPositions::reload()
{
    QPointer<HorecaPositions> self(this);
    QList<Position> positions;
    try {
        positions = co_await PosMwUtils::getPositions();
    } catch (const std::exception& e) {
        // An empty grid; nothing is shown.
        qCWarning(lcHoreca).noquote() << "reading the positions:" << e.what();
    }
    if (!self)
        co_return;
    // Taken before the model changes, so that the text of the current cell can be compared
    // afterwards.
    const QString heard = m_view->currentIndex().data(Qt::AccessibleTextRole).toString();
    m_model->setPositions(std::move(positions));
    m_model->setDefaultId(defaultId());
    showSelection();
    // Comes after the positions are set and before keepCurrentCell(), which needs the final number
    // of rows.
    layoutGrid();
    keepCurrentCell();
    // The cell under the keyboard changed (its position deleted or renamed): it is heard anew.
    if (m_view->isVisible() && m_view->window()->focusWidget() == m_view
        && m_view->currentIndex().data(Qt::AccessibleTextRole).toString() != heard)
        current_item_focus::announce(m_view);
    Q_EMIT loaded();
}

// Selects the position in the cell, or stores a quick one there first. The bill is parked before
// the switch because saving works on the position selected at that moment.
QCoro::Task<void> HorecaPositions::selectCell(int row)
{
    QPointer<HorecaPositions> self(this);
    const Position* position = m_model->positionAt(row);
    // The id is copied before the first wait, because a reload in between replaces the list that
    // the pointer leads into. After the wait the pointer serves only as a test for an empty cell.
    const std::optional<qint64> id = position ? position->id : std::nullopt;
    co_await saveBill();
    if (!self)
        co_return;
    if (position) {
        co_await state().selectPosition(id);
    } else {
        Position quick;
        // Cells count from 0 and positions from 1: row 4 stores position number 5. The name stays
        // unset, which is what marks a quick position in the model.
        quick.position = row + 1;
        quick.color = kQuickColor;
        std::optional<Position> stored;
        try {
            stored = co_await PosMwUtils::addPosition(quick);
        } catch (const std::exception& e) {
            qCWarning(lcHoreca).noquote() << "adding a quick position:" << e.what();
        }
        // If adding failed or returned no id, 0 is handed on as the id.
        const std::optional<qint64> storedId = stored && stored->id ? stored->id : std::optional<qint64>(0);
        co_await state().selectPosition(storedId);
        if (!self)
            co_return;
        // The new position is not in the model yet; without this read its cell would still look
        // empty and a second click would add another one.
        co_await reload();
    }
    if (!self)
        co_return;
    showSelection();
    // The grid stays open only when three things hold together: the input bill setting is off, the
    // layout is large and the theme is the expandable one.
    const bool keepOpen = !m_showInputBill && AdaptiveLayoutRoute::instance().isLarge() && m_expandable;
    if (!keepOpen)
        closeSheet();
}

void HorecaPositions::closeSheet()
{
    shortcut_tiles::closeSheetOf(this);
}

// Empty cells and quick positions without a name cannot become the default. The preference is
// written first, then the model, which repaints the box.
void HorecaPositions::tickDefault(int row)
{
    const Position* position = m_model->positionAt(row);
    if (!position || !position->id || !position->name || !prefs())
        return;
    if (defaultId() == *position->id)
        return; // unticking does nothing
    prefs()->set(pref::defaultHorecaPosition, int(*position->id));
    m_model->setDefaultId(int(*position->id));
}

// Opens the menu without waiting for an answer. The actions keep the row and not the position, so
// the position is looked up again when one is chosen.
void HorecaPositions::openMenuFor(int row, QPoint at)
{
    // A menu may still be open on another cell. m_menu is a QPointer and becomes null by itself
    // once a closed menu is deleted.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("horecaMenu"));
    m_menu->setAccessibleName(translate(QStringLiteral("position")));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const Position* position = m_model->positionAt(row);
    if (!position) {
        m_menu->addAction(translate(QStringLiteral("add")), this, [this, row] { openForm(row); })
            ->setObjectName(QStringLiteral("add"));
    } else {
        m_menu->addAction(translate(QStringLiteral("delete")), this, [this, row] {
            startDetached(removeCell(row), QStringLiteral("deleting a position"));
        })->setObjectName(QStringLiteral("delete"));
        m_menu->addAction(translate(QStringLiteral("edit")), this, [this, row] { openForm(row); })
            ->setObjectName(QStringLiteral("edit"));
    }
    m_pressAt = at;
    m_menu->popup(m_view->viewport()->mapToGlobal(at));
}

// Handles both cases: a filled cell opens the form with its values, an empty one opens it blank.
// The position is copied because the model may reload while the form is open.
void HorecaPositions::openForm(int row)
{
    const Position* found = m_model->positionAt(row);
    const std::optional<Position> position = found ? std::optional<Position>(*found) : std::nullopt;
    QPointer<HorecaPositions> self(this);
    // The save callback is built before the form exists, so it gets a shared slot that is filled
    // after the form is created. The slot holds a QPointer, so a form closed early reads as null.
    auto shown = std::make_shared<QPointer<GroupForm>>();
    auto saved = std::make_shared<bool>(false);
    GroupForm::Options options;
    if (position)
        options.item = GroupForm::Item::of(*position);
    options.icon = kPositionIcon;
    options.label = translate(QStringLiteral("horecaPosName"));
    options.onSave = [self, row, position, shown, saved](const GroupForm::Answer& answer) {
        // One save per form: a second press must not store the position twice.
        if (!self || std::exchange(*saved, true))
            return;
        const QPointer<GroupForm> form = *shown;
        const QString name = answer.name;
        // Without a colour in the answer, an edited position keeps its old colour and a new one is
        // stored without any.
        const std::optional<QString> color = answer.color ? answer.color : (position ? position->color : std::nullopt);
        // The coroutine takes its values as parameters and captures nothing: parameters are copied
        // into the coroutine frame, while captures would be gone with the temporary lambda at the
        // first wait. The grid is tested again before each step, and the form closes after the
        // reload.
        startDetached(
            [](QPointer<HorecaPositions> grid, std::optional<Position> p, int r, QString n, std::optional<QString> c,
                QPointer<GroupForm> f) -> QCoro::Task<void> {
                if (grid) {
                    if (p)
                        co_await grid->edit(std::move(*p), std::move(n), std::move(c));
                    else
                        co_await grid->addNamed(r, std::move(n), std::move(c));
                }
                if (grid)
                    co_await grid->reload();
                if (f)
                    shortcut_tiles::closeSheetOf(f);
            }(self, position, row, name, color, form),
            position ? QStringLiteral("editing a position") : QStringLiteral("adding a position"));
    };
    auto* form = new GroupForm(std::move(options));
    *shown = form;
    // The window height less 200 scaled units, but at least 300: at scale 1 a window of 900 gives
    // 700 and one of 450 gives 300.
    form->setMinimumHeight(std::max(Scale::px(300), window()->height() - Scale::px(80) - Scale::px(120)));
    ModalOptions modal;
    modal.anchor = kHelpAnchor;
    startDetached(myModal(this, form, modal), QStringLiteral("the position form"));
}

// Uses no member after the wait, so it can finish even if the grid is destroyed meanwhile. The
// caller reloads the grid.
QCoro::Task<void> HorecaPositions::addNamed(int row, QString name, std::optional<QString> color)
{
    Position named;
    named.position = row + 1;
    named.name = name;
    named.color = color;
    std::optional<Position> stored;
    try {
        stored = co_await PosMwUtils::addPosition(named);
    } catch (const std::exception& e) {
        qCWarning(lcHoreca).noquote() << "adding a position:" << e.what();
    }
    // The first named position becomes the default while none is stored ("-1": none could be had).
    if (Preferences* p = prefs()) {
        // A stored 0 or less counts as no default. A failed add writes 0 here, so the next named
        // position still gets its turn; a positive default is left as it is.
        const std::optional<int> stored_default = p->get(pref::defaultHorecaPosition);
        if (!stored_default || *stored_default <= 0)
            p->set(pref::defaultHorecaPosition, stored && stored->id ? int(*stored->id) : 0);
    }
}

// Works on its own copy of the position, so the cell changes only with the reload that follows in
// openForm().
QCoro::Task<void> HorecaPositions::edit(Position position, QString name, std::optional<QString> color)
{
    position.name = name;
    position.color = color;
    try {
        co_await state().updatePosition(position);
    } catch (const std::exception& e) {
        qCWarning(lcHoreca).noquote() << "editing a position:" << e.what();
    }
}

// Refuses to delete a position whose parked bill has lines or one that is the stored default, each
// with a message. The position is copied because the reload at the end replaces the model's list.
QCoro::Task<void> HorecaPositions::removeCell(int row)
{
    const Position* found = m_model->positionAt(row);
    if (!found || !found->id)
        co_return;
    const Position position = *found;
    qCDebug(lcHoreca).noquote() << "remove from list! " << row << position.position.value_or(0);
    if (HorecaPositionsModel::hasItems(position)) {
        showToast(translate(QStringLiteral("notEmptyPosition")), ToastOptions().inContext(this));
        co_return;
    }
    // Compares with the stored value and not with defaultId(), whose fallback of 1 would block
    // position 1 even when no default is stored.
    const std::optional<int> storedDefault = prefs() ? prefs()->get(pref::defaultHorecaPosition) : std::nullopt;
    if (storedDefault && *storedDefault == *position.id) {
        showToast(translate(QStringLiteral("defaultPosition")), ToastOptions().inContext(this));
        co_return;
    }
    QPointer<HorecaPositions> self(this);
    try {
        co_await PosMwUtils::deletePosition(*position.id);
    } catch (const std::exception& e) {
        qCWarning(lcHoreca).noquote() << "deleting a position:" << e.what();
    }
    const std::optional<Position>& selected = state().selectedPosition;
    // Moves the selection to the default position before the reload, so that the current bill does
    // not stay tied to the position just removed.
    if (selected && selected->id == position.id)
        co_await state().selectDefaultPosition();
    if (self)
        co_await reload();
}
