/*
 * Holds the last article answer and the category map, and serves both to the view through roles.
 * Description lines and paths are worked out at each request, not stored, so a new category map
 * needs only a change signal. A new answer is first compared by article id and order, which
 * decides between updating rows in place and replacing them all.
 */
#include "widgets/articles/articles_list_model.h"

#include "widgets/article_row/article_description.h"

#include <QColor>

ArticlesListModel::ArticlesListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ArticlesListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_articles.size());
}

QVariant ArticlesListModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid and out-of-range indexes, so the row lookup below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Article& a = m_articles.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return a.name;
    case Qt::ToolTipRole:
    case LinesRole:
        return ArticleDescription::lineTexts(a, categoryPath(a));
    case ColorRole:
        return a.colorValue();
    case QuantityRole:
        return a.qty.value_or(0.0);
    case CategoryPathRole:
        return categoryPath(a).value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> ArticlesListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(LinesRole, "lines");
    names.insert(ColorRole, "color");
    names.insert(QuantityRole, "quantity");
    names.insert(CategoryPathRole, "categoryPath");
    return names;
}

// None when the article has no category id, an empty one, or one the map does not know.
std::optional<QString> ArticlesListModel::categoryPath(const Article& article) const
{
    if (!article.categoryUuid || article.categoryUuid->isEmpty())
        return std::nullopt;
    const Category* category = m_categories.find(*article.categoryUuid);
    if (!category)
        return std::nullopt;
    return category->path;
}

void ArticlesListModel::setArticles(QList<Article> articles)
{
    bool sameRows = articles.size() == m_articles.size();
    // Only ids are compared here. From A, B to A, B with a new price the rows are kept and row 1
    // is reported; from A, B to B, A all rows are replaced. Keeping rows lets a view hold its
    // selection and scroll position.
    for (qsizetype i = 0; sameRows && i < articles.size(); ++i)
        sameRows = articles.at(i).uuid == m_articles.at(i).uuid;
    if (sameRows) {
        for (qsizetype i = 0; i < articles.size(); ++i) {
            // Compared field by field: through their JSON this cost more than the search itself.
            if (articles.at(i) == m_articles.at(i))
                continue;
            m_articles[i] = articles.at(i);
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
        return;
    }
    // Removal and insertion are two separate steps, each skipped when it has no rows, because the
    // last row passed is inclusive: three articles are rows 0 to 2, and none would give -1.
    if (!m_articles.isEmpty()) {
        beginRemoveRows({}, 0, int(m_articles.size()) - 1);
        m_articles.clear();
        endRemoveRows();
    }
    if (!articles.isEmpty()) {
        beginInsertRows({}, 0, int(articles.size()) - 1);
        m_articles = std::move(articles);
        endInsertRows();
    }
}

void ArticlesListModel::setCategories(CategoryPathMap categories)
{
    m_categories = std::move(categories);
    // Any row's path may have changed, so all are reported; an empty list has no valid index to
    // report.
    if (!m_articles.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_articles.size()) - 1));
}

void ArticlesListModel::setShowArrows(bool show)
{
    // An unchanged setting returns early and causes no repaint. A changed one is reported for all
    // rows, since the delegate reads it while painting.
    if (m_showArrows == show)
        return;
    m_showArrows = show;
    if (!m_articles.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_articles.size()) - 1));
}
