// Cashier (user) endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/record_address.h"

namespace {

const QString kUsers = QStringLiteral("users");

// Automatic login always takes the first cashier.
constexpr qint64 kFirstUserId = 1;

// The common ending of the calls that answer with one cashier: the status is checked before the
// body is decoded, so a failed request becomes nullopt and its error detail is dropped.
std::optional<Cashier> cashierAnswer(const HttpResponse& response)
{
    if (!response.isSuccess())
        return std::nullopt;
    return mw_answer::record<Cashier>(response);
}

} // namespace

QCoro::Task<QList<Cashier>> PosMwUtils::getUsers()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(kUsers));
    // A failed request gives an empty list, which a caller cannot tell from a successful answer
    // without cashiers.
    if (!response.isSuccess())
        co_return QList<Cashier> {};
    co_return json::readList<Cashier>(mw_answer::value(response), &Cashier::fromJson);
}

QCoro::Task<std::optional<Cashier>> PosMwUtils::getUser()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(record_address::path(kUsers, kFirstUserId)));
    co_return cashierAnswer(response);
}

QCoro::Task<std::optional<Cashier>> PosMwUtils::addUser(Cashier cashier)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(address(kUsers), cashier.toJson());
    co_return cashierAnswer(response);
}

QCoro::Task<std::optional<Cashier>> PosMwUtils::updateUser(Cashier cashier, QStringList properties)
{
    // The id is dereferenced below, so a cashier without one is refused before anything is sent,
    // with the same nullopt as a failed request.
    if (!cashier.id)
        co_return std::nullopt;
    // Id 7 with the property "name" gives "users/7?properties=name"; an empty list leaves
    // "users/7".
    const QString path = record_address::withProperties(record_address::path(kUsers, *cashier.id), properties);
    const HttpResponse response = co_await HttpUtils::postFromApi(address(path), cashier.toJson());
    co_return cashierAnswer(response);
}

QCoro::Task<bool> PosMwUtils::deleteUser(qint64 id)
{
    const HttpResponse response = co_await HttpUtils::deleteFromApi(address(record_address::path(kUsers, id)));
    co_return response.isSuccess();
}
