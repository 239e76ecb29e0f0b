/*
 * Serves import results to a view: setRows() replaces the whole list in one reset, and data()
 * works out each role from the stored row when asked.
 */
#include "screens/transactions/e_invoices/import_results_model.h"

#include <algorithm>

void ImportResultsModel::setRows(QList<ImportResult> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

bool ImportResultsModel::hasImportableRow() const
{
    // An empty list gives false.
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const ImportResult& row) { return !row.failed(); });
}

int ImportResultsModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ImportResultsModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid indexes, those of another model and rows out of range, so at() below is
    // within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ImportResult& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // A missing name becomes empty text.
    case ArticleNameRole: return row.articleName.value_or(QString());
    case OutcomeTextRole: return row.addOrUpdate();
    case OutcomeColorRole: return row.color();
    case OutcomeIconRole: return row.failed() ? QStringLiteral("error") : QStringLiteral("add");
    case FailedRole: return row.failed();
    case Qt::AccessibleTextRole: return row.articleName.value_or(QString()) + QLatin1Char(' ') + row.addOrUpdate();
    default: return {};
    }
}
