#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Paints a hit of the company-register search: the initials tile of the name, the hit's lines
// and, when the model shows them, the add button.
class CompaniesListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CompaniesListDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<QAbstractItemView> m_view;
};
