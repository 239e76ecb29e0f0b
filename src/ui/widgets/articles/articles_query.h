#pragma once

#include "models/api_request/search_request.h"

#include <QList>
#include <QString>

#include <optional>

// The article list's search: what it asks the middleware and how it shows the size of the answer.
namespace articles_query {

// The most articles one search returns; a full answer shows its count as "500+".
inline constexpr int kLimit = 500;

// Any of: the name contains `text`, the article number or the barcode begins with it.
Filter filterFor(const QString& text);
// Name ascending, then article number ascending.
QList<Order> defaultOrders();
// The search: `filter` (none asks for every article), `orders`, the limit.
SearchRequest request(const std::optional<Filter>& filter, const QList<Order>& orders);
// "500+" for a full answer, else the number.
QString countText(qsizetype count);

} // namespace articles_query
