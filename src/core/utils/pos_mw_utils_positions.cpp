// Hospitality table and customer-display endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/record_address.h"

namespace {

// Reads, stores and deletes table records through the middleware and forwards display events.
// Methods that return one table pass their answer through positionAnswer, which turns a failed
// request into null. Deleting and display events report only success or failure.
const QString kPositions = QStringLiteral("positions");

// Checks the status before parsing, so the body of a failure answer is never read as a table.
std::optional<Position> positionAnswer(const HttpResponse& response)
{
    if (!response.isSuccess())
        return std::nullopt;
    return mw_answer::record<Position>(response);
}

} // namespace

QCoro::Task<QList<Position>> PosMwUtils::getPositions()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(kPositions));
    // A failed request looks the same to the caller as a middleware without tables.
    if (!response.isSuccess())
        co_return QList<Position> {};
    co_return json::readList<Position>(mw_answer::value(response), &Position::fromJson);
}

QCoro::Task<std::optional<Position>> PosMwUtils::getPosition(qint64 id)
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(record_address::path(kPositions, id)));
    co_return positionAnswer(response);
}

QCoro::Task<std::optional<Position>> PosMwUtils::addPosition(Position position)
{
    // Goes to the collection path even if the position already carries an id.
    const HttpResponse response = co_await HttpUtils::postFromApi(address(kPositions), position.toJson());
    co_return positionAnswer(response);
}

QCoro::Task<std::optional<Position>> PosMwUtils::updatePosition(Position position, QStringList items)
{
    // Without its id the table has no address of its own ("positions/" is the collection).
    if (!position.id)
        co_return std::nullopt;
    // The items only shape the address; the body below is still the whole position.
    const QString path = record_address::withProperties(record_address::path(kPositions, *position.id), items);
    const HttpResponse response = co_await HttpUtils::postFromApi(address(path), position.toJson());
    co_return positionAnswer(response);
}

QCoro::Task<bool> PosMwUtils::deletePosition(qint64 id)
{
    // The id is a plain number here, so no presence check is needed as in updatePosition.
    const HttpResponse response = co_await HttpUtils::deleteFromApi(address(record_address::path(kPositions, id)));
    co_return response.isSuccess();
}

QCoro::Task<bool> PosMwUtils::postDisplayEvent(Json event)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(address(QStringLiteral("display/event")), std::move(event));
    co_return response.isSuccess();
}
