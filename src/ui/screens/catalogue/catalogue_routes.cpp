/*
 * Connects the catalogue's widgets to the route registry and to the tile grid's factories. Nothing
 * is built at installation: each lambda creates a new widget without a parent when it is called,
 * so whoever asks for it has to take it over. It has to run before one of these routes or pickers
 * is opened.
 */
#include "screens/catalogue/catalogue_routes.h"

#include "screens/catalogue/article_edit.h"
#include "screens/catalogue/articles_screen.h"
#include "screens/catalogue/clients/clients_routes.h"
#include "layouts/tile_pickers.h"
#include "utils/route_registry.h"
#include "widgets/articles/article_form.h"
#include "widgets/articles/article_route_arguments.h"
#include "widgets/articles/categories_list.h"
#include "widgets/articles/populate_category_dialog.h"

void installCatalogueScreens()
{
    RouteRegistry& routes = RouteRegistry::instance();
    routes.registerRoute(QStringLiteral("articles"), [](const RouteArguments&) { return new Articles; });
    // The first factory makes the full page with its app bar, the second the bare form. Both read
    // the article from the same arguments, so a new argument for the form has to be handled in
    // both.
    routes.registerRoute(
        QStringLiteral("articleForm"), [](const RouteArguments& arguments) { return new ArticleEdit(arguments); },
        [](const RouteArguments& arguments) { return new ArticleForm(article_route::articleOf(arguments)); });
    installClientScreens();

    // What the tile grid opens of the catalogue: the category list as a picker and the fill dialog.
    TilePickers::Factories& tiles = TilePickers::factories();
    // The factories are shared, so assigning here replaces whatever was set before.
    tiles.categoryPicker = [](TilePickers::CategoryCallback onSelect) -> QWidget* {
        CategoriesListOptions options;
        options.onSelect = std::move(onSelect);
        options.selectMode = true;
        return new CategoriesList(std::move(options));
    };
    // The counts are copied into the options when the dialog is created and do not follow later
    // changes to the category.
    tiles.populateCategoryDialog = [](int allCount, int missingCount, std::function<void()> onAddAll,
                                       std::function<void()> onAddMissing, std::function<void()> onDeleteAll) -> QWidget* {
        PopulateCategoryOptions options;
        options.allCount = allCount;
        options.missingCount = missingCount;
        options.onAddAll = std::move(onAddAll);
        options.onAddMissing = std::move(onAddMissing);
        options.onDeleteAll = std::move(onDeleteAll);
        return new PopulateCategoryDialog(std::move(options));
    };
}
