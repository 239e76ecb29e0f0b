/*
 * Copies whole record sets between the local tables and remote_records, a table in the same store
 * that plays the server. Pushing replaces all rows of one kind there; pulling reads them back and
 * hands each to the storing code for that kind. Both write inside a transaction.
 */
#include "sync_mirror.h"

#include "routes_catalogue.h"
#include "routes_people.h"
#include "sim_context.h"

namespace mwsim {

namespace {
// The local table of a kind; kinds come from the simulator's own routes only.
QString tableOf(const QString& kind)
{
    // A table name cannot be bound as a parameter, so callers splice this result into SQL; it must
    // stay one of these fixed words.
    if (kind == QLatin1String("articles")) return QStringLiteral("articles");
    if (kind == QLatin1String("categories")) return QStringLiteral("categories");
    return QStringLiteral("clients");
}
} // namespace

void SyncMirror::push(SimStore& store, const QString& kind)
{
    store.begin();
    // Clearing the kind first makes records deleted locally vanish from the remote copy too.
    store.exec(QStringLiteral("DELETE FROM remote_records WHERE kind = ?"), {kind});
    store.exec(QStringLiteral("INSERT INTO remote_records (kind, uuid, data) SELECT ?, uuid, data FROM ") + tableOf(kind), {kind});
    store.commit();
}

int SyncMirror::pull(SimContext& ctx, const QString& kind, bool changedOnly)
{
    SimStore& store = ctx.store;
    QString sql = QStringLiteral("SELECT r.data FROM remote_records r LEFT JOIN %1 l ON l.uuid = r.uuid WHERE r.kind = ?")
                      .arg(tableOf(kind));
    // A record missing locally joins as NULL, and NULL <> x is not true, hence the separate IS
    // NULL test.
    if (changedOnly) sql += QStringLiteral(" AND (l.data IS NULL OR l.data <> r.data)");
    QSqlQuery query = store.exec(sql, {kind});
    // Read all rows before writing, since the loop below changes the table this query joins.
    QList<QByteArray> records;
    while (query.next()) records.append(query.value(0).toByteArray());
    store.begin();
    for (const QByteArray& data : std::as_const(records)) {
        const Json record = js::parse(data);
        if (!record.is_object()) continue;
        if (kind == QLatin1String("articles")) {
            CatalogueRoutes::storeArticle(ctx, record);
        } else if (kind == QLatin1String("categories")) {
            store.exec(QStringLiteral("INSERT OR REPLACE INTO categories (uuid, data) VALUES (?, ?)"),
                       {js::str(record, "uuid"), QString::fromUtf8(data)});
        } else {
            PeopleRoutes::storeClient(store, record);
        }
    }
    store.commit();
    return int(records.size());
}

} // namespace mwsim
