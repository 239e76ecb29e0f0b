#pragma once

#include "utils/order_lines.h"

#include <QAbstractListModel>
#include <QList>

// The rows of the order dialog: row 0 is the select-all row, then one row per merged bill line.
// Each row has a check mark (Qt::CheckStateRole) and a destination ("kitchen" or "bar"). Setting
// either on row 0 sets it on every line; setting it on a line changes that line alone (row 0
// keeps its own values).
class OrderLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        DestinationRole = Qt::UserRole + 1, // QString
        SelectAllRole, // bool: the select-all row
    };

    // Every line marked and sent to `destination`.
    OrderLinesModel(const QList<Item>& items, const QString& destination, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QList<order_lines::Line>& lines() const { return m_lines; }
    bool allMarked() const { return m_allMarked; }
    QString allDestination() const { return m_allDestination; }

    // Conveniences over setData.
    void setMarked(int row, bool marked);
    void setDestination(int row, const QString& destination);
    void toggle(int row);

private:
    QList<order_lines::Line> m_lines;
    bool m_allMarked = true;
    QString m_allDestination;
};
