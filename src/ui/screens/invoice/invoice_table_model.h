#pragma once

#include "models/invoice/item.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QTimer>

// The lines of the current invoice as the table shows them. A new list is compared with the one
// shown and only the rows that differ are inserted, removed or changed, so that a long bill keeps
// its scroll position and a scan repaints one row. A line whose text changed (a new key: its
// article id and total) plays one shimmer sweep.
class InvoiceTableModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole + 1, // the name with the tax labels (or the tax category) in parentheses
        PriceRole,
        DiscountRole, // "" when the line has no discount
        QuantityRole,
        TotalRole,
        MissingCategoryRole, // an e-invoice line without tax category
        ShimmerRole, // the sweep's progress 0..1, or -1 while the row does not sweep
        KeyRole, // unique id and total: a changed line gets a new key
        NewestRole, // the line is the newest one (the same article as the first line)
    };

    static constexpr int kSweepMs = 500;

    explicit InvoiceTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows `lines`; in e-invoice mode lines name their tax category instead of their labels.
    void setLines(const QList<Item>& lines, bool eInvoice);
    const QList<Item>& lines() const { return m_lines; }
    const Item& line(int row) const { return m_lines.at(row); }
    // Some line has a discount above 0.
    bool anyDiscount() const;

    static QString keyOf(const Item& line);
    static QString nameText(const Item& line, bool eInvoice);

private:
    void startSweeps(const QList<Item>& before);
    void tick();

    QList<Item> m_lines;
    bool m_eInvoice = false;
    bool m_filled = false;
    QHash<QString, qint64> m_sweepStart; // key -> start time on m_clock
    QElapsedTimer m_clock;
    QTimer m_ticker;
};
