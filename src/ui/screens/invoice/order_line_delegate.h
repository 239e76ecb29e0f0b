#pragma once

#include <QRect>
#include <QStyledItemDelegate>

// Paints a row of the order dialog: a check box, the title (wrapped, never cut) and, below it at
// the end, the two options "kitchen" and "bar", each a round mark with its label. An option shows
// as chosen only while the row is marked. A click on an option's mark or label chooses it; a click
// anywhere else on the row toggles the check mark.
class OrderLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    struct Geometry {
        QRect check;
        QRect title;
        QRect kitchen; // mark and label
        QRect bar;
        int height = 0;
    };
    static Geometry geometry(const QStyleOptionViewItem& option, const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};
