#pragma once

#include "models/catalogue/category.h"
#include "models/catalogue/category_path_map.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The rows of the category list: the categories of the last read that pass the search, in the
// middleware's order, each with its path in the tree. Keeps nothing beyond the last read.
class CategoriesListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1, // QString: the names from the root down, "" when unknown
        ColorRole, // QColor
        ArticlesCountRole, // qint64, 0 when the middleware gave none
        DepthRole, // int: the level in the tree, from the path
    };

    // The list's display limit: from this many rows on the count shows "500+".
    static constexpr int kDisplayLimit = 500;

    explicit CategoriesListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A completed read: the whole list, filtered by `search` (none: no filter).
    void setCategories(QList<Category> categories, const std::optional<QString>& search);
    // Filters the last read again.
    void setSearch(const std::optional<QString>& search);

    bool hasRead() const { return m_read; }
    const Category& category(int row) const { return m_shown.at(row); }
    const CategoryPathMap& paths() const { return m_paths; }
    // The level of `category` in the tree, from its path in the map (0 when it has none).
    int depthOf(const Category& category) const;

    // "..." before the first read, "500+" from the limit on, else the number of rows.
    QString countText() const;

    // The search: none lists every category; otherwise the categories with a name that holds the
    // text, ignoring case (a parent's name does not list its children).
    static QList<Category> filtered(const QList<Category>& all, const std::optional<QString>& search);

private:
    void show(QList<Category> rows);

    QList<Category> m_all;
    CategoryPathMap m_paths;
    QList<Category> m_shown;
    bool m_read = false;
};
