#pragma once

#include "models/auth/cashier.h"

#include <QAbstractListModel>
#include <QList>

// The cashiers of the last read, in the order the middleware sent them. Display: the name (empty
// when absent); AdminRole: whether the row is an administrator's (no rights icon); accessible
// description: the row's actions ("edit", and "accessRights" but for administrators).
class CashiersModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { AdminRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setCashiers(QList<Cashier> cashiers);
    const QList<Cashier>& cashiers() const { return m_cashiers; }
    // Replaces the row holding `cashier`'s id, if any.
    void replace(const Cashier& cashier);

private:
    QList<Cashier> m_cashiers;
};
