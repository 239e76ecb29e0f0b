/*
 * Keeps the lines of the last search and turns them into display texts on demand. `setLines`
 * replaces the lines and drops the cached rows together; `data` goes through `row`, which reads a
 * line once and serves the cached texts until the next `setLines`.
 */
#include "screens/transactions/transactions_list_model.h"

#include "services/translator.h"
#include "utils/formats.h"

TransactionsListModel::TransactionsListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

TransactionsListModel::Row TransactionsListModel::rowOf(const QString& line)
{
    const receipt_search::ReceiptRow parsed = receipt_search::parseRow(line);
    Row row;
    row.number = parsed.number;
    row.amount = parsed.amount ? getDoubleInPriceFormat(parsed.amount) : QString();
    // An empty type is left out before joining, so that no stray space remains.
    QStringList types;
    if (!parsed.invoiceType.isEmpty())
        types << translate(parsed.invoiceType);
    if (!parsed.transactionType.isEmpty())
        types << translate(parsed.transactionType);
    row.types = types.join(QLatin1Char(' '));
    row.time = parsed.time ? parsed.time->toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
    return row;
}

void TransactionsListModel::setLines(const QStringList& lines)
{
    beginResetModel();
    m_lines = lines;
    // One empty slot for each line: `rowCount` takes its size from here and `row` uses the same
    // index for both lists, so their lengths must match.
    m_rows = QList<std::optional<Row>>(lines.size());
    endResetModel();
}

const TransactionsListModel::Row& TransactionsListModel::row(int index) const
{
    // The cache is mutable so that this const read can fill it. The returned reference ends with
    // the next `setLines`.
    std::optional<Row>& cached = m_rows[index];
    if (!cached)
        cached = rowOf(m_lines.at(index));
    return *cached;
}

int TransactionsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TransactionsListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The line itself, which a reload looks its rows up by, needs no reading.
    if (role == LineRole)
        return m_lines.at(index.row());
    const Row& row = this->row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NumberRole: return row.number;
    case AmountTextRole: return row.amount;
    case TypesTextRole: return row.types;
    case TimeTextRole: return row.time;
    case Qt::AccessibleTextRole: return QStringList { row.number, row.amount, row.types, row.time }.join(QLatin1Char(' '));
    default: return {};
    }
}
