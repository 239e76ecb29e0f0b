/*
 * Packs an optional article into route arguments and unpacks it again, both under the key
 * "article".
 */
#include "widgets/articles/article_route_arguments.h"

namespace article_route {

RouteArguments formArguments(const std::optional<Article>& article)
{
    RouteArguments arguments { { QStringLiteral("title"), QString() } };
    if (article)
        arguments.insert(QStringLiteral("article"), QVariant::fromValue(*article));
    return arguments;
}

std::optional<Article> articleOf(const RouteArguments& arguments)
{
    const QVariant value = arguments.value(QStringLiteral("article"));
    // The exact type is required as well, so a value that merely converts to Article is refused.
    if (!value.isValid() || !value.canConvert<Article>() || value.metaType() != QMetaType::fromType<Article>())
        return std::nullopt;
    return value.value<Article>();
}

} // namespace article_route
