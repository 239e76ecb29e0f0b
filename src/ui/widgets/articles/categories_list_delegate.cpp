/*
 * Draws one category row by hand and turns mouse releases on it into signals. paint() and
 * buttonAt() both take their geometry from buttonRect() and apply the same depth limit, so a drawn
 * button and the area that reacts stay together. editorEvent() asks buttonAt() what lies under the
 * cursor and emits the matching signal. Path, colour, count and depth are read from the index
 * through the roles of CategoriesListModel. In select mode there are no buttons and the text takes
 * their room.
 */
#include "widgets/articles/categories_list_delegate.h"

#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/articles/categories_list_model.h"
#include "widgets/primitives/row_painting.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Inset of the text before scaling. On the right it counts only in select mode; otherwise the
// leftmost button sets the limit.
constexpr double kCategoryPadding = 12;
}

CategoriesListDelegate::CategoriesListDelegate(bool selectMode, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_selectMode(selectMode)
{
}

QSize CategoriesListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return { option.rect.width(), Scale::px(kRowHeight) };
}

QRect CategoriesListDelegate::buttonRect(const QRect& rect, Button button) const
{
    // Buttons are placed leftwards from the right edge. At a scale of 1, in a row from x 0 to 399,
    // `right` is 395: edit covers 356 to 395 and addChild 316 to 355, without overlap. The + 1 is
    // needed because QRect::right() is the last column inside the rectangle.
    const int side = Scale::px(kButton);
    const int right = rect.right() - Scale::px(4);
    const int top = rect.center().y() - side / 2;
    if (button == Button::edit)
        return { right - side + 1, top, side, side };
    if (button == Button::addChild)
        return { right - 2 * side + 1, top, side, side };
    // Button::none gets a null rectangle, which contains no point.
    return {};
}

CategoriesListDelegate::Button CategoriesListDelegate::buttonAt(
    const QRect& rect, const QPoint& pos, int depth) const
{
    if (m_selectMode)
        return Button::none;
    if (buttonRect(rect, Button::edit).contains(pos))
        return Button::edit;
    // Depth 1 and 2 have the add button; at depth 3 a click on the same spot falls through to none
    // and counts as a row tap. A row without a known path has depth 0 and keeps the button.
    if (depth < kMaxDepth && buttonRect(rect, Button::addChild).contains(pos))
        return Button::addChild;
    return Button::none;
}

bool CategoriesListDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only the release is decided here, and each case returns true, so the base class sees the
    // other events but no release.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int depth = index.data(CategoriesListModel::DepthRole).toInt();
        switch (buttonAt(option.rect, mouse->position().toPoint(), depth)) {
        case Button::edit:
            Q_EMIT editClicked(index);
            return true;
        case Button::addChild:
            Q_EMIT addChildClicked(index);
            return true;
        case Button::none:
            if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint()))
                Q_EMIT rowClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void CategoriesListDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppTheme& theme = theme_applier::activeTheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    paintRowBackground(painter, option);

    const int depth = index.data(CategoriesListModel::DepthRole).toInt();
    // The right limit of the text, moved left by each button drawn below.
    int textRight = row.right() - Scale::px(kCategoryPadding);
    if (!m_selectMode) {
        const QRect edit = buttonRect(row, Button::edit);
        const QPixmap arrow = Icons::pixmap(QStringLiteral("arrow_forward_ios"), theme.iconColor, 20);
        painter->drawPixmap(QRectF(edit.center().x() - Scale::exact(10), edit.center().y() - Scale::exact(10),
                                Scale::exact(20), Scale::exact(20)),
            arrow, QRectF(arrow.rect()));
        textRight = edit.left();
        if (depth < kMaxDepth) {
            const QRect add = buttonRect(row, Button::addChild);
            const QPixmap plus = Icons::pixmap(QStringLiteral("add"), theme.colorScheme.primary, 26);
            painter->drawPixmap(QRectF(add.center().x() - Scale::exact(13),
                                    add.center().y() - Scale::exact(13), Scale::exact(26), Scale::exact(26)),
                plus, QRectF(plus.rect()));
            textRight = add.left();
        }
    }

    const double pad = Scale::exact(kCategoryPadding);
    // At a scale of 1, a row from x 0 to 399 with both buttons has textRight 316, which leaves 316
    // - 12 - 4 = 300 for the text; in select mode it is 387 - 16 = 371.
    const QRectF text(row.left() + pad, row.top() + Scale::exact(6),
        textRight - row.left() - pad - Scale::exact(4), row.height() - Scale::exact(12));
    QFont title = option.font;
    title.setPixelSize(Scale::fontPx(17));
    QFont subtitle = option.font;
    subtitle.setPixelSize(Scale::fontPx(12));
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF subtitleMetrics(subtitle);
    // Centres the two lines as one block, whatever heights the fonts give.
    const double top = text.center().y() - (titleMetrics.height() + subtitleMetrics.height()) / 2;
    painter->setFont(title);
    painter->setPen(index.data(CategoriesListModel::ColorRole).value<QColor>());
    // A long path keeps its end, where the category's own name is.
    painter->drawText(QRectF(text.left(), top, text.width(), titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(
            index.data(CategoriesListModel::PathRole).toString(), Qt::ElideLeft, text.width()));
    painter->setFont(subtitle);
    painter->setPen(theme.secondaryTextColor);
    const QString count = translate(QStringLiteral("articleCount"),
        { { QStringLiteral("count"),
            QString::number(index.data(CategoriesListModel::ArticlesCountRole).toLongLong()) } });
    painter->drawText(
        QRectF(text.left(), top + titleMetrics.height(), text.width(), subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(count, Qt::ElideRight, text.width()));
    painter->setPen(theme.dividerColor);
    painter->drawLine(QPointF(row.left(), row.bottom()), QPointF(row.right(), row.bottom()));
    painter->restore();
}
