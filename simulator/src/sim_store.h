#pragma once

#include "sim_json.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace mwsim {

// The simulator's state in SQLite: in memory, or in a file so that a demo shop keeps its data.
// Records are kept as their JSON text next to the columns that searches need (indexed).
class SimStore
{
public:
    SimStore();
    ~SimStore();
    SimStore(const SimStore&) = delete;
    SimStore& operator=(const SimStore&) = delete;

    // ":memory:" or a file path. Creates the schema when missing.
    bool open(const QString& path, QString* error);

    // Runs one statement with positional bindings; logs and returns an inactive query on failure.
    QSqlQuery exec(const QString& sql, const QVariantList& bindings = {});
    // The first column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& bindings = {});

    bool begin();
    bool commit();

    // A small key/value table for the settings map, the device record and the fiscal state.
    Json value(const QString& key, const Json& fallback = nullptr);
    void setValue(const QString& key, const Json& value);

    // Removes every row of every table (the schema stays).
    void clear();

    QSqlDatabase& database() { return m_db; }

    // Fills the case-folded client names where they are missing (older files, restored backups).
    void refreshFoldedNames();

private:
    void createSchema();

    QString m_connection;
    QSqlDatabase m_db;
};

} // namespace mwsim
