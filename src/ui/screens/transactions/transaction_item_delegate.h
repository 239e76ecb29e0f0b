#pragma once

#include <QStyledItemDelegate>

// One receipt row: the number and the amount on the first line, the types and the time on the
// second, a divider below.
class TransactionItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
