#pragma once

#include "models/catalogue/shortcut.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

// The cells of one level of the shortcut grid, numbered from 1 (row k − 1 is cell k). Cell k
// holds the first tile of the level, in the middleware's order, whose position is k. The grid has
// no last cell: the view asks for more cells as it scrolls towards the end.
class ShortcutGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ShortcutRole = Qt::UserRole + 1, CellRole };
    static constexpr int kBatch = 60;

    explicit ShortcutGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The loaded level; every cell shows its tile again.
    void setTiles(QList<Shortcut> tiles);
    const QList<Shortcut>& tiles() const { return m_tiles; }
    // The tile of cell `cell` (from 1), or nullptr for an empty cell.
    const Shortcut* tileAt(qint64 cell) const;
    // At least `count` cells.
    void ensureCells(int count);

private:
    QList<Shortcut> m_tiles;
    QHash<qint64, int> m_byPosition; // cell -> index of its tile
    int m_cells = kBatch;
};
