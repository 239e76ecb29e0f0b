/*
 * Maps a level's tiles to numbered cells through a hash from position to list index, so finding a
 * cell's tile takes one lookup. setTiles() replaces the tiles and rebuilds the hash, while
 * ensureCells() only adds rows: a shorter level leaves the extra cells empty.
 */
#include "screens/sales/tiles/shortcut_grid_model.h"

#include "screens/sales/tiles/shortcut_tiles.h"

ShortcutGridModel::ShortcutGridModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ShortcutGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cells;
}

QVariant ShortcutGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qint64 cell = index.row() + 1;
    const Shortcut* tile = tileAt(cell);
    switch (role) {
    case CellRole:
        return cell;
    case ShortcutRole:
        return tile ? QVariant::fromValue(*tile) : QVariant();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tile ? shortcut_tiles::breadcrumbName(*tile) : QString();
    default:
        return {};
    }
}

void ShortcutGridModel::setTiles(QList<Shortcut> tiles)
{
    m_tiles = std::move(tiles);
    m_byPosition.clear();
    qint64 highest = 0;
    for (int i = 0; i < m_tiles.size(); ++i) {
        // A missing position counts as 0 and gets no cell; of two tiles at 5 the first keeps it. A
        // highest position of 5 asks for 65 cells.
        const qint64 position = m_tiles.at(i).position.value_or(0);
        if (position >= 1 && !m_byPosition.contains(position))
            m_byPosition.insert(position, i);
        highest = std::max(highest, position);
    }
    // Room for every tile and a free stretch after the last one.
    ensureCells(int(std::min<qint64>(highest + kBatch, 1'000'000)));
    // The row count may be unchanged, so the view has to be told that the contents differ.
    if (m_cells > 0)
        Q_EMIT dataChanged(index(0), index(m_cells - 1));
}

// The pointer leads into m_tiles: don't keep it past the next setTiles().
const Shortcut* ShortcutGridModel::tileAt(qint64 cell) const
{
    const auto it = m_byPosition.constFind(cell);
    return it == m_byPosition.constEnd() ? nullptr : &m_tiles.at(*it);
}

void ShortcutGridModel::ensureCells(int count)
{
    if (count <= m_cells)
        return;
    beginInsertRows({}, m_cells, count - 1);
    m_cells = count;
    endInsertRows();
}
