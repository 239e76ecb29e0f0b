#pragma once

#include "models/api_request/search_request.h"

#include <QList>
#include <QString>

#include <optional>

// The client list's search: what it asks the middleware and how it shows the size of the answer.
namespace clients_query {

// The most clients one search returns; a full answer shows its count as "500+".
inline constexpr int kLimit = 500;

// Any of name, buyer identification, registration number, e-mail or phone contains `text`, taken
// as typed (blanks kept). An empty text gives the same five conditions with "%%".
Filter filterFor(const QString& text);
// One order on the name: "-" when descending, "+" otherwise.
QList<Order> ordersFor(bool descending);
// The search: `filter` (none asks for every client), `orders`, the limit.
SearchRequest request(const std::optional<Filter>& filter, const QList<Order>& orders);
// "500+" for a full answer, else the number.
QString countText(qsizetype count);

} // namespace clients_query
