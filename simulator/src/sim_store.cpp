/*
 * Holds the simulator's records in one SQLite connection and runs all its statements through
 * exec(), which logs failures instead of throwing. Opening the store creates or upgrades the
 * schema, so open() must succeed before anything else is called. The key/value calls and the
 * schema steps are built on the same exec().
 */
#include "sim_store.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QUuid>

namespace mwsim {

Q_LOGGING_CATEGORY(lcStore, "mwsim.store")

namespace {
// Run in order on each open, so a table must stand before its indexes. IF NOT EXISTS leaves an
// existing table as it is: a column added here does not reach older files without a step like the
// one in createSchema().
const char* const schema[] = {
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS articles (uuid TEXT PRIMARY KEY, article_id INTEGER, name TEXT, "
    "name_fold TEXT, gtin TEXT, category_uuid TEXT, image BLOB, data TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS articles_article_id ON articles(article_id)",
    "CREATE INDEX IF NOT EXISTS articles_name ON articles(name_fold)",
    // The article list's search (name contains, number or barcode begins with) in name order reads
    // this index alone: no row is fetched to be tested, only the 500 that are answered.
    "CREATE INDEX IF NOT EXISTS articles_search ON articles(name_fold, article_id, gtin)",
    "CREATE INDEX IF NOT EXISTS articles_gtin ON articles(gtin)",
    "CREATE INDEX IF NOT EXISTS articles_category ON articles(category_uuid)",
    "CREATE TABLE IF NOT EXISTS categories (uuid TEXT PRIMARY KEY, data TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS shortcuts (id INTEGER PRIMARY KEY AUTOINCREMENT, parent_id INTEGER, "
    "data TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS clients (uuid TEXT PRIMARY KEY, client_number TEXT, name TEXT, "
    "data TEXT NOT NULL, name_fold TEXT)",
    "CREATE INDEX IF NOT EXISTS clients_number ON clients(client_number)",
    "CREATE TABLE IF NOT EXISTS companies (id INTEGER PRIMARY KEY AUTOINCREMENT, data TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, data TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS positions (id INTEGER PRIMARY KEY AUTOINCREMENT, data TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS transactions (number TEXT PRIMARY KEY, seq INTEGER NOT NULL, "
    "invoice_type INTEGER, transaction_type INTEGER, sdc_time TEXT, amount REAL, buyer_id TEXT, "
    "referent TEXT, data TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS transactions_seq ON transactions(seq)",
    "CREATE INDEX IF NOT EXISTS transactions_time ON transactions(sdc_time)",
    "CREATE TABLE IF NOT EXISTS einvoices (kind TEXT NOT NULL, id INTEGER NOT NULL, "
    "data TEXT NOT NULL, PRIMARY KEY (kind, id))",
    "CREATE TABLE IF NOT EXISTS backups (cloud INTEGER NOT NULL, name TEXT NOT NULL, created TEXT, data BLOB, PRIMARY KEY (cloud, name))",
    "CREATE TABLE IF NOT EXISTS remote_records (kind TEXT NOT NULL, uuid TEXT NOT NULL, data TEXT NOT NULL, "
    "PRIMARY KEY (kind, uuid))",
    "CREATE TABLE IF NOT EXISTS request_ids (request_id TEXT PRIMARY KEY, status INTEGER, "
    "content_type TEXT, body BLOB)",
};
// The tables emptied by clear(). A table added to the schema must be named here too, or its rows
// survive a reset.
const char* const tables[] = {"kv", "articles", "categories", "shortcuts", "clients", "companies",
                              "users", "positions", "transactions", "einvoices", "backups",
                              "remote_records", "request_ids"};
} // namespace

// Qt keeps connections in a registry by name, so a random name lets several stores live in one
// process without replacing each other's connection.
SimStore::SimStore()
    : m_connection(QStringLiteral("mwsim-") + QUuid::createUuid().toString(QUuid::Id128))
{
}

SimStore::~SimStore()
{
    if (m_db.isValid()) m_db.close();
    // Qt wants no handle left on a connection when it is removed, so the member is emptied first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

bool SimStore::open(const QString& path, QString* error)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(path);
    if (!m_db.open()) {
        if (error) *error = m_db.lastError().text();
        return false;
    }
    // An in-memory database has no write-ahead log and keeps its own journal mode, so this line
    // matters for files only.
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    createSchema();
    return true;
}

void SimStore::createSchema()
{
    for (const char* statement : schema) exec(QString::fromLatin1(statement));
    // Files written before client names were folded get the column now.
    bool hasFold = false;
    // Column 1 of each table_info row is the column's name.
    QSqlQuery columns = exec(QStringLiteral("PRAGMA table_info(clients)"));
    while (columns.next()) hasFold = hasFold || columns.value(1).toString() == QLatin1String("name_fold");
    if (!hasFold) exec(QStringLiteral("ALTER TABLE clients ADD COLUMN name_fold TEXT"));
    // Not part of the schema list, because in an older file the column exists only after the ALTER
    // above.
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS clients_name ON clients(name_fold)"));
    refreshFoldedNames();
}

void SimStore::refreshFoldedNames()
{
    // SQLite's lower() folds ASCII only: the folded names are written here.
    QSqlQuery missing = exec(QStringLiteral("SELECT uuid, name FROM clients WHERE name_fold IS NULL"));
    // The rows are collected first, so the table is not updated while the SELECT is still being
    // read. As an example, "ŠKOLA" is stored as "škola", where lower() would leave the "Š".
    QList<QPair<QString, QString>> rows;
    while (missing.next()) rows.append({missing.value(0).toString(), missing.value(1).toString()});
    for (const auto& [uuid, name] : rows) {
        exec(QStringLiteral("UPDATE clients SET name_fold = ? WHERE uuid = ?"), {name.toCaseFolded(), uuid});
    }
}

// Values are bound in order to the question marks, so their number must match. The result stands
// before its first row: callers must call next() before reading, and next() returns false for a
// failed statement too.
QSqlQuery SimStore::exec(const QString& sql, const QVariantList& bindings)
{
    QSqlQuery query(m_db);
    if (!query.prepare(sql)) {
        qCWarning(lcStore) << "prepare failed:" << query.lastError().text() << sql;
        return query;
    }
    for (const QVariant& value : bindings) query.addBindValue(value);
    if (!query.exec()) qCWarning(lcStore) << "exec failed:" << query.lastError().text() << sql;
    return query;
}

QVariant SimStore::scalar(const QString& sql, const QVariantList& bindings)
{
    QSqlQuery query = exec(sql, bindings);
    return query.next() ? query.value(0) : QVariant();
}

// Statements outside begin() and commit() are each committed on their own, so grouping matters for
// speed as well as for all-or-nothing changes.
bool SimStore::begin()
{
    return m_db.transaction();
}

bool SimStore::commit()
{
    return m_db.commit();
}

// The fallback serves for a missing key and for text that does not parse. A stored JSON null is
// returned as null, not replaced by the fallback.
Json SimStore::value(const QString& key, const Json& fallback)
{
    const QVariant stored = scalar(QStringLiteral("SELECT value FROM kv WHERE key = ?"), {key});
    if (!stored.isValid()) return fallback;
    Json parsed = js::parse(stored.toByteArray());
    return parsed.is_discarded() ? fallback : parsed;
}

void SimStore::setValue(const QString& key, const Json& value)
{
    exec(QStringLiteral("INSERT INTO kv (key, value) VALUES (?, ?) "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
         {key, QString::fromUtf8(js::dump(value))});
}

// One transaction covers all the deletes, so they take effect together.
void SimStore::clear()
{
    begin();
    for (const char* table : tables) exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // SQLite keeps the last AUTOINCREMENT ids in this table. Emptying it makes new ids start at 1
    // again, so a reseeded store numbers its records as a new one does.
    exec(QStringLiteral("DELETE FROM sqlite_sequence"));
    commit();
}

} // namespace mwsim
