/*
 * Backs the order dialog's list with one flat set of rows, where row r above 0 stands for
 * m_lines[r - 1]. The constructor fills m_lines from the merged items, data reads it, and
 * setMarked, setDestination and toggle go through setData, so range checks and dataChanged signals
 * sit in one place. The select-all row's values live apart from the lines, in m_allMarked and
 * m_allDestination.
 */
#include "screens/invoice/order_lines_model.h"

#include "services/translator.h"

OrderLinesModel::OrderLinesModel(const QList<Item>& items, const QString& destination, QObject* parent)
    : QAbstractListModel(parent)
    , m_allDestination(destination)
{
    for (const Item& item : order_lines::merge(items))
        m_lines << order_lines::Line { item, true, destination };
}

int OrderLinesModel::rowCount(const QModelIndex& parent) const
{
    // The extra 1 is the select-all row, which is there even with no items. A valid parent has no
    // children, as the list is flat.
    return parent.isValid() ? 0 : int(m_lines.size()) + 1;
}

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const
{
    // checkIndex bounds the row by rowCount, so below this check row - 1 is a valid position in
    // m_lines for each row but 0.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const bool all = row == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (all)
            return translate(QStringLiteral("selectAll"));
        return m_lines[row - 1].item.name + QLatin1Char(' ') + order_lines::quantityText(m_lines[row - 1].item.quantity);
    case Qt::CheckStateRole:
        return (all ? m_allMarked : m_lines[row - 1].marked) ? Qt::Checked : Qt::Unchecked;
    case DestinationRole:
        return all ? m_allDestination : m_lines[row - 1].destination;
    case SelectAllRole:
        return all;
    default:
        return {};
    }
}

bool OrderLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const int row = index.row();
    if (role == Qt::CheckStateRole) {
        // Only the exact Qt::Checked (2) marks: a bare true converts to 1 and so unmarks, as does
        // Qt::PartiallyChecked.
        const bool marked = value.toInt() == Qt::Checked;
        if (row == 0) {
            m_allMarked = marked;
            for (order_lines::Line& line : m_lines)
                line.marked = marked;
            Q_EMIT dataChanged(this->index(0), this->index(rowCount() - 1), { Qt::CheckStateRole });
        } else {
            m_lines[row - 1].marked = marked;
            Q_EMIT dataChanged(index, index, { Qt::CheckStateRole });
        }
        return true;
    }
    if (role == DestinationRole) {
        const QString destination = value.toString();
        // Any other text is refused before anything is stored, so no signal goes out for it.
        if (destination != order_lines::kKitchen && destination != order_lines::kBar)
            return false;
        if (row == 0) {
            m_allDestination = destination;
            for (order_lines::Line& line : m_lines)
                line.destination = destination;
            Q_EMIT dataChanged(this->index(0), this->index(rowCount() - 1), { DestinationRole });
        } else {
            m_lines[row - 1].destination = destination;
            Q_EMIT dataChanged(index, index, { DestinationRole });
        }
        return true;
    }
    return false;
}

Qt::ItemFlags OrderLinesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void OrderLinesModel::setMarked(int row, bool marked)
{
    setData(index(row), marked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void OrderLinesModel::setDestination(int row, const QString& destination)
{
    setData(index(row), destination, DestinationRole);
}

void OrderLinesModel::toggle(int row)
{
    // A row out of range reads as an empty value, which counts as unchecked; setData then refuses
    // the invalid index, so nothing changes.
    setMarked(row, index(row).data(Qt::CheckStateRole).toInt() != Qt::Checked);
}
