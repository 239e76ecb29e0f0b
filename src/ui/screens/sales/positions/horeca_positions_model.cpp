/*
 * Maps endless numbered cells onto a finite list of positions: an index from position number to
 * list entry answers which position, if any, stands in a row. setPositions() rebuilds that index
 * and the bill totals, then adjusts the number of rows, and data() reads from these prepared
 * tables, so painting does not parse any bill. The selected and default ids are kept apart from
 * the positions and survive a new list.
 */
#include "screens/sales/positions/horeca_positions_model.h"

#include "localization/theme_applier.h"
#include "models/catalogue/catalogue_color.h"
#include "models/invoice/invoice.h"
#include "services/translator.h"

#include <QColor>

namespace {
// Empty cells kept past the highest numbered position.
constexpr int kAhead = 12;

// Missing, empty and unreadable bill text give the same result, no bill, so one damaged entry
// cannot stop the whole grid from loading.
std::optional<Invoice> parkedBill(const Position& position)
{
    if (!position.invoice || position.invoice->isEmpty())
        return std::nullopt;
    try {
        return invoiceFromJson(position.invoice->toUtf8());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
} // namespace

HorecaPositionsModel::HorecaPositionsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int HorecaPositionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cells;
}

QHash<qint64, double> HorecaPositionsModel::totalsOf(const QList<Position>& positions)
{
    QHash<qint64, double> totals;
    for (const Position& position : positions) {
        const std::optional<Invoice> bill = parkedBill(position);
        if (!bill || !position.id)
            continue;
        double sum = 0;
        for (const Item& item : bill->items)
            sum += item.totalAmount;
        // Rounds through text to the two decimals shown: 0.1 + 0.2 becomes exactly the value of
        // 0.30, and a sum of 0.004 becomes 0 and is left out.
        const double rounded = QString::number(sum, 'f', 2).toDouble();
        if (rounded > 0)
            totals.insert(*position.id, rounded);
    }
    return totals;
}

bool HorecaPositionsModel::hasItems(const Position& position)
{
    const std::optional<Invoice> bill = parkedBill(position);
    return bill && !bill->items.isEmpty();
}

// Row 4 looks up number 5. The pointer leads into m_positions and is valid only until the next
// setPositions(), so callers that wait in between must copy what they need.
const Position* HorecaPositionsModel::positionAt(int row) const
{
    const auto found = m_byNumber.constFind(row + 1);
    return found == m_byNumber.cend() ? nullptr : &m_positions.at(*found);
}

std::optional<double> HorecaPositionsModel::totalOf(qint64 id) const
{
    const auto found = m_totals.constFind(id);
    return found == m_totals.cend() ? std::nullopt : std::optional<double>(*found);
}

QVariant HorecaPositionsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Position* position = positionAt(index.row());
    // This role and the spoken text are answered before the empty cell returns, because they have
    // a meaning there too.
    if (role == FilledRole)
        return position != nullptr;
    if (role == Qt::AccessibleTextRole)
        return spokenName(index.row());
    if (!position)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return position->name.value_or(QString());
    case NamedRole:
        return position->name.has_value();
    case TotalRole: {
        const std::optional<double> total = position->id ? totalOf(*position->id) : std::nullopt;
        return total ? QString::number(*total, 'f', 2) : QString();
    }
    case ColorRole:
        // A position without a stored colour is painted in the theme's primary colour, while
        // ColorTextRole stays empty for it.
        return position->color ? catalogueColor::paint(position->color)
                               : theme_applier::activeTheme().colorScheme.primary;
    case ColorTextRole:
        return position->color.value_or(QString());
    case SelectedRole:
        // Testing m_selected first matters: with nothing selected, a position without an id would
        // otherwise compare equal and appear selected.
        return m_selected && position->id == m_selected;
    case DefaultRole:
        return position->id && *position->id == m_default;
    default:
        return {};
    }
}

QString HorecaPositionsModel::spokenName(int row) const
{
    const QString number = QString::number(row + 1);
    const Position* position = positionAt(row);
    if (!position)
        return translate(QStringLiteral("emptyPositionCell"), { { QStringLiteral("n"), number } });
    // A name of blanks counts as none, so the cell is announced by its number.
    const QString name = position->name.value_or(QString()).trimmed();
    return name.isEmpty() ? translate(QStringLiteral("position")) + QLatin1Char(' ') + number : name;
}

// The number index must be rebuilt before resize(), which takes the highest number from it.
void HorecaPositionsModel::setPositions(QList<Position> positions)
{
    m_positions = std::move(positions);
    m_byNumber.clear();
    for (int i = 0; i < m_positions.size(); ++i) {
        const qint64 number = m_positions.at(i).position.value_or(0);
        // When two positions share a number, the first in the list gets the cell. Positions
        // without a number above 0 get no cell but remain in positions().
        if (number > 0 && !m_byNumber.contains(number))
            m_byNumber.insert(number, i);
    }
    m_totals = totalsOf(m_positions);
    resize();
    // resize() reports only added or removed rows, so the cells that stay must be announced as
    // changed separately.
    if (m_cells > 0)
        Q_EMIT dataChanged(index(0), index(m_cells - 1));
}

void HorecaPositionsModel::setSelectedId(std::optional<qint64> id)
{
    if (m_selected == id)
        return;
    m_selected = id;
    // Names just the one role, so the view knows that names, colours and totals are unchanged.
    if (m_cells > 0)
        Q_EMIT dataChanged(index(0), index(m_cells - 1), { SelectedRole });
}

void HorecaPositionsModel::setDefaultId(int id)
{
    if (m_default == id)
        return;
    m_default = id;
    if (m_cells > 0)
        Q_EMIT dataChanged(index(0), index(m_cells - 1), { DefaultRole });
}

void HorecaPositionsModel::setMinimumCells(int count)
{
    m_minimum = std::max(0, count);
    resize();
}

// Takes the larger of the requested minimum and the highest number plus 12. With highest 30 and
// minimum 24 that is 42 cells; with highest 5 and minimum 48 it is 48. The highest number counts
// as at most 100000, so one huge number cannot create a huge grid.
void HorecaPositionsModel::resize()
{
    qint64 highest = 0;
    for (auto it = m_byNumber.cbegin(); it != m_byNumber.cend(); ++it)
        highest = std::max(highest, it.key());
    const int wanted = int(std::max<qint64>(m_minimum, std::min<qint64>(highest, 100000) + kAhead));
    if (wanted > m_cells) {
        // Row ranges include both ends: growing from 12 to 48 inserts rows 12 to 47. Rows change
        // only at the end, so the current cell keeps its place unless its own row is removed.
        beginInsertRows({}, m_cells, wanted - 1);
        m_cells = wanted;
        endInsertRows();
    } else if (wanted < m_cells) {
        beginRemoveRows({}, wanted, m_cells - 1);
        m_cells = wanted;
        endRemoveRows();
    }
}
