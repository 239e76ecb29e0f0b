/*
 * Keeps one shared set of widget factories that starts with default pickers and can be replaced
 * member by member at run time.
 */
#include "layouts/tile_pickers.h"

#include "widgets/articles/articles_list_view.h"
#include "widgets/placeholder_page.h"

namespace {

QWidget* placeholder(const QString& name)
{
    auto* page = new PlaceholderPage(name, QString());
    page->setObjectName(QStringLiteral("panel_") + name);
    return page;
}

TilePickers::Factories defaults()
{
    TilePickers::Factories f;
    f.articlePicker = [](TilePickers::ArticleCallback onSelect, TilePickers::ArticleCallback) -> QWidget* {
        ArticlesListView::Options options;
        options.onTap = std::move(onSelect);
        return new ArticlesListView(std::move(options));
    };
    f.categoryPicker
        = [](TilePickers::CategoryCallback) { return placeholder(QStringLiteral("CategoriesList")); };
    f.populateCategoryDialog
        = [](int, int, std::function<void()>, std::function<void()>, std::function<void()>) {
              return placeholder(QStringLiteral("PopulateCategoryDialog"));
          };
    return f;
}

} // namespace

TilePickers::Factories& TilePickers::factories()
{
    // Built on the first call and returned by reference, so an assignment to a member is seen by
    // all later callers.
    static Factories f = defaults();
    return f;
}

void TilePickers::restoreDefaults()
{
    // Assigns into the same object, so references obtained earlier stay valid, but every installed
    // factory is replaced.
    factories() = defaults();
}
