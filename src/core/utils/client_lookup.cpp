/*
 * Looks up clients by building a one-condition search request and handing it to the middleware's
 * client search.
 */
#include "utils/client_lookup.h"

#include "models/api_request/search_request.h"
#include "utils/pos_mw_utils.h"

QCoro::Task<QList<Client>> ClientLookup::getByProperty(QString value)
{
    Filter filter;
    filter.type = QStringLiteral("AND");
    filter.conditions = { Condition { QStringLiteral("clientNumber"), QStringLiteral("~"), value } };
    SearchRequest request;
    request.filter = std::move(filter);
    co_return co_await PosMwUtils::searchClients(std::move(request));
}

QCoro::Task<QList<Client>> ClientLookup::getByClientNumber(QString value)
{
    // Not a coroutine itself: it hands on the task of the other method.
    return getByProperty(std::move(value));
}
