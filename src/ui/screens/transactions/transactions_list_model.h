#pragma once

#include "screens/transactions/receipt_search.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

#include <optional>

// The receipt lines of the last search, one row each, in the answer's order. A line is read when
// its row is first shown, so that a day of thousands of receipts lists at once.
class TransactionsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        AmountTextRole, // the amount in the price format
        TypesTextRole, // the translated invoice and transaction type
        TimeTextRole, // "dd.MM.yyyy HH:mm", local time
        LineRole,
    };

    explicit TransactionsListModel(QObject* parent = nullptr);

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString number;
        QString amount;
        QString types;
        QString time;
    };
    static Row rowOf(const QString& line);
    const Row& row(int index) const;

    QStringList m_lines;
    mutable QList<std::optional<Row>> m_rows;
};
