/*
 * Compares the catalogue's categories with the top-level tiles and adds or deletes category tiles
 * through the middleware. Every operation reads its lists afresh and turns a failed read into an
 * empty optional or an aborted outcome before anything is written. addAll() and addMissing()
 * differ only in the list they hand to addTiles(). Writes go one at a time, and a refused one is
 * counted without stopping the rest.
 */
#include "screens/sales/tiles/category_auto_fill.h"

#include "screens/sales/tiles/shortcut_tiles.h"
#include "utils/pos_mw_utils.h"

#include <QDebug>
#include <QSet>

namespace category_auto_fill {

namespace {

QCoro::Task<std::optional<QList<Category>>> allCategories()
{
    // getCategories() reports failure by throwing, whereas the tile list comes as an optional.
    // Catching here gives the callers one way to test both.
    try {
        QList<Category> categories = co_await PosMwUtils::getCategories();
        co_return categories;
    } catch (const std::exception& e) {
        qWarning().noquote() << "categories could not be read:" << e.what();
        co_return std::nullopt;
    }
}

QSet<QString> tiledUuids(const QList<Shortcut>& tiles)
{
    QSet<QString> out;
    for (const Shortcut& tile : tiles) {
        if (tile.articleUuid && !tile.articleUuid->isEmpty())
            out.insert(*tile.articleUuid);
    }
    return out;
}

QList<Category> without(const QList<Category>& categories, const QSet<QString>& uuids)
{
    QList<Category> out;
    for (const Category& category : categories) {
        // A category without a uuid is looked up as an empty string, which tiledUuids() never
        // inserts, so it counts as missing.
        if (!uuids.contains(category.uuid.value_or(QString())))
            out.append(category);
    }
    return out;
}

QCoro::Task<Outcome> addTiles(QList<Category> categories)
{
    Outcome outcome;
    const std::optional<QList<Shortcut>> top = co_await PosMwUtils::getShortcutsOrNone();
    if (!top) {
        outcome.aborted = true;
        co_return outcome;
    }
    // Finds the highest position in use, a tile without one counting as 0. With positions 2, 5 and
    // none, the new tiles start at 6.
    qint64 position = 0;
    for (const Shortcut& tile : *top)
        position = std::max(position, tile.position.value_or(0));
    for (const Category& category : categories) {
        // The position advances before the request, so a refused tile leaves a gap and the next
        // one does not reuse its number.
        Shortcut tile = shortcut_tiles::categoryTile(category, std::nullopt, ++position);
        const std::optional<Shortcut> stored = co_await PosMwUtils::addShortcut(tile);
        if (stored)
            ++outcome.done;
        else
            ++outcome.failed;
    }
    co_return outcome;
}

} // namespace

QCoro::Task<std::optional<QList<Category>>> missingCategories()
{
    const std::optional<QList<Category>> categories = co_await allCategories();
    if (!categories)
        co_return std::nullopt;
    // Read only once the categories are known, so a failure there costs no second request.
    const std::optional<QList<Shortcut>> top = co_await PosMwUtils::getShortcutsOrNone();
    if (!top)
        co_return std::nullopt;
    QList<Category> missing = without(*categories, tiledUuids(*top));
    co_return missing;
}

QCoro::Task<std::optional<Counts>> counts()
{
    const std::optional<QList<Category>> categories = co_await allCategories();
    if (!categories)
        co_return std::nullopt;
    const std::optional<QList<Category>> missing = co_await missingCategories();
    if (!missing)
        co_return std::nullopt;
    Counts result { int(categories->size()), int(missing->size()) };
    co_return result;
}

QCoro::Task<Outcome> addAll()
{
    std::optional<QList<Category>> categories = co_await allCategories();
    if (!categories) {
        Outcome outcome;
        outcome.aborted = true;
        co_return outcome;
    }
    Outcome outcome = co_await addTiles(std::move(*categories));
    co_return outcome;
}

QCoro::Task<Outcome> addMissing()
{
    std::optional<QList<Category>> missing = co_await missingCategories();
    if (!missing) {
        Outcome outcome;
        outcome.aborted = true;
        co_return outcome;
    }
    Outcome outcome = co_await addTiles(std::move(*missing));
    co_return outcome;
}

QCoro::Task<Outcome> deleteAll()
{
    Outcome outcome;
    const std::optional<QList<Category>> categories = co_await allCategories();
    std::optional<QList<Shortcut>> top;
    if (categories)
        top = co_await PosMwUtils::getShortcutsOrNone();
    // Both lists are needed before the first deletion; a partial read deletes nothing.
    if (!categories || !top) {
        outcome.aborted = true;
        co_return outcome;
    }
    QSet<QString> uuids;
    for (const Category& category : *categories)
        uuids.insert(category.uuid.value_or(QString()));
    for (const Shortcut& tile : *top) {
        // The empty check matters: a category without a uuid puts an empty string into the set,
        // and tiles with an empty article uuid would then match and be deleted. A tile without an
        // id cannot be named in a delete request, so it is skipped and counted neither as done nor
        // as failed.
        if (!tile.id || !tile.articleUuid || tile.articleUuid->isEmpty()
            || !uuids.contains(*tile.articleUuid))
            continue;
        if (co_await PosMwUtils::deleteShortcut(*tile.id))
            ++outcome.done;
        else
            ++outcome.failed;
    }
    co_return outcome;
}

} // namespace category_auto_fill
