/*
 * Answers HTTP requests for clients, companies, users and positions out of SQLite tables whose
 * data column holds the full JSON record. The install method binds paths to handlers, and the
 * handlers work through the store in the shared context. Clients are keyed by uuid and carry extra
 * search columns, which storeClient derives from the JSON and searchClients filters on. Users and
 * positions are keyed by an integer id and go through the same methods, told apart by the table
 * name. Companies are only read here.
 */
#include "routes_people.h"

#include "record_merge.h"
#include "search_filter.h"
#include "sync_mirror.h"

#include <QUuid>

namespace mwsim {

namespace {
// Text that is not JSON gives a discarded value instead of an exception.
Json readJson(const QVariant& data)
{
    return js::parse(data.toByteArray());
}

// SQL cannot bind a table name as a parameter, so it is written into the statement. The names come
// from the literals in install, not from a request.
QString table(const char* name)
{
    return QString::fromLatin1(name);
}
} // namespace

// The handlers keep this object or a pointer to its store, so both must outlive the router's use
// of them.
void PeopleRoutes::install(SimRouter& router)
{
    using Args = SimRouter::Args;
    SimStore* store = &m_ctx.store;
    router.post(QStringLiteral("clients/search"), [this](const SimRequest& r, const Args&) { return searchClients(r); });
    router.post(QStringLiteral("clients"), [this](const SimRequest& r, const Args&) { return saveClient(r, {}); });
    router.post(QStringLiteral("clients/{uuid}"), [this](const SimRequest& r, const Args& a) { return saveClient(r, a.at(0)); });
    router.del(QStringLiteral("clients/{uuid}"), [store](const SimRequest&, const Args& a) {
        // DELETE succeeds even when no row matches, so the row is counted first to tell an unknown
        // uuid apart with a 404.
        if (store->scalar(QStringLiteral("SELECT COUNT(*) FROM clients WHERE uuid = ?"), {a.at(0)}).toInt() == 0) {
            return SimResponse::notFound(QStringLiteral("Client"));
        }
        store->exec(QStringLiteral("DELETE FROM clients WHERE uuid = ?"), {a.at(0)});
        return SimResponse::json(Json::object());
    });
    router.post(QStringLiteral("clients/send-all-to-server"), [store](const SimRequest&, const Args&) {
        SyncMirror::push(*store, QStringLiteral("clients"));
        return SimResponse::json(Json::object());
    });
    router.post(QStringLiteral("clients/fetch-all-from-server"), [this](const SimRequest& r, const Args&) {
        // The sync flag is set only by the exact query value "true"; "1" or "True" counts as
        // false.
        const int count = SyncMirror::pull(m_ctx, QStringLiteral("clients"), r.queryFlag(QStringLiteral("sync")));
        return SimResponse::json(Json{{"count", count}});
    });
    router.del(QStringLiteral("clients"), [store](const SimRequest&, const Args&) {
        store->exec(QStringLiteral("DELETE FROM clients"));
        return SimResponse::json(Json::object());
    });
    router.post(QStringLiteral("companies"), [this](const SimRequest& r, const Args&) { return findCompanies(r); });

    // One word serves as both path and table name: "users" gives the routes users and users/{id}
    // over the table users. Another table of the same shape needs only another pair here.
    for (const auto& [name, what] : {std::pair{"users", QStringLiteral("User")}, std::pair{"positions", QStringLiteral("Position")}}) {
        // The pointer may be captured as it is because a string literal lasts as long as the
        // program. The label is a QString in a temporary list that ends with the loop, so each
        // handler captures its own copy.
        const char* t = name;
        const QString label = what;
        router.get(table(t), [this, t](const SimRequest&, const Args&) { return list(t); });
        router.get(table(t) + QStringLiteral("/{id}"), [this, t, label](const SimRequest&, const Args& a) { return getOne(t, a.at(0), label); });
        router.post(table(t), [this, t, label](const SimRequest& r, const Args&) { return save(t, r, {}, label); });
        router.post(table(t) + QStringLiteral("/{id}"), [this, t, label](const SimRequest& r, const Args& a) { return save(t, r, a.at(0), label); });
        router.del(table(t) + QStringLiteral("/{id}"), [this, t, label](const SimRequest&, const Args& a) { return remove(t, a.at(0), label); });
    }
}

SimResponse PeopleRoutes::searchClients(const SimRequest& request)
{
    // Maps request properties to columns. A search on clientName goes to name_fold, the
    // case-folded copy of the name; properties not listed here are read from the JSON in data.
    static const QMap<QString, QString> columns = {{QStringLiteral("uuid"), QStringLiteral("uuid")},
                                                   {QStringLiteral("clientNumber"), QStringLiteral("client_number")},
                                                   {QStringLiteral("clientName"), QStringLiteral("name_fold")}};
    SearchFilter filter;
    QString error;
    // Names match in any case, Cyrillic included, as in the article search.
    if (!SearchFilter::build(request.json(), columns, {}, &filter, &error, {QStringLiteral("name_fold")})) {
        return SimResponse::badRequest(error);
    }
    // The where text has its placeholders in the order of filter.bindings, so a condition with a
    // "?" added here needs its value at the matching position. Without a requested order the rows
    // are sorted by name.
    QString sql = QStringLiteral("SELECT data FROM clients WHERE ") + filter.where + QStringLiteral(" ORDER BY ")
                  + (filter.orderBy.isEmpty() ? QStringLiteral("name") : filter.orderBy);
    // A limit of 0 is a real limit and returns no rows; -1 means that none was asked for.
    if (filter.limit >= 0) sql += QStringLiteral(" LIMIT ") + QString::number(filter.limit);
    QSqlQuery query = m_ctx.store.exec(sql, filter.bindings);
    Json out = Json::array();
    while (query.next()) out.push_back(readJson(query.value(0)));
    return SimResponse::json(out);
}

// Creates a client when uuid is empty, otherwise replaces the existing one. The body is stored
// whole and not merged with the old record, so a key left out of an update is gone afterwards.
SimResponse PeopleRoutes::saveClient(const SimRequest& request, const QString& uuid)
{
    Json client = request.json();
    if (!client.is_object()) return SimResponse::badRequest(QStringLiteral("The client must be a JSON object"));
    if (!uuid.isEmpty()) {
        if (m_ctx.store.scalar(QStringLiteral("SELECT COUNT(*) FROM clients WHERE uuid = ?"), {uuid}).toInt() == 0) {
            return SimResponse::notFound(QStringLiteral("Client"));
        }
        // The uuid of the path wins over one in the body, so an update cannot land on another
        // client's row.
        client["uuid"] = js::s(uuid);
    } else if (js::str(client, "uuid").isEmpty()) {
        client["uuid"] = js::s(QUuid::createUuid().toString(QUuid::WithoutBraces));
    }
    // A missing status, or one that is not an integer such as "2" in quotes, becomes 1.
    if (!client.contains("status") || !client["status"].is_number_integer()) client["status"] = 1;
    // Checked before storeClient, so a refused client leaves the table untouched. The name is
    // looked up exactly as storeClient does it, and the two must stay alike.
    const QString name = js::str(client, "clientName", js::str(client, "client_name"));
    if (name.isEmpty()) return SimResponse::badRequest(QStringLiteral("The client needs a name"));
    storeClient(m_ctx.store, client);
    return SimResponse::json(client);
}

// Derives the search columns from the same JSON that goes into data, which keeps the two in step.
// The client must already have its uuid, as none is created here.
void PeopleRoutes::storeClient(SimStore& store, const Json& client)
{
    // client_name is used only when clientName is missing or not a string; an empty clientName
    // counts as present.
    const QString name = js::str(client, "clientName", js::str(client, "client_name"));
    // name_fold has to be folded the same way as SearchFilter folds the searched value, or names
    // would stop matching.
    store.exec(QStringLiteral("INSERT OR REPLACE INTO clients (uuid, client_number, name, data, name_fold) VALUES (?, ?, ?, ?, ?)"),
               {js::str(client, "uuid"), js::str(client, "clientNumber", js::str(client, "client_number")), name,
                QString::fromUtf8(js::dump(client)), name.toCaseFolded()});
}

// The identifiers are compared exactly in SQL and combined with AND, while the name is matched as
// a substring in the loop below.
SimResponse PeopleRoutes::findCompanies(const SimRequest& request)
{
    const Json search = request.json();
    if (!search.is_object()) return SimResponse::badRequest(QStringLiteral("The search must be a JSON object"));
    QStringList where;
    QVariantList bindings;
    const QString name = js::str(search, "name").trimmed();
    // These keys are written into the JSON path, so the list must stay fixed; only the values come
    // from the request. A value that is not a string reads as empty and is skipped.
    for (const char* key : {"taxId", "registrationId", "budgetId", "bankAccount"}) {
        const QString value = js::str(search, key).trimmed();
        if (value.isEmpty()) continue;
        where << QStringLiteral("json_extract(data, '$.%1') = ?").arg(QLatin1String(key));
        bindings << value;
    }
    // A search without any criterion finds nothing instead of returning the whole register.
    if (where.isEmpty() && name.isEmpty()) return SimResponse::json(Json::array());
    // With only a name given, every company is read and the loop does the filtering.
    if (where.isEmpty()) where << QStringLiteral("1 = 1");
    QSqlQuery query = m_ctx.store.exec(QStringLiteral("SELECT data FROM companies WHERE ") + where.join(QStringLiteral(" AND ")),
                                       bindings);
    // The cap of 50 counts matches, not rows read. A LIMIT in the statement would cut the rows
    // before the name check and could lose matches further down.
    Json out = Json::array();
    // Names match in any case, Cyrillic included, which SQLite's lower() does not fold.
    while (query.next() && out.size() < 50) {
        const Json company = readJson(query.value(0));
        if (name.isEmpty() || js::str(company, "name").contains(name, Qt::CaseInsensitive)) out.push_back(company);
    }
    return SimResponse::json(out);
}

SimResponse PeopleRoutes::list(const char* t)
{
    QSqlQuery query = m_ctx.store.exec(QStringLiteral("SELECT id, data FROM %1 ORDER BY id").arg(table(t)));
    Json out = Json::array();
    while (query.next()) {
        Json record = readJson(query.value(1));
        // The id column is the authority and overrides any id inside the stored JSON.
        record["id"] = query.value(0).toLongLong();
        out.push_back(record);
    }
    return SimResponse::json(out);
}

SimResponse PeopleRoutes::getOne(const char* t, const QString& id, const QString& what)
{
    // An id that is not a number converts to 0 and so looks for row 0. An invalid result is taken
    // to mean that there is no such row.
    const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM %1 WHERE id = ?").arg(table(t)), {id.toLongLong()});
    if (!data.isValid()) return SimResponse::notFound(what);
    Json record = readJson(data);
    record["id"] = id.toLongLong();
    return SimResponse::json(record);
}

// Creates a record when id is empty, otherwise merges the body into the stored one. Both paths end
// in the same UPDATE.
SimResponse PeopleRoutes::save(const char* t, const SimRequest& request, const QString& id, const QString& what)
{
    const Json incoming = request.json();
    if (!incoming.is_object()) return SimResponse::badRequest(what + QStringLiteral(" must be a JSON object"));
    Json record = incoming;
    qlonglong key = 0;
    if (!id.isEmpty()) {
        key = id.toLongLong();
        const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM %1 WHERE id = ?").arg(table(t)), {key});
        if (!data.isValid()) return SimResponse::notFound(what);
        // The "properties" query value is handed to mergeRecord along with the stored and the
        // incoming record.
        record = mergeRecord(readJson(data), incoming, request.queryValue(QStringLiteral("properties")));
    } else {
        // The JSON must contain its own id, which is known only after the insert. An empty record
        // therefore reserves the row, and the UPDATE below fills it.
        QSqlQuery insert = m_ctx.store.exec(QStringLiteral("INSERT INTO %1 (data) VALUES ('{}')").arg(table(t)));
        key = insert.lastInsertId().toLongLong();
    }
    // Set after the merge, so an id sent in the body cannot change the record's key.
    record["id"] = key;
    m_ctx.store.exec(QStringLiteral("UPDATE %1 SET data = ? WHERE id = ?").arg(table(t)), {QString::fromUtf8(js::dump(record)), key});
    return SimResponse::json(record);
}

SimResponse PeopleRoutes::remove(const char* t, const QString& id, const QString& what)
{
    if (m_ctx.store.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(table(t)), {id.toLongLong()}).toInt() == 0) {
        return SimResponse::notFound(what);
    }
    m_ctx.store.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table(t)), {id.toLongLong()});
    return SimResponse::json(Json::object());
}

} // namespace mwsim
