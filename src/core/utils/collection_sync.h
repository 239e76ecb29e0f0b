#pragma once

#include <QCoroTask>
#include <QString>

// The three whole-collection operations that the middleware offers for articles, categories and
// clients alike; `collection` is the collection's path ("articles", "articles/categories",
// "clients"). All throw ErrorException on an answer outside 200..299.
namespace collection_sync {

// POST "<collection>/send-all-to-server" with the body null: the middleware sends every record of
// the kind to its server. Its answer is not read.
QCoro::Task<void> sendAll(QString collection);

// POST "<collection>/fetch-all-from-server", "?sync=true" when asked: the middleware fetches the
// records from its server. The answer's "count".
QCoro::Task<qint64> fetchAll(QString collection, bool sync);

// DELETE "<collection>": removes every record of the kind.
QCoro::Task<void> deleteAll(QString collection);

} // namespace collection_sync
