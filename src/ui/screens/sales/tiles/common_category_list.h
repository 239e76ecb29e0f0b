#pragma once

#include "models/catalogue/article.h"
#include "models/catalogue/category.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class CategoryTilesModel;
class ShortcutGridView;

// `CommonCategoryList`: the open category tile's category as tiles: its direct subcategories,
// then up to 150 of its articles. A subcategory opens inside the list (and joins the navigation
// path); an article goes on the bill at once with what the keypad has pending.
class CommonCategoryList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kArticleLimit = 150;

    explicit CommonCategoryList(QString uuid, QWidget* parent = nullptr);

    QString currentUuid() const { return m_currentUuid; }
    const QList<Category>& subcategories() const { return m_subcategories; }
    const QList<Article>& articles() const { return m_articles; }
    CategoryTilesModel* model() const { return m_model; }
    ShortcutGridView* view() const { return m_view; }

    void setColumns(int columns);
    // Loads the category `uuid` (none: the list's own).
    QCoro::Task<void> load(std::optional<QString> uuid = std::nullopt);

    void openSubcategory(int index);
    void addArticle(int index);

Q_SIGNALS:
    void loaded();

private:
    void tapped(int row);
    void showTiles();

    QString m_uuid;
    QString m_currentUuid;
    std::optional<Category> m_category;
    QList<Category> m_subcategories;
    QList<Article> m_articles;
    CategoryTilesModel* m_model;
    ShortcutGridView* m_view;
    quint64 m_generation = 0;
};
