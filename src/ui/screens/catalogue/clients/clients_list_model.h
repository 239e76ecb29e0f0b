#pragma once

#include "models/catalogue/client.h"

#include <QAbstractListModel>
#include <QList>

// The clients of the client list, one row each, in the middleware's order. It keeps no copy of the
// clients beyond the last answer it was given.
class ClientsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        LinesRole = Qt::UserRole + 1, // QStringList: the description lines of the row
    };

    explicit ClientsListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new answer. When it holds the same clients in the same order only the changed rows are
    // reported; otherwise rows are removed and inserted.
    void setClients(QList<Client> clients);
    // Select mode: rows without arrows.
    void setShowArrows(bool show);
    bool showArrows() const { return m_showArrows; }

    const QList<Client>& clients() const { return m_clients; }
    const Client& client(int row) const { return m_clients.at(row); }

private:
    QList<Client> m_clients;
    bool m_showArrows = true;
};
