#include "services/state_middleware.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcStateMw, "esir.state")

QCoro::Task<std::optional<Article>> noArticle(QString uuid)
{
    qCWarning(lcStateMw).noquote() << "article lookup is not wired; no article for" << uuid;
    co_return std::nullopt;
}

} // namespace

StateMiddleware StateMiddleware::notWired()
{
    return StateMiddleware {
        .getArticleByUuid = noArticle,
        .sendToExternal = [](const Item&) {},
        .sendRemoveExternal = [](const Item&) {},
        .clearPosition = [] {},
    };
}
