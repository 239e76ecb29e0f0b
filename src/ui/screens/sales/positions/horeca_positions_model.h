#pragma once

#include "models/catalogue/position.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <optional>

// The cells of the hospitality grid: cell k shows the position numbered k + 1, or stays empty. The
// grid has no end; it holds as many cells as the caller asks for, and always a few past the
// highest numbered position.
class HorecaPositionsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        FilledRole = Qt::UserRole + 1, // bool: a position stands in the cell
        NameRole, // QString: empty for a quick position
        NamedRole, // bool: the position has a name (also an empty one): it shows the default box
        TotalRole, // QString: the open bill's total with two decimals, empty when none
        ColorRole, // QColor: the position's colour
        ColorTextRole, // QString: the stored colour, empty when none
        SelectedRole, // bool
        DefaultRole, // bool: the default box is ticked
    };

    explicit HorecaPositionsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setPositions(QList<Position> positions);
    void setSelectedId(std::optional<qint64> id);
    void setDefaultId(int id);
    // At least `count` cells.
    void setMinimumCells(int count);

    // The position in cell `row`, or none.
    const Position* positionAt(int row) const;
    std::optional<double> totalOf(qint64 id) const;
    const QList<Position>& positions() const { return m_positions; }

    // The open bill's total per position id; only totals above 0 (to 2 decimals).
    static QHash<qint64, double> totalsOf(const QList<Position>& positions);
    // Whether the position's parked bill has lines.
    static bool hasItems(const Position& position);

private:
    void resize();
    // What a screen reader says for cell `row`: the position's name, its number for a quick one,
    // and that the cell is empty for none, so that the keyboard never rests on a nameless cell.
    QString spokenName(int row) const;

    QList<Position> m_positions;
    QHash<qint64, int> m_byNumber; // position number → index in m_positions
    QHash<qint64, double> m_totals;
    std::optional<qint64> m_selected;
    int m_default = 1;
    int m_minimum = 0;
    int m_cells = 0;
};
