#pragma once

#include <QRect>
#include <QStyledItemDelegate>

// One e-invoice row: the title (bold while unread), below it a block with a bar in the status
// colour holding the other party and the amount with the status, the refresh button and, for a
// status with a comment, the comment button; a divider below. The buttons are painted; a click on
// one is reported instead of the row's click.
class ETransactionItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    struct Geometry {
        QRect title;
        QRect bar;
        QRect party;
        QRect amount;
        QRect refresh;
        QRect comment;
    };
    // The parts of a row; without a comment button the refresh button takes its place at the end.
    static Geometry geometry(const QRect& rect, const QFont& font, bool withComment);

    // Whether the last click was taken by a button (the view reports it as a row click as well);
    // reading it clears it.
    bool takeButtonClick();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void refreshClicked(const QModelIndex& index);
    void commentClicked(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool m_buttonClick = false;
};
