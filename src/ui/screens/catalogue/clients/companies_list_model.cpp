/*
 * Holds the hits of the last register search and builds the text lines that the delegate, the
 * tooltip and the lines role share. Unlike the client list's model it does not compare answers: a
 * new one removes the old rows and inserts its own.
 */
#include "screens/catalogue/clients/companies_list_model.h"

#include "services/translator.h"

CompaniesListModel::CompaniesListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int CompaniesListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_companies.size());
}

QStringList CompaniesListModel::lines(const CompanySearch& c)
{
    // A missing name still takes up a line, as an empty string, because the delegate treats the
    // first entry as the name.
    QStringList out { c.name.value_or(QString()) };
    // One of the two is enough for this line; the other then counts as empty and the joining blank
    // stays.
    if (c.address || c.city)
        out << c.address.value_or(QString()) + QLatin1Char(' ') + c.city.value_or(QString());
    // Added for each hit: a missing number leaves its label with nothing after it.
    out << translate(QStringLiteral("clientPib")) + QStringLiteral(": ") + c.taxId.value_or(QString()) + QLatin1Char(' ')
            + translate(QStringLiteral("clientRegistrationId")) + QStringLiteral(": ") + c.registrationId.value_or(QString());
    if (c.budgetId)
        out << translate(QStringLiteral("clientBudgetId")) + QStringLiteral(": ") + *c.budgetId;
    if (c.bankAccount)
        out << translate(QStringLiteral("invoice")) + QStringLiteral(": ") + *c.bankAccount;
    return out;
}

QVariant CompaniesListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CompanySearch& c = m_companies.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return c.name.value_or(QString());
    case Qt::ToolTipRole:
        return lines(c).join(QLatin1Char('\n'));
    case LinesRole:
        return lines(c);
    default:
        return {};
    }
}

QHash<int, QByteArray> CompaniesListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(LinesRole, "lines");
    return names;
}

void CompaniesListModel::setCompanies(QList<CompanySearch> companies)
{
    // Removal and insertion are announced as two separate changes, each left out when its range
    // would be empty. A view's selection therefore does not carry over to the new hits.
    if (!m_companies.isEmpty()) {
        beginRemoveRows({}, 0, int(m_companies.size()) - 1);
        m_companies.clear();
        endRemoveRows();
    }
    if (!companies.isEmpty()) {
        beginInsertRows({}, 0, int(companies.size()) - 1);
        m_companies = std::move(companies);
        endInsertRows();
    }
}

void CompaniesListModel::setShowAdd(bool show)
{
    if (m_showAdd == show)
        return;
    m_showAdd = show;
    // The flag affects only how rows are painted, so a data change over the whole range is enough
    // and no rows are removed.
    if (!m_companies.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_companies.size()) - 1));
}
