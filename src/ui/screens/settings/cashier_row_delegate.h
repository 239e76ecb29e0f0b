#pragma once

#include <QStyledItemDelegate>

// A card of the cashier list: the name, and at the right an edit icon and, for a cashier who is
// not an administrator, a rights icon. A click on an icon asks for its action (the list's actions
// serve the keyboard).
class CashierRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the icons of a row lying in `rect` are drawn.
    static QRect editArea(const QRect& rect);
    static QRect rightsArea(const QRect& rect);

Q_SIGNALS:
    void editRequested(int row);
    void rightsRequested(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};
