#pragma once

#include "models/lpfr/status.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The tax rates of the fiscal status's current group, one row each (categories in order, rates in
// order), each checkable: checked when its label is the default tax ("defaultTax"). Checking a
// row stores its label, unchecking stores an empty text; every row with that label follows.
class TaxRatesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { LabelRole = Qt::UserRole + 1 };

    explicit TaxRatesModel(QObject* parent = nullptr);

    // Reads the rates of `status` (none: no rows) and the stored default.
    void load(const std::optional<Status>& status);
    QString defaultTax() const { return m_default; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // "Ђ - ПДВ - 20.00%"
    static QString rowText(const QString& label, const QString& category, double rate);

private:
    struct Entry {
        QString label;
        QString category;
        double rate = 0;
    };
    QList<Entry> m_entries;
    QString m_default;
};
