#pragma once

#include "models/catalogue/article.h"
#include "models/catalogue/category_path_map.h"

#include <QAbstractListModel>
#include <QList>

// The articles of the catalogue list, one row each, with the category paths their rows show. The
// list keeps no copy of the catalogue beyond the last answer it was given.
class ArticlesListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        LinesRole = Qt::UserRole + 1, // QStringList: the description lines of the row
        ColorRole, // QColor: the tile colour
        QuantityRole, // double: the stock, 0 when none
        CategoryPathRole, // QString: empty when the article has none or it is unknown
    };

    explicit ArticlesListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new answer. When it holds the same articles in the same order only the changed rows are
    // reported; otherwise rows are removed and inserted.
    void setArticles(QList<Article> articles);
    void setCategories(CategoryPathMap categories);
    // Rows that add to the bill show no arrow.
    void setShowArrows(bool show);
    bool showArrows() const { return m_showArrows; }

    const QList<Article>& articles() const { return m_articles; }
    const Article& article(int row) const { return m_articles.at(row); }
    const CategoryPathMap& categories() const { return m_categories; }
    // The category path of `article`, or none.
    std::optional<QString> categoryPath(const Article& article) const;

private:
    QList<Article> m_articles;
    CategoryPathMap m_categories;
    bool m_showArrows = true;
};
