/*
 * Serves the categories of the last read as flat rows, narrowed by the search. m_all keeps the
 * whole read and m_shown the rows that pass, so a new search filters again without another read.
 * Paths and depths are looked up by uuid in m_paths, which is built from the whole read: a row
 * keeps its full path even when the search hides its parent.
 */
#include "widgets/articles/categories_list_model.h"

#include <QColor>

CategoriesListModel::CategoriesListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int CategoriesListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant CategoriesListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Category& category = m_shown.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case PathRole: {
        const Category* withPath = m_paths.find(category.uuid.value_or(QString()));
        return withPath ? withPath->path : QString();
    }
    case Qt::ToolTipRole:
        return category.categoryName.value_or(QString());
    case ColorRole:
        return category.colorValue();
    case ArticlesCountRole:
        return category.articlesCount.value_or(0);
    case DepthRole:
        return depthOf(category);
    default:
        return {};
    }
}

int CategoriesListModel::depthOf(const Category& category) const
{
    const Category* withPath = m_paths.find(category.uuid.value_or(QString()));
    return withPath ? withPath->depth() : 0;
}

QList<Category> CategoriesListModel::filtered(
    const QList<Category>& all, const std::optional<QString>& search)
{
    if (!search)
        return all;
    // Both sides are upper-cased, so "ob" finds "Obst" through "OB" in "OBST". Categories without
    // a name never match.
    const QString needle = search->toUpper();
    QList<Category> out;
    for (const Category& category : all) {
        if (category.categoryName && category.categoryName->toUpper().contains(needle))
            out.append(category);
    }
    return out;
}

void CategoriesListModel::setCategories(QList<Category> categories, const std::optional<QString>& search)
{
    // The path map must be in place before show(), whose signals make views call data() and read
    // it.
    m_all = std::move(categories);
    m_paths = Category::getMapWithPath(m_all);
    m_read = true;
    show(filtered(m_all, search));
}

void CategoriesListModel::setSearch(const std::optional<QString>& search)
{
    show(filtered(m_all, search));
}

void CategoriesListModel::show(QList<Category> rows)
{
    // The same categories in the same order (a re-read after a save): only the rows change.
    bool sameRows = rows.size() == m_shown.size();
    for (qsizetype i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows.at(i).uuid == m_shown.at(i).uuid;
    // Rows count as the same when the uuids match, even if names or counts differ. Views then keep
    // selection and scroll position, which a reset would drop.
    if (sameRows) {
        m_shown = std::move(rows);
        // An empty list has no last index, so going from empty to empty emits nothing.
        if (!m_shown.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1));
        return;
    }
    beginResetModel();
    m_shown = std::move(rows);
    endResetModel();
}

QString CategoriesListModel::countText() const
{
    if (!m_read)
        return QStringLiteral("...");
    // Counts the rows the search left: 499 gives "499", 500 gives "500+".
    if (m_shown.size() >= kDisplayLimit)
        return QString::number(kDisplayLimit) + QLatin1Char('+');
    return QString::number(m_shown.size());
}
