/*
 * Serves a flat list of tiles under the same roles as ShortcutGridModel. setTiles() turns a new
 * list into row removals, changes and insertions instead of a model reset, so that views can keep
 * their selection and scroll position.
 */
#include "screens/sales/tiles/category_tiles_model.h"

#include "screens/sales/tiles/shortcut_grid_model.h"
#include "screens/sales/tiles/shortcut_tiles.h"

CategoryTilesModel::CategoryTilesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int CategoryTilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant CategoryTilesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Shortcut& tile = m_tiles.at(index.row());
    switch (role) {
    case ShortcutGridModel::ShortcutRole:
        return QVariant::fromValue(tile);
    case ShortcutGridModel::CellRole:
        // Cells count from 1, rows from 0.
        return index.row() + 1;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tile.name.value_or(QString());
    default:
        return {};
    }
}

void CategoryTilesModel::setTiles(QList<Shortcut> tiles)
{
    // Going from 5 tiles to 3, rows 3 to 4 are removed and 0 to 2 reported as changed; from 3 to
    // 5, rows 0 to 2 change and 3 to 4 are inserted.
    const int common = int(std::min(m_tiles.size(), tiles.size()));
    if (tiles.size() < m_tiles.size()) {
        beginRemoveRows({}, common, int(m_tiles.size()) - 1);
        m_tiles.resize(common);
        endRemoveRows();
    }
    for (int i = 0; i < common; ++i)
        m_tiles[i] = tiles.at(i);
    if (common > 0)
        Q_EMIT dataChanged(index(0), index(common - 1));
    if (tiles.size() > common) {
        beginInsertRows({}, common, int(tiles.size()) - 1);
        m_tiles = std::move(tiles);
        endInsertRows();
    }
}
