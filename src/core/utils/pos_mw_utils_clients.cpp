// Client and company-register endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/collection_sync.h"
#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/record_address.h"

namespace {

// Searches, stores and deletes clients and looks up companies through the middleware, leaving bulk
// transfers to collection_sync. Failure styles differ, so callers must check by method:
// searchClients throws, addClient and deleteClient return false, and findCompany returns null.
const QString kClients = QStringLiteral("clients");

} // namespace

QCoro::Task<QList<Client>> PosMwUtils::searchClients(SearchRequest request)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(
        address(QStringLiteral("clients/search")), request.toJson());
    http_failure::throwIfFailed(response);
    co_return json::readList<Client>(mw_answer::value(response), &Client::fromJson);
}

QCoro::Task<bool> PosMwUtils::addClient(Client client, bool update)
{
    // A plain add posts to the collection path even when the client already has a uuid; only
    // update selects the record's own path.
    QString path = kClients;
    if (update) {
        // Guards the dereference below. False here means that nothing was sent, which the caller
        // can't tell from a failed request.
        if (!record_address::hasKey(client.uuid))
            co_return false;
        path = record_address::path(kClients, *client.uuid);
    }
    const HttpResponse response = co_await HttpUtils::postFromApi(address(path), client.toJson());
    co_return response.isSuccess();
}

QCoro::Task<bool> PosMwUtils::deleteClient(Client client)
{
    if (!record_address::hasKey(client.uuid))
        co_return false;
    const HttpResponse response = co_await HttpUtils::deleteFromApi(address(record_address::path(kClients, *client.uuid)));
    co_return response.isSuccess();
}

QCoro::Task<void> PosMwUtils::sendAllClientsToServer()
{
    return collection_sync::sendAll(kClients);
}

QCoro::Task<qint64> PosMwUtils::fetchAllClients(bool sync)
{
    return collection_sync::fetchAll(kClients, sync);
}

QCoro::Task<void> PosMwUtils::deleteAllClients()
{
    return collection_sync::deleteAll(kClients);
}

QCoro::Task<std::optional<QList<CompanySearch>>> PosMwUtils::findCompany(CompanySearch search)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(address(QStringLiteral("companies")), search.toJson());
    // Null marks a failed lookup, which keeps it apart from a successful one with an empty list.
    if (!response.isSuccess())
        co_return std::nullopt;
    co_return json::readList<CompanySearch>(mw_answer::value(response), &CompanySearch::fromJson);
}
