/*
 * Builds the two sets of callbacks through which the invoice life cycle reaches the middleware.
 * One set sends nothing and answers an article lookup with none, leaving a warning in the log; the
 * other forwards to PosMwUtils and the DataService singleton.
 */
#include "services/state_middleware.h"

#include "services/data_service.h"
#include "utils/detached_task.h"
#include "utils/pos_mw_utils.h"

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

StateMiddleware StateMiddleware::fromMiddleware()
{
    // The lambdas ask for DataService::instance() when called, so building the set does not touch
    // the service.
    return StateMiddleware {
        .getArticleByUuid = [](QString uuid) { return PosMwUtils::getArticleByUuid(std::move(uuid)); },
        .sendToExternal = [](const Item& item) { DataService::instance()._sendToExternal(item); },
        .sendRemoveExternal = [](const Item& item) { DataService::instance()._sendRemoveExternal(item); },
        .clearPosition =
            [] { startDetached(DataService::instance().clearPosition(), QStringLiteral("freeing the table")); },
    };
}
