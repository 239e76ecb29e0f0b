#pragma once

#include "models/catalogue/article.h"
#include "models/invoice/item.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// The seams between the invoice life cycle of the state service and the middleware, kept apart so
// that the life cycle can be tested without one. "Not wired" (the state after reset()): an
// article is never found and nothing is sent. The application wires the real calls at start with
// fromMiddleware().
struct StateMiddleware {
    // The article with this uuid; none when it is unknown or the middleware failed.
    std::function<QCoro::Task<std::optional<Article>>(QString uuid)> getArticleByUuid;
    // Customer display: a line was added to, or removed from, the current invoice.
    std::function<void(const Item& item)> sendToExternal;
    std::function<void(const Item& item)> sendRemoveExternal;
    // Frees the hospitality table that held the invoice just cleared (started, not awaited).
    std::function<void()> clearPosition;

    static StateMiddleware notWired();
    // The middleware's endpoints and the state service's own display and table operations.
    static StateMiddleware fromMiddleware();
};
