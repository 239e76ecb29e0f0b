#pragma once

#include "models/catalogue/article.h"
#include "utils/route_registry.h"

#include <QMetaType>

#include <optional>

Q_DECLARE_METATYPE(Article)

// The arguments of the route "articleForm": {"title": "", "article": the article to edit}; a new
// article leaves "article" out.
namespace article_route {

RouteArguments formArguments(const std::optional<Article>& article);
// The "article" argument; none when it is absent, null or no article.
std::optional<Article> articleOf(const RouteArguments& arguments);

} // namespace article_route
