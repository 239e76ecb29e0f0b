#include "screens/catalogue/catalogue_routes.h"

#include "screens/catalogue/article_edit.h"
#include "screens/catalogue/articles_screen.h"
#include "utils/route_registry.h"
#include "widgets/articles/article_form.h"
#include "widgets/articles/article_route_arguments.h"

void installCatalogueScreens()
{
    RouteRegistry& routes = RouteRegistry::instance();
    routes.registerRoute(QStringLiteral("articles"), [](const RouteArguments&) { return new Articles; });
    routes.registerRoute(
        QStringLiteral("articleForm"), [](const RouteArguments& arguments) { return new ArticleEdit(arguments); },
        [](const RouteArguments& arguments) { return new ArticleForm(article_route::articleOf(arguments)); });
}
