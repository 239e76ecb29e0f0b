/*
 * Turns pointer and key input on a painted grid into signals that name a row, and leaves acting on
 * them to the receiver. A press records m_pressRow, and a left release on the same row becomes a
 * tap, unless a press on a handle in edit mode has filled m_drag. While m_drag is set, pointer
 * moves and arrow keys update m_dropRow, and endDrag() closes the drag, dropped or cancelled. The
 * layout derives from cellStep(), and the model gains cells as the view is resized or scrolled.
 */
#include "screens/sales/tiles/shortcut_grid_view.h"

#include "keyboard/escape_route.h"
#include "screens/sales/tiles/cell_press_and_hold.h"
#include "screens/sales/tiles/common_article_card.h"
#include "screens/sales/tiles/common_category_card.h"
#include "screens/sales/tiles/common_group_card.h"
#include "screens/sales/tiles/shortcut_grid_model.h"
#include "screens/sales/tiles/shortcut_tile_delegate.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "services/translator.h"
#include "utils/scale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

ShortcutGridView::ShortcutGridView(QWidget* parent)
    : QListView(parent)
    , m_delegate(new ShortcutTileDelegate(this))
    , m_hold(new CellPressAndHold(this))
{
    // Escape puts a tile being moved back where it was.
    escape_route::onEscape(this, [this] {
        if (!m_drag)
            return false;
        endDrag(false);
        return true;
    });
    setObjectName(QStringLiteral("shortcutGrid"));
    setAccessibleName(translate(QStringLiteral("mostCommon")));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll values are pixels in this mode. The single step, the scrolling at the edges during a
    // drag and the comparison with 2 * cellStep() below all count on that.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setSpacing(0);
    setItemDelegate(m_delegate);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    connect(m_hold, &CellPressAndHold::held, this, [this](int row) {
        if (!m_drag)
            Q_EMIT cellMenuRequested(row);
    });
    verticalScrollBar()->setSingleStep(Scale::px(30));
    // The endless grid: near the end of the scroll range, more cells follow.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        auto* grid = qobject_cast<ShortcutGridModel*>(model());
        // With a step of 121 pixels, reaching the last 242 pixels of the range adds 60 cells.
        if (grid && value >= verticalScrollBar()->maximum() - 2 * cellStep())
            grid->ensureCells(grid->rowCount() + ShortcutGridModel::kBatch);
    });
    // No model is set yet, so this fixes the cell size without adding cells.
    updateGrid();
}

void ShortcutGridView::setColumns(int columns)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    updateGrid();
}

// Rounds down so that a full row fits: 365 pixels and three columns give 121, using 363, whereas
// 122 would need 366 and wrap the third cell. The result is at least 1 because fillViewport()
// divides by it, and setColumns() keeps the divisor here above zero.
int ShortcutGridView::cellStep() const
{
    return std::max(1, viewport()->width() / m_columns);
}

void ShortcutGridView::setEditMode(bool on)
{
    if (m_editMode == on)
        return;
    m_editMode = on;
    // Leaving edit mode cancels a drag in progress without dropping the tile.
    if (!on && m_drag)
        endDrag(false);
    viewport()->update();
}

std::optional<qint64> ShortcutGridView::draggedId() const
{
    return m_drag ? m_drag->shortcut.id : std::nullopt;
}

// The delegate may be null: an article's face is then painted without a picture.
void ShortcutGridView::paintFace(
    QPainter& painter, const QRectF& rect, const Shortcut& shortcut, const ShortcutTileDelegate* delegate)
{
    switch (shortcut_tiles::kindOf(shortcut)) {
    case shortcut_tiles::Kind::Article:
        CommonArticleCard::paint(painter, rect, shortcut,
            delegate && shortcut.article ? delegate->pictureOf(*shortcut.article) : std::nullopt);
        break;
    case shortcut_tiles::Kind::Group: {
        CommonGroupCard::Face face;
        face.name = shortcut.name.value_or(QString());
        face.color = shortcut.color;
        CommonGroupCard::paint(painter, rect, face);
        break;
    }
    case shortcut_tiles::Kind::Category:
        CommonCategoryCard::paint(painter, rect, shortcut);
        break;
    }
}

// The cell size comes first, then the cells needed to fill the view, and the layout last so that
// it covers rows just inserted.
void ShortcutGridView::updateGrid()
{
    const int step = cellStep();
    setGridSize(QSize(step, step));
    fillViewport();
    doItemsLayout();
}

void ShortcutGridView::fillViewport()
{
    // The endless grid: enough cells to fill the view and a few rows below it.
    if (auto* grid = qobject_cast<ShortcutGridModel*>(model())) {
        const int step = cellStep();
        // A height of 600 and a step of 121 give 4 + 4 rows, so 24 cells with three columns.
        const int rows = viewport()->height() / step + 4;
        grid->ensureCells(rows * m_columns);
    }
}

void ShortcutGridView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    updateGrid();
}

// Returns a copy, not a pointer into the model, so a drag keeps its tile even if the level is
// loaded again meanwhile. An empty cell and a row out of range both give nullopt.
std::optional<Shortcut> ShortcutGridView::tileAtRow(int row) const
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return std::nullopt;
    const QVariant value = model()->index(row, 0).data(ShortcutGridModel::ShortcutRole);
    if (!value.isValid())
        return std::nullopt;
    return value.value<Shortcut>();
}

// The base handler is not called, so the current cell is set here. tapDown goes out before any
// menu request, so a receiver already knows the point when it opens a menu.
void ShortcutGridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    m_pressRow = index.isValid() ? index.row() : -1;
    if (index.isValid()) {
        setCurrentIndex(index);
        Q_EMIT tapDown(event->globalPosition().toPoint());
    }
    if (event->button() == Qt::RightButton) {
        if (m_pressRow >= 0)
            Q_EMIT cellMenuRequested(m_pressRow);
        return;
    }
    if (event->button() != Qt::LeftButton || m_pressRow < 0)
        return;
    if (m_editMode) {
        if (const auto tile = tileAtRow(m_pressRow)) {
            const QRectF tileRect = ShortcutTileDelegate::tileRect(visualRect(index));
            if (ShortcutTileDelegate::handleRect(tileRect).contains(position)) {
                // A drag, not a hold.
                m_hold->cancel();
                // Keeps the grabbed spot under the pointer: a press at (25, 20) on a tile starting
                // at (10, 10) stores (15, 10), and with the pointer at (125, 120) paintEvent()
                // draws the copy at (110, 110).
                m_drag = Drag { *tile, QPointF(position) - tileRect.topLeft(), position };
                m_dropRow = m_pressRow;
                Q_EMIT dragStarted(*tile);
                viewport()->update();
                return;
            }
        }
    }
}

void ShortcutGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (m_drag) {
        m_drag->position = position;
        const QModelIndex index = indexAt(position);
        // Outside the cells the target is -1, and a release there drops nothing.
        m_dropRow = index.isValid() ? index.row() : -1;
        // Scroll while the tile is held near the top or bottom edge.
        const int edge = Scale::px(24);
        if (position.y() < edge)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - Scale::px(10));
        else if (position.y() > viewport()->height() - edge)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + Scale::px(10));
        viewport()->update();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void ShortcutGridView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of a hold never arrives here (CellPressAndHold keeps it): every left release
    // over the pressed cell is a tap.
    if (m_drag) {
        m_drag->position = event->position().toPoint();
        // Looked up again, as scrolling in the last move may have brought another cell under the
        // pointer.
        const QModelIndex index = indexAt(m_drag->position);
        m_dropRow = index.isValid() ? index.row() : -1;
        endDrag(true);
        return;
    }
    // Cleared before the signal, so one press gives at most one tap.
    const int pressed = m_pressRow;
    m_pressRow = -1;
    if (event->button() != Qt::LeftButton || pressed < 0)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() == pressed)
        Q_EMIT cellTapped(pressed);
}

// Qt delivers the second press of a quick pair as this event instead of a press. Without the
// forwarding, m_pressRow would still be -1 from the first release and the second tap would be
// lost.
void ShortcutGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second quick tap is another tap (two of an article), not an edit.
    mousePressEvent(event);
}

// Copies the tile and row, then clears the state before emitting, so receivers see isDragging()
// false and may start something new. dragEnded comes before tileDropped, and comes alone on a
// cancel or without a target. A drop on the tile's own cell is still reported.
void ShortcutGridView::endDrag(bool drop)
{
    if (!m_drag)
        return;
    const Shortcut shortcut = m_drag->shortcut;
    const int row = m_dropRow;
    m_drag.reset();
    m_dropRow = -1;
    m_pressRow = -1;
    viewport()->update();
    Q_EMIT dragEnded();
    if (drop && row >= 0)
        Q_EMIT tileDropped(shortcut, row);
}

void ShortcutGridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const int key = event->key();
    const bool menuKey
        = key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers().testFlag(Qt::ShiftModifier));
    const bool confirm = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (m_drag) {
        // Moving a tile from the keyboard: the arrows choose the cell, Enter or Space drops it there.
        if (confirm || key == Qt::Key_Space) {
            endDrag(true);
        } else {
            QListView::keyPressEvent(event);
            // Checked again because receivers run by the base handler, such as those of a current
            // cell change, could have ended the drag.
            if (m_drag && currentIndex().isValid()) {
                m_dropRow = currentIndex().row();
                m_drag->position = visualRect(currentIndex()).center();
                viewport()->update();
            }
        }
        return;
    }
    if (key == Qt::Key_Space && m_editMode && current.isValid()) {
        if (const auto tile = tileAtRow(current.row())) {
            const QRectF tileRect = ShortcutTileDelegate::tileRect(visualRect(current));
            // With no pointer, the grab point is the tile's middle, so the copy sits centred on
            // each cell the arrows reach. The target starts as the tile's own cell.
            m_drag = Drag { *tile, tileRect.center() - tileRect.topLeft(), tileRect.center().toPoint() };
            m_dropRow = current.row();
            Q_EMIT dragStarted(*tile);
            viewport()->update();
            return;
        }
    }
    if (confirm && current.isValid()) {
        Q_EMIT cellTapped(current.row());
        return;
    }
    if (menuKey && current.isValid()) {
        // The cell's centre stands in for the pointer, so a menu opened by key has a point as
        // well.
        Q_EMIT tapDown(viewport()->mapToGlobal(visualRect(current).center()));
        Q_EMIT cellMenuRequested(current.row());
        return;
    }
    QListView::keyPressEvent(event);
}

void ShortcutGridView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void ShortcutGridView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // The copy is painted after the base call, which puts it above the cells; the base painter has
    // also finished by then, as a widget takes only one active painter at a time.
    if (!m_drag)
        return;
    // The dragged copy follows the pointer, at 80 % opacity, anchored where it was grabbed.
    const double side = std::max(1.0, double(viewport()->width()) / m_columns - Scale::exact(10));
    const QRectF rect(QPointF(m_drag->position) - m_drag->grabOffset, QSizeF(side, side));
    QPainter painter(viewport());
    painter.setOpacity(0.8);
    paintFace(painter, rect, m_drag->shortcut, m_delegate);
}
