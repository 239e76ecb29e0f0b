#pragma once

#include "models/e_invoice/import_result.h"

#include <QAbstractListModel>
#include <QList>

// The rows of an import's dry run, one card each: the article name, and what importing does to
// it in the outcome's colour.
class ImportResultsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        ArticleNameRole = Qt::UserRole + 1,
        OutcomeTextRole,
        OutcomeColorRole,
        OutcomeIconRole, // Material icon name: "error" or "add"
        FailedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<ImportResult> rows);
    const QList<ImportResult>& rows() const { return m_rows; }
    // A row that is not in error: the import has something to do.
    bool hasImportableRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ImportResult> m_rows;
};
