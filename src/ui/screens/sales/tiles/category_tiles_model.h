#pragma once

#include "models/catalogue/shortcut.h"

#include <QAbstractListModel>
#include <QList>

// The cells of the category list: the subcategories' tiles first, then the articles' tiles.
class CategoryTilesModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CategoryTilesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setTiles(QList<Shortcut> tiles);
    const QList<Shortcut>& tiles() const { return m_tiles; }

private:
    QList<Shortcut> m_tiles;
};
