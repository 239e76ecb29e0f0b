/*
 * Builds the search behind the client list: a text becomes five conditions joined by "OR", a
 * direction becomes one order on the name, and both go into a request with a fixed limit.
 */
#include "screens/catalogue/clients/clients_query.h"

namespace clients_query {

Filter filterFor(const QString& text)
{
    // For example, "ab c" becomes "%ab c%".
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    Filter filter;
    filter.type = QStringLiteral("OR");
    for (const char* property : { "clientName", "clientNumber", "identificationNumber", "email", "phone" })
        filter.conditions.append(Condition { QString::fromLatin1(property), QStringLiteral("~"), pattern });
    return filter;
}

QList<Order> ordersFor(bool descending)
{
    return { Order { QStringLiteral("clientName"), descending ? QStringLiteral("-") : QStringLiteral("+") } };
}

SearchRequest request(const std::optional<Filter>& filter, const QList<Order>& orders)
{
    SearchRequest request;
    request.filter = filter;
    request.order = orders;
    request.limit = kLimit;
    return request;
}

QString countText(qsizetype count)
{
    // 499 shows as "499" but 500 as "500+", since a full answer may have left clients out.
    return count >= kLimit ? QString::number(kLimit) + QLatin1Char('+') : QString::number(count);
}

} // namespace clients_query
