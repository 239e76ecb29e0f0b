/*
 * Draws the cells of the tile grid from the model's ShortcutRole and from the view's state: edit
 * mode, dragged tile, drop target and focus. paint leaves the tile face to
 * ShortcutGridView::paintFace and passes itself along, which gives the face access to pictureOf.
 * That method answers at once from the shared cache or starts a detached fetch, whose end repaints
 * the viewport so that the next paint finds the picture.
 */
#include "screens/sales/tiles/shortcut_tile_delegate.h"

#include "screens/sales/tiles/common_article_card.h"
#include "screens/sales/tiles/common_category_card.h"
#include "screens/sales/tiles/common_group_card.h"
#include "screens/sales/tiles/shortcut_grid_model.h"
#include "screens/sales/tiles/shortcut_grid_view.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "screens/sales/tiles/tile_painting.h"
#include "services/article_image_cache.h"
#include "services/article_image_provider.h"
#include "utils/detached_task.h"
#include "utils/scale.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// The unscaled space between two neighbouring tiles; tileRect takes half of it from each side of a
// cell.
constexpr double kGap = 5;

// Both parameters are held by value, as the coroutine outlives the paint call that started it. The
// viewport may be gone when the picture arrives, hence the QPointer.
QCoro::Task<void> fetchPicture(ArticleImageProvider key, QPointer<QWidget> viewport)
{
    try {
        co_await ArticleImageCache::instance().load(key);
    } catch (const std::exception&) {
        // No picture: the name face stays.
        co_return;
    }
    if (viewport)
        viewport->update();
}

} // namespace

ShortcutTileDelegate::ShortcutTileDelegate(ShortcutGridView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

// At scale 1 a cell 100 wide gives a tile 95 wide, inset by 2.5 on each side.
QRectF ShortcutTileDelegate::tileRect(const QRect& cellRect)
{
    const double half = Scale::exact(kGap) / 2;
    return QRectF(cellRect).adjusted(half, half, -half, -half);
}

QRectF ShortcutTileDelegate::handleRect(const QRectF& tileRect)
{
    const double side = Scale::exact(30);
    return QRectF(tileRect.right() - side, tileRect.top(), side, side);
}

QSize ShortcutTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_view->gridSize();
}

std::optional<QImage> ShortcutTileDelegate::pictureOf(const Article& article) const
{
    if (!article.imageLastModified)
        return std::nullopt;
    const ArticleImageProvider key { article.uuid, *article.imageLastModified };
    if (auto picture = ArticleImageCache::instance().cached(key))
        return picture;
    // The modification stamp is part of the key, so a changed picture is asked for anew. The key
    // is stored before the fetch starts, which keeps repaints during loading from starting
    // another; it also stays after a failure, so this delegate does not retry.
    const QString asked = article.uuid + QLatin1Char('|') + *article.imageLastModified;
    if (!m_asked.contains(asked)) {
        m_asked.insert(asked);
        startDetached(fetchPicture(key, m_view->viewport()), QStringLiteral("a tile picture"));
    }
    return std::nullopt;
}

void ShortcutTileDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRectF tile = tileRect(option.rect);
    const double r = tile_painting::radius();
    const QVariant value = index.data(ShortcutGridModel::ShortcutRole);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!value.isValid()) {
        QPainterPath path;
        path.addRoundedRect(tile, r, r);
        QColor ground = option.palette.color(QPalette::Mid);
        ground.setAlphaF(0.12);
        painter->fillPath(path, ground);
    } else {
        const Shortcut shortcut = value.value<Shortcut>();
        // The first test keeps a tile without an id from matching when nothing is being dragged.
        const bool dragged = m_view->draggedId() && shortcut.id == m_view->draggedId();
        painter->setOpacity(dragged ? 0.3 : 1.0);
        ShortcutGridView::paintFace(*painter, tile, shortcut, this);
        // Back to full opacity, so that the handle is not faded along with the dragged tile.
        painter->setOpacity(1.0);
        if (m_view->editMode()) {
            const QRectF handle = handleRect(tile);
            QPainterPath patch;
            patch.addRoundedRect(handle, r, r);
            painter->fillPath(patch, QColor(0, 0, 0, 110));
            tile_painting::drawIcon(*painter, handle.center() - QPointF(Scale::exact(13), Scale::exact(13)),
                QStringLiteral("open_with"), Qt::white, 26);
        }
    }
    const bool hovered = m_view->dropTargetRow() == index.row();
    const bool focused = (option.state & QStyle::State_HasFocus) && m_view->hasFocus();
    if (hovered || focused) {
        // The drop target gets a solid outline and the focused cell a dashed one; a cell that is
        // both gets the solid one.
        QPen pen(shortcut_tiles::primaryColor(), Scale::exact(2));
        if (focused && !hovered)
            pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Pulled in by a pixel because half of the pen's width falls outside the path it follows.
        painter->drawRoundedRect(tile.adjusted(1, 1, -1, -1), r, r);
    }
    painter->restore();
}
