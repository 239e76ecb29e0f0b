/*
 * Keeps the clients of the last answer and tells the views about a replacement with as little
 * disturbance as it can. The same uuids in the same order become data changes on single rows, so a
 * selection can survive; a different answer empties the model and fills it anew.
 */
#include "screens/catalogue/clients/clients_list_model.h"

#include "screens/catalogue/clients/client_description.h"

ClientsListModel::ClientsListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ClientsListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_clients.size());
}

QVariant ClientsListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Client& c = m_clients.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return c.clientName;
    case Qt::ToolTipRole:
        return ClientDescription::texts(c).join(QLatin1Char('\n'));
    case LinesRole:
        return ClientDescription::texts(c);
    default:
        return {};
    }
}

QHash<int, QByteArray> ClientsListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(LinesRole, "lines");
    return names;
}

void ClientsListModel::setClients(QList<Client> clients)
{
    // Comparing the sizes first keeps the index into the old list in range. Two empty lists count
    // as the same rows and end in the early return.
    bool sameRows = clients.size() == m_clients.size();
    for (qsizetype i = 0; sameRows && i < clients.size(); ++i)
        sameRows = clients.at(i).uuid == m_clients.at(i).uuid;
    if (sameRows) {
        for (qsizetype i = 0; i < clients.size(); ++i) {
            if (clients.at(i).toJson() == m_clients.at(i).toJson())
                continue;
            m_clients[i] = clients.at(i);
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
        return;
    }
    // Each half is skipped when it is empty, because a range from 0 to -1 is not a valid argument
    // for the begin calls.
    if (!m_clients.isEmpty()) {
        beginRemoveRows({}, 0, int(m_clients.size()) - 1);
        m_clients.clear();
        endRemoveRows();
    }
    if (!clients.isEmpty()) {
        beginInsertRows({}, 0, int(clients.size()) - 1);
        m_clients = std::move(clients);
        endInsertRows();
    }
}

void ClientsListModel::setShowArrows(bool show)
{
    if (m_showArrows == show)
        return;
    m_showArrows = show;
    // The delegate asks the model for the flag while painting, so the rows have to be reported as
    // changed to be redrawn.
    if (!m_clients.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_clients.size()) - 1));
}
