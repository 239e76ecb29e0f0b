#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Paints a row of the client list: the initials tile of the name, the client's description
// lines and, outside select mode, an arrow.
class ClientsListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ClientsListDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<QAbstractItemView> m_view;
};
