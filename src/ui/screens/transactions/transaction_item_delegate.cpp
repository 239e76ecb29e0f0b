/*
 * Paints a receipt row in two lines and tells the view how high such a row is. `sizeHint` and
 * `paint` work out the fonts, padding and gap separately, so a change to the spacing in one has to
 * be made in the other too. The texts come ready-made from the model's roles; painting measures
 * them, shortens the left one of each line and draws.
 */
#include "screens/transactions/transaction_item_delegate.h"

#include "screens/transactions/transactions_list_model.h"
#include "utils/scale.h"
#include "widgets/primitives/row_painting.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr double kPadding = 8;

} // namespace

QSize TransactionItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics metrics(option.font);
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.9);
    // The scaled part is 8 above, 8 below and 4 between the lines, 20 in all; one unscaled pixel
    // comes on top.
    const int height = metrics.height() + QFontMetrics(small).height() + Scale::px(kPadding * 2 + 4) + 1;
    return { Scale::px(300), height };
}

void TransactionItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    paintRowBackground(painter, option);

    const int pad = Scale::px(kPadding);
    const QRect inner = rect.adjusted(pad, pad, -pad, -pad);
    QFont bold = option.font;
    bold.setBold(true);
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.9);
    const int firstHeight = QFontMetrics(bold).height();

    const QString amount = index.data(TransactionsListModel::AmountTextRole).toString();
    const QString time = index.data(TransactionsListModel::TimeTextRole).toString();
    const QRect first(inner.left(), inner.top(), inner.width(), firstHeight);
    const QRect second(inner.left(), first.bottom() + Scale::px(4), inner.width(), inner.bottom() - first.bottom());

    painter->setPen(palette.color(QPalette::Text));
    painter->setFont(bold);
    // The amount is drawn in full, so it is measured first. The number gets the rest of the line
    // less one padding, and is shortened in the middle so that its start and end stay readable.
    const int amountWidth = QFontMetrics(bold).horizontalAdvance(amount);
    painter->drawText(first.adjusted(0, 0, -amountWidth - pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(bold).elidedText(index.data(TransactionsListModel::NumberRole).toString(),
                                                    Qt::ElideMiddle, first.width() - amountWidth - pad));
    painter->drawText(first, Qt::AlignRight | Qt::AlignVCenter, amount);

    painter->setFont(small);
    painter->setPen(palette.color(QPalette::PlaceholderText));
    const QFontMetrics smallMetrics(small);
    // The time has the same precedence over the types, which lose their end when space is short.
    const int timeWidth = smallMetrics.horizontalAdvance(time);
    painter->drawText(second.adjusted(0, 0, -timeWidth - pad, 0), Qt::AlignLeft | Qt::AlignTop,
                      smallMetrics.elidedText(index.data(TransactionsListModel::TypesTextRole).toString(),
                                              Qt::ElideRight, second.width() - timeWidth - pad));
    painter->drawText(second, Qt::AlignRight | Qt::AlignTop, time);

    paintRowEdge(painter, option);
    painter->restore();
}
