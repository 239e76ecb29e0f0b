// Home tile (shortcut) endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/http_utils.h"
#include "utils/mw_answer.h"
#include "utils/record_address.h"

namespace {

// Reads, stores and deletes home tiles through the middleware. Adding and updating share
// postShortcut and differ in the path. A failed request gives null or false, except in
// getShortcuts, which turns the null of getShortcutsOrNone into an empty list.
const QString kShortcuts = QStringLiteral("articles/shortcuts");

QCoro::Task<std::optional<Shortcut>> postShortcut(QString path, Shortcut shortcut)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(PosMwUtils::address(path), shortcut.toJson());
    if (!response.isSuccess())
        co_return std::nullopt;
    co_return mw_answer::record<Shortcut>(response);
}

} // namespace

QCoro::Task<QList<Shortcut>> PosMwUtils::getShortcuts(std::optional<qint64> parentId)
{
    // Callers that must tell a failed request from an empty level need getShortcutsOrNone instead.
    const std::optional<QList<Shortcut>> tiles = co_await getShortcutsOrNone(parentId);
    co_return tiles.value_or(QList<Shortcut> {});
}

QCoro::Task<std::optional<QList<Shortcut>>> PosMwUtils::getShortcutsOrNone(std::optional<qint64> parentId)
{
    QString path = kShortcuts;
    // Tests for presence, not value, so a parent id of 0 is sent too. Id 5 gives
    // "articles/shortcuts?parentId=5".
    if (parentId)
        path += QStringLiteral("?parentId=") + QString::number(*parentId);
    const HttpResponse response = co_await HttpUtils::getFromApi(address(path));
    if (!response.isSuccess())
        co_return std::nullopt;
    co_return json::readList<Shortcut>(mw_answer::value(response), &Shortcut::fromJson);
}

QCoro::Task<std::optional<Shortcut>> PosMwUtils::addShortcut(Shortcut shortcut)
{
    return postShortcut(kShortcuts, std::move(shortcut));
}

QCoro::Task<std::optional<Shortcut>> PosMwUtils::updateShortcuts(Shortcut shortcut, QStringList items)
{
    // Without an id nothing is sent, and the null looks like that of a failed request.
    if (!shortcut.id)
        co_return std::nullopt;
    // Must be built before the shortcut is moved into postShortcut.
    const QString path = record_address::withProperties(record_address::path(kShortcuts, *shortcut.id), items);
    co_return co_await postShortcut(path, std::move(shortcut));
}

QCoro::Task<bool> PosMwUtils::deleteShortcut(qint64 id)
{
    const HttpResponse response = co_await HttpUtils::deleteFromApi(address(record_address::path(kShortcuts, id)));
    co_return response.isSuccess();
}
