#pragma once

#include "models/catalogue/article.h"

#include <QImage>
#include <QSet>
#include <QStyledItemDelegate>

#include <optional>

class ShortcutGridView;

// Paints one cell of a tile grid: the face of its tile on a card, or an empty cell; in edit mode
// the drag handle, the faded tile being dragged and the outline of the cell under a dragged tile.
// Pictures of articles are taken from the shared picture cache, fetched once each.
class ShortcutTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ShortcutTileDelegate(ShortcutGridView* view);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The tile's square inside a cell's rectangle.
    static QRectF tileRect(const QRect& cellRect);
    // The drag handle's square inside a tile (top-right corner).
    static QRectF handleRect(const QRectF& tileRect);

    // The decoded picture of `article` when it is kept; otherwise it is fetched (once) and the
    // view is repainted when it arrives.
    std::optional<QImage> pictureOf(const Article& article) const;

private:
    ShortcutGridView* m_view;
    mutable QSet<QString> m_asked;
};
