/*
 * Paints article rows straight from the list model and starts loading pictures that the shared
 * cache lacks. Painting does not wait: a missing picture is requested in the background, the row
 * shows initials meanwhile, and the finished load repaints the viewport, which leads back into
 * painting with the picture cached. Geometry is derived from the row's rectangle and the scale.
 */
#include "widgets/articles/articles_list_delegate.h"

#include "localization/theme_applier.h"
#include "services/article_image_cache.h"
#include "services/data_service.h"
#include "utils/formats.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/article_row/avatar_initials.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/primitives/row_painting.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kPadding = 8;
constexpr double kArticleRadius = 8;
constexpr double kArrow = 24;

// Used both to measure the stock strip and to draw its text, so the band fits the font.
QFont stripFont(QFont font)
{
    font.setPixelSize(Scale::fontPx(11));
    font.setBold(true);
    return font;
}
} // namespace

ArticlesListDelegate::ArticlesListDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

// At scale 1, a row 600 wide and 71 high at the origin has its right edge at 599 and its middle at
// 35, which gives a 24 by 24 square at 567, 23.
QRectF ArticlesListDelegate::arrowRect(const QRect& row)
{
    const double arrow = Scale::exact(kArrow);
    const double pad = Scale::exact(kPadding);
    return { row.right() - arrow - pad, row.center().y() - arrow / 2, arrow, arrow };
}

// Takes the viewport's width, which leaves out a scroll bar beside it; the option's width serves
// only once the view is gone.
QSize ArticlesListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // A row spans the view.
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return { width, Scale::px(kRowHeight) };
}

void ArticlesListDelegate::requestImage(const ArticleImageProvider& key) const
{
    if (m_requested.contains(key))
        return;
    // Noted before the load starts, so repaints during loading do not start it again. Failed keys
    // stay noted too, which prevents a retry at each repaint.
    m_requested.insert(key);
    QPointer<QAbstractItemView> view = m_view;
    // The lambda captures nothing and takes its values as parameters: those are kept in the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    startDetached(
        [](ArticleImageProvider key, QPointer<QAbstractItemView> view) -> QCoro::Task<void> {
            try {
                co_await ArticleImageCache::instance().load(key);
            } catch (const std::exception&) {
                // No picture: the row keeps its initials tile.
                co_return;
            }
            if (view)
                view->viewport()->update();
        }(key, view),
        QStringLiteral("loading an article picture"));
}

void ArticlesListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The index must come directly from an ArticlesListModel; through a proxy model the cast fails
    // and nothing is painted.
    const auto* model = qobject_cast<const ArticlesListModel*>(index.model());
    if (!model)
        return;
    const Article& article = model->article(index.row());
    const AppTheme& theme = theme_applier::activeTheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect row = option.rect;
    paintRowBackground(painter, option);

    const double pad = Scale::exact(kPadding);
    // At scale 1, a row of 71 leaves a tile of 55 by 55.
    const double side = row.height() - 2 * pad;
    const QRectF avatar(row.left() + pad, row.top() + pad, side, side);
    QPainterPath clip;
    clip.addRoundedRect(avatar, Scale::exact(kArticleRadius), Scale::exact(kArticleRadius));
    std::optional<QImage> picture;
    if (article.imageLastModified) {
        // The change time is part of the key, so a newly changed picture counts as a different one
        // and is requested afresh.
        const ArticleImageProvider key { article.uuid, *article.imageLastModified };
        picture = ArticleImageCache::instance().cached(key);
        if (!picture)
            requestImage(key);
    }
    if (picture && !picture->isNull()) {
        painter->save();
        painter->setClipPath(clip);
        // White shows through the transparent parts of a picture.
        painter->fillRect(avatar, Qt::white);
        // Covers the tile without distortion: a 200 by 100 picture on a 55 by 55 tile is drawn 110
        // by 55 and centred, and the clip cuts 27.5 from each side.
        const QSizeF cover = QSizeF(picture->size()).scaled(avatar.size(), Qt::KeepAspectRatioByExpanding);
        painter->drawImage(QRectF(avatar.center().x() - cover.width() / 2, avatar.center().y() - cover.height() / 2,
                               cover.width(), cover.height()),
            *picture);
        painter->restore();
    } else {
        painter->fillPath(clip, article.colorValue());
        QFont initials = option.font;
        initials.setPixelSize(Scale::fontPx(side * 0.38));
        initials.setBold(true);
        painter->setFont(initials);
        QColor text(Qt::white);
        text.setAlphaF(0.7);
        painter->setPen(text);
        painter->drawText(avatar, Qt::AlignCenter, avatarInitials(article.name));
    }
    if (DataService::instance().showQuantityOnArticleCard()) {
        // The stock along the tile's bottom, in the article's colour (see-through over a picture).
        const QFontMetricsF strip(stripFont(option.font));
        const QRectF band(avatar.left(), avatar.bottom() - strip.height() - 2, avatar.width(), strip.height() + 2);
        QColor fill = article.colorValue();
        // Goes by the article having a picture time, not by the picture being loaded, so the strip
        // looks the same before and after it arrives.
        if (article.imageLastModified)
            fill.setAlphaF(0.5);
        painter->save();
        // The same clip as the tile's keeps the strip inside the rounded lower corners.
        painter->setClipPath(clip);
        painter->fillRect(band, fill);
        painter->setFont(stripFont(option.font));
        painter->setPen(Qt::white);
        painter->drawText(band, Qt::AlignCenter,
            strip.elidedText(getDoubleInQuantityFormat(article.qty.value_or(0.0)), Qt::ElideRight, band.width()));
        painter->restore();
    }

    // Rows without an arrow give its width to the text.
    const double arrow = model->showArrows() ? Scale::exact(kArrow) : 0.0;
    const QRectF textBox(avatar.right() + Scale::exact(20), row.top() + pad / 2,
        row.right() - avatar.right() - Scale::exact(20) - arrow - pad, row.height() - pad);
    const QStringList lines = index.data(ArticlesListModel::LinesRole).toStringList();
    QFont first = option.font;
    first.setPixelSize(Scale::fontPx(13));
    first.setBold(true);
    QFont rest = option.font;
    rest.setPixelSize(Scale::fontPx(10));
    double y = textBox.top();
    for (int i = 0; i < lines.size(); ++i) {
        const QFont& font = i == 0 ? first : rest;
        const QFontMetricsF metrics(font);
        // Stops before a line that would not fit whole, with one pixel of slack for rounding; the
        // lines after it are dropped as well.
        if (y + metrics.height() > textBox.bottom() + 1)
            break;
        painter->setFont(font);
        painter->setPen(i == 0 ? theme.textColor : theme.secondaryTextColor);
        painter->drawText(QRectF(textBox.left(), y, textBox.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(lines.at(i), Qt::ElideRight, textBox.width()));
        y += metrics.height();
    }
    if (model->showArrows()) {
        const QPixmap chevron = Icons::pixmap(QStringLiteral("chevron_right"), theme.iconColor, kArrow);
        painter->drawPixmap(arrowRect(row), chevron, QRectF(chevron.rect()));
    }
    painter->setPen(theme.dividerColor);
    painter->drawLine(QPointF(row.left(), row.bottom()), QPointF(row.right(), row.bottom()));
    // Drawn last, so the focus mark lies over the row's content and divider.
    paintRowFocus(painter, option);
    painter->restore();
}
