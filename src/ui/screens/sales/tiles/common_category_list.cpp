/*
 * Shows one category as a grid, its direct subcategories first and its articles after them. load()
 * reads the categories and then the articles into two lists, and showTiles() joins them into one
 * sequence for the model. tapped() splits a row back into the two lists, so it depends on the
 * order showTiles() uses. Loads can overlap, and a generation counter lets only the newest one
 * show its tiles. Opening a subcategory also extends the navigation path in DataService.
 */
#include "screens/sales/tiles/common_category_list.h"

#include "models/api_request/search_request.h"
#include "models/catalogue/category_path_map.h"
#include "screens/sales/tiles/category_tiles_model.h"
#include "screens/sales/tiles/shortcut_grid_view.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/bill_utils.h"
#include "utils/detached_task.h"
#include "utils/pos_mw_utils.h"

#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

CommonCategoryList::CommonCategoryList(QString uuid, QWidget* parent)
    : QWidget(parent)
    , m_uuid(std::move(uuid))
    , m_model(new CategoryTilesModel(this))
    , m_view(new ShortcutGridView)
{
    setObjectName(QStringLiteral("commonCategoryList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_view->setObjectName(QStringLiteral("categoryTiles"));
    m_view->setModel(m_model);
    column->addWidget(m_view);
    connect(m_view, &ShortcutGridView::cellTapped, this, &CommonCategoryList::tapped);
    setFocusProxy(m_view);
    startDetached(load(), QStringLiteral("the category list"));
}

void CommonCategoryList::setColumns(int columns)
{
    m_view->setColumns(columns);
}

QCoro::Task<void> CommonCategoryList::load(std::optional<QString> uuid)
{
    // The widget can be deleted during either co_await, so `self` is tested before a member is
    // touched again.
    QPointer<CommonCategoryList> self(this);
    // With two loads started in a row, the first holds 1 and the second 2. When the first resumes
    // it finds 2 in m_generation and drops its result without sending loaded().
    const quint64 generation = ++m_generation;
    const QString current = uuid.value_or(m_uuid);
    m_currentUuid = current;
    QList<Category> categories;
    try {
        categories = co_await PosMwUtils::getCategories();
    } catch (const std::exception& e) {
        // The list keeps what it showed.
        qWarning().noquote() << "categories could not be read:" << e.what();
        // loaded() is sent after a failed read too, so it tells that the load has ended, not that
        // there are new tiles.
        if (self)
            Q_EMIT self->loaded();
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    const CategoryPathMap map = Category::getMapWithPath(categories);
    const Category* found = map.find(current);
    m_category = found ? std::optional<Category>(*found) : std::nullopt;
    m_subcategories.clear();
    for (const Category& category : categories) {
        // value_or() turns a missing parent into an empty text. The second test keeps such top
        // categories out when `current` is empty itself.
        if (category.parentUuid.value_or(QString()) == current && category.parentUuid)
            m_subcategories.append(category);
    }

    SearchRequest request;
    Filter filter;
    filter.type = QStringLiteral("AND");
    filter.conditions = { Condition { QStringLiteral("categoryUuid"), QStringLiteral("=="), current } };
    request.filter = filter;
    request.limit = kArticleLimit;
    QList<Article> articles;
    std::optional<QString> failure;
    try {
        articles = co_await PosMwUtils::searchArticles(request);
    } catch (const std::exception& e) {
        // A failed search leaves `articles` empty, so the subcategories still appear. The message
        // waits until the tiles are shown.
        failure = QString::fromUtf8(e.what());
    }
    if (!self || generation != m_generation)
        co_return;
    // Cuts the answer to 150 again, should it hold more than the request asked for.
    m_articles = articles.mid(0, kArticleLimit);
    showTiles();
    if (failure)
        startDetached(
            Notifier::instance().showAlert(*failure, std::nullopt, translate(QStringLiteral("error"))),
            QStringLiteral("the category list's alert"));
    Q_EMIT loaded();
}

void CommonCategoryList::showTiles()
{
    QList<Shortcut> tiles;
    for (const Category& sub : m_subcategories) {
        Shortcut tile;
        // The subcategory's uuid travels in articleUuid; only the article tiles below also carry
        // `article`.
        tile.articleUuid = sub.uuid;
        tile.name = sub.categoryName;
        tile.color = shortcut_tiles::categoryColorText(sub.color);
        tiles.append(tile);
    }
    // Articles are shown in their category's colour, or without one when the category was not
    // found.
    const std::optional<QString> color
        = m_category ? shortcut_tiles::categoryColorText(m_category->color) : std::nullopt;
    for (const Article& article : m_articles) {
        Shortcut tile;
        tile.articleUuid = article.uuid;
        tile.name = article.name;
        tile.color = color;
        tile.article = article;
        tiles.append(tile);
    }
    m_model->setTiles(std::move(tiles));
}

void CommonCategoryList::tapped(int row)
{
    // With 3 subcategories, row 2 opens the last of them and row 3 adds article 0.
    if (row < m_subcategories.size())
        openSubcategory(row);
    else
        addArticle(row - int(m_subcategories.size()));
}

void CommonCategoryList::openSubcategory(int index)
{
    if (index < 0 || index >= m_subcategories.size())
        return;
    const Category sub = m_subcategories.at(index);
    DataService& service = DataService::instance();
    Shortcut entry;
    entry.articleUuid = sub.uuid;
    entry.name = sub.categoryName;
    entry.color = shortcut_tiles::categoryColorText(sub.color);
    // The path grows before the listeners are notified, so they already read the new level.
    service.commonNavigation.append(entry);
    startDetached(load(sub.uuid.value_or(QString())), QStringLiteral("a subcategory"));
    service.notifyListeners();
}

void CommonCategoryList::addArticle(int index)
{
    if (index < 0 || index >= m_articles.size())
        return;
    const Article& article = m_articles.at(index);
    DataService& service = DataService::instance();
    const LegacyInputData& typed = service.legacyInputData;
    // Pending keypad values win over the defaults. A typed quantity of 3 alone adds 3 at the
    // article's own price without a discount; with nothing typed, 1 is added.
    bill_utils::addArticle(article, typed.discount.value_or(0), service, typed.price.value_or(article.price),
        typed.quantity.value_or(1));
}
