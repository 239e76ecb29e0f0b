/*
 * Draws an e-invoice row and handles clicks on the two buttons painted in it, which are not
 * widgets. geometry() computes every rectangle from the row's rect, the font and whether there is
 * a comment; sizeHint(), paint() and editorEvent() all use it, so a button is hit exactly where it
 * is drawn. Texts, colour and flags are read from the model's roles at each call. The only state
 * kept between events is m_buttonClick, which takeButtonClick() reads and clears.
 */
#include "screens/transactions/e_invoices/e_transaction_item_delegate.h"

#include "screens/transactions/e_invoices/e_invoices_model.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/primitives/row_painting.h"

#include <QMouseEvent>

#include <utility>
#include <QPainter>

namespace {

constexpr double kERowPadding = 8;
constexpr double kRowButtonSize = 36;
constexpr double kEStatusBarWidth = 4;

QFont smallerFont(const QFont& font)
{
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() * 0.92);
    return small;
}

} // namespace

// The worked numbers below assume scale 1, a row 300 wide at 0,0, a title height of 20 and a line
// height of 15. The title is measured in bold even for read rows, so the layout does not move when
// a row is marked as read.
ETransactionItemDelegate::Geometry ETransactionItemDelegate::geometry(const QRect& rect, const QFont& font, bool withComment)
{
    QFont bold = font;
    bold.setBold(true);
    const int pad = Scale::px(kERowPadding);
    const int titleHeight = QFontMetrics(bold).height();
    const int lineHeight = QFontMetrics(smallerFont(font)).height();
    const int button = Scale::px(kRowButtonSize);
    const QRect inner = rect.adjusted(pad, pad, -pad, -pad);
    Geometry g;
    g.title = QRect(inner.left(), inner.top(), inner.width(), titleHeight);
    // QRect::bottom() is the last row inside the rect: the title covers 8 to 27, so the block
    // starts at 27 + 6 = 33.
    const int blockTop = g.title.bottom() + Scale::px(6);
    // The block must hold two lines of text and the button, whichever is taller: 2 * 15 + 4 = 34
    // is less than 36, so it is 36 high.
    const int blockHeight = qMax(lineHeight * 2 + Scale::px(4), button);
    g.bar = QRect(inner.left(), blockTop, Scale::px(kEStatusBarWidth), blockHeight);
    const int buttonsTop = blockTop + (blockHeight - button) / 2;
    // right() is inclusive too, hence the + 1: with inner ending at 291 the button starts at 256
    // and covers 256 to 291.
    const QRect last(inner.right() - button + 1, buttonsTop, button, button);
    // Without a comment this is a null rect, which contains no point, so editorEvent() cannot hit
    // it.
    g.comment = withComment ? last : QRect();
    // Refresh takes the last place, or moves left by 36 + 4, from 256 to 216, to make room for the
    // comment button.
    g.refresh = withComment ? last.translated(-button - Scale::px(4), 0) : last;
    const int textLeft = g.bar.right() + Scale::px(10);
    const int textRight = g.refresh.left() - Scale::px(6);
    // Centres the two lines in the block: (36 - 30 - 4) / 2 = 1 below its top.
    const int textTop = blockTop + (blockHeight - lineHeight * 2 - Scale::px(4)) / 2;
    g.party = QRect(textLeft, textTop, textRight - textLeft, lineHeight);
    g.amount = QRect(textLeft, g.party.bottom() + Scale::px(4), textRight - textLeft, lineHeight);
    return g;
}

QSize ETransactionItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Only the height matters to the result. It grows from the top down, so the 1000 is just ample
    // room, and the comment flag changes no height. With the numbers above the row is 68 + 8 + 2 =
    // 78 high.
    const Geometry g = geometry(QRect(0, 0, Scale::px(300), 1000), option.font, true);
    return { Scale::px(300), g.bar.bottom() + Scale::px(kERowPadding) + 2 };
}

void ETransactionItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    paintRowBackground(painter, option);
    const bool withComment = index.data(EInvoicesModel::HasCommentRole).toBool();
    // The comment flag must come from the same role as in editorEvent(), or the refresh icon and
    // its click area would drift apart.
    const Geometry g = geometry(rect, option.font, withComment);

    // Every text is drawn as plain text: titles, names and statuses come from the e-invoice system.
    QFont titleFont = option.font;
    titleFont.setBold(index.data(EInvoicesModel::UnreadRole).toBool());
    painter->setFont(titleFont);
    painter->setPen(palette.color(QPalette::Text));
    const QFontMetrics titleMetrics(titleFont);
    painter->drawText(g.title, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(EInvoicesModel::TitleRole).toString(), Qt::ElideRight, g.title.width()));

    painter->fillRect(g.bar, index.data(EInvoicesModel::StatusColorRole).value<QColor>());
    const QFont small = smallerFont(option.font);
    const QFontMetrics smallMetrics(small);
    painter->setFont(small);
    painter->drawText(g.party, Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(index.data(EInvoicesModel::PartyRole).toString(), Qt::ElideRight, g.party.width()));
    painter->drawText(g.amount, Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(index.data(EInvoicesModel::AmountStatusRole).toString(), Qt::ElideRight,
                                              g.amount.width()));

    const QColor iconColor = palette.color(QPalette::ButtonText);
    const int iconSize = Scale::px(24);
    auto drawIcon = [&](const QRect& where, const QString& name) {
        // center() rounds down for even sizes, and the + 1 evens it out: for 256 to 291 it gives
        // 273, so the 24 wide icon covers 262 to 285 with 6 free on each side.
        const QRect target(where.center().x() - iconSize / 2 + 1, where.center().y() - iconSize / 2 + 1, iconSize, iconSize);
        Icons::icon(name, iconColor).paint(painter, target);
    };
    drawIcon(g.refresh, QStringLiteral("refresh"));
    if (withComment)
        drawIcon(g.comment, QStringLiteral("comment"));

    paintRowEdge(painter, option);
    painter->restore();
}

bool ETransactionItemDelegate::takeButtonClick()
{
    // Reading clears the flag, so one button click is reported once; a second call returns false
    // until the next click.
    return std::exchange(m_buttonClick, false);
}

bool ETransactionItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                           const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress
        && event->type() != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const Geometry g = geometry(option.rect, option.font, index.data(EInvoicesModel::HasCommentRole).toBool());
    const QPoint at = mouse->position().toPoint();
    const bool onRefresh = g.refresh.contains(at);
    const bool onComment = g.comment.contains(at);
    // Anything outside the two buttons goes to the base class as usual.
    if (!onRefresh && !onComment)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        // The view still emits its own clicked signal after the delegate has taken the release.
        // The flag lets a handler of that signal tell a button click from a tap on the row.
        m_buttonClick = true;
        if (onRefresh)
            Q_EMIT refreshClicked(index);
        else
            Q_EMIT commentClicked(index);
    }
    // Presses, double clicks and other mouse buttons on an icon are consumed as well, but only a
    // left release sends a signal.
    return true;
}
