#pragma once

#include "models/api_request/filter.h"
#include "models/api_request/order.h"
#include "utils/json.h"

#include <QList>

#include <optional>

// The body of a middleware search: a filter, a sort order and a row limit.
struct SearchRequest {
    std::optional<Filter> filter;
    std::optional<QList<Order>> order;
    std::optional<qint64> limit; // the most rows to return

    // "order" is left out when there is no sort order; "filter" and "limit" are always written.
    Json toJson() const;
};
