#pragma once

#include "route_family.h"

namespace mwsim {

// Articles (with images), categories and the home-screen tiles (shortcuts).
class CatalogueRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

    // Writes an article and its search columns; assigns "uuid", "articleId" and "status" when missing.
    static Json storeArticle(SimContext& ctx, Json article);

private:
    SimResponse searchArticles(const SimRequest& request);
    SimResponse getArticle(const QString& uuid);
    SimResponse saveArticle(const SimRequest& request, const QString& uuid);
    SimResponse getImage(const QString& uuid);
    SimResponse setImage(const SimRequest& request, const QString& uuid);
    SimResponse deleteImage(const QString& uuid);

    SimResponse categories();
    SimResponse saveCategory(const SimRequest& request, const QString& uuid);

    SimResponse shortcuts(const SimRequest& request);
    SimResponse saveShortcut(const SimRequest& request, const QString& id);
    Json withArticle(Json shortcut);
};

} // namespace mwsim
