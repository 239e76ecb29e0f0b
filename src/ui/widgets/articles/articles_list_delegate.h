#pragma once

#include "services/article_image_provider.h"

#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Paints a row of the article list: the article's picture, or a tile in its colour with its
// initials, then its name and description lines, and an arrow. Pictures come from the shared
// ArticleImageCache; a row whose picture is not there yet asks for it once and is painted again
// when it arrives.
class ArticlesListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ArticlesListDelegate(QAbstractItemView* view);

    static constexpr double kRowHeight = 71;
    // Where a row of `row`'s rectangle draws its arrow (when the rows wear arrows).
    static QRectF arrowRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void requestImage(const ArticleImageProvider& key) const;

    QPointer<QAbstractItemView> m_view;
    mutable QSet<ArticleImageProvider> m_requested;
};
