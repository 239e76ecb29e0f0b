/*
 * Turns the typed text, an order and the fixed limit into a search request, and a row count into
 * its label. The functions keep no state.
 */
#include "widgets/articles/articles_query.h"

namespace articles_query {

Filter filterFor(const QString& text)
{
    Filter filter;
    filter.type = QStringLiteral("OR");
    const QString like = QStringLiteral("~");
    // For the text "12" the name pattern is "%12%", and the patterns for articleId and gtin are
    // "12%".
    filter.conditions = { Condition { QStringLiteral("name"), like, QLatin1Char('%') + text + QLatin1Char('%') },
        Condition { QStringLiteral("articleId"), like, text + QLatin1Char('%') },
        Condition { QStringLiteral("gtin"), like, text + QLatin1Char('%') } };
    return filter;
}

QList<Order> defaultOrders()
{
    return { Order { QStringLiteral("name"), QStringLiteral("+") },
        Order { QStringLiteral("articleId"), QStringLiteral("+") } };
}

SearchRequest request(const std::optional<Filter>& filter, const QList<Order>& orders)
{
    SearchRequest request;
    request.filter = filter;
    // An empty list leaves the request's order as it was constructed.
    if (!orders.isEmpty())
        request.order = orders;
    request.limit = kLimit;
    return request;
}

QString countText(qsizetype count)
{
    // 499 gives "499", 500 gives "500+".
    return count >= kLimit ? QString::number(kLimit) + QLatin1Char('+') : QString::number(count);
}

} // namespace articles_query
