/*
 * Holds the cashiers as a flat list and answers the view's and the delegate's questions about each
 * row. A new read swaps the whole list in a model reset, while an edited record replaces its own
 * row and reports only that row as changed.
 */
#include "screens/settings/cashiers_model.h"

#include "services/translator.h"

int CashiersModel::rowCount(const QModelIndex& parent) const
{
    // A list has rows only under the invalid root index; its items have no children.
    return parent.isValid() ? 0 : int(m_cashiers.size());
}

QVariant CashiersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cashiers.size())
        return {};
    const Cashier& cashier = m_cashiers.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cashier.name.value_or(QString());
    case AdminRole:
        return cashier.isAdmin.value_or(false);
    case Qt::AccessibleDescriptionRole: {
        // The row's painted icons, named for those who cannot see them.
        QStringList actions { translate(QStringLiteral("edit")) };
        if (!cashier.isAdmin.value_or(false))
            actions << translate(QStringLiteral("accessRights"));
        return actions.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

void CashiersModel::setCashiers(QList<Cashier> cashiers)
{
    beginResetModel();
    m_cashiers = std::move(cashiers);
    endResetModel();
}

void CashiersModel::replace(const Cashier& cashier)
{
    for (int row = 0; row < m_cashiers.size(); ++row) {
        // Two absent ids compare equal, so without the first test a cashier without an id would
        // overwrite the first row that also lacks one.
        if (cashier.id && m_cashiers.at(row).id == cashier.id) {
            m_cashiers[row] = cashier;
            const QModelIndex changed = index(row);
            Q_EMIT dataChanged(changed, changed);
            return;
        }
    }
}
