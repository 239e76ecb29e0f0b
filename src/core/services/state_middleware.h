#pragma once

#include "models/catalogue/article.h"
#include "models/invoice/item.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// The middleware calls that the state service makes, kept apart so that the service can be
// tested without a middleware. Until the application wires the real endpoints they are "not
// wired": an article is never found and nothing is sent.
struct StateMiddleware {
    // The article with this uuid; none when it is unknown or the middleware failed.
    std::function<QCoro::Task<std::optional<Article>>(QString uuid)> getArticleByUuid;
    // Customer display: a line was added to, or removed from, the current invoice.
    std::function<void(const Item& item)> sendToExternal;
    std::function<void(const Item& item)> sendRemoveExternal;
    // Frees the hospitality table that held the invoice just cleared (started, not awaited).
    std::function<void()> clearPosition;

    static StateMiddleware notWired();
};
