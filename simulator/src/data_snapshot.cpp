/*
 * Turns the rows of ten tables into one JSON object, keyed by table and then by column name, and
 * writes such an object back inside one transaction. Both directions walk the same table list, and
 * toJson and fromJson form a pair: a value kind added to one needs its counterpart in the other.
 * Ids travel as ordinary columns, so references between rows survive a restore.
 */
#include "data_snapshot.h"

#include "sim_store.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace mwsim {

namespace {
const char* const snapshotTables[] = {"kv", "articles", "categories", "shortcuts", "clients", "companies",
                                      "users", "positions", "transactions", "einvoices"};
const char* const blobPrefix = "base64:";

Json toJson(const QVariant& value)
{
    // A NULL has to leave here, since the conversions below would turn it into 0 or an empty text.
    if (value.isNull()) return nullptr;
    switch (value.typeId()) {
    case QMetaType::QByteArray: return (QByteArray(blobPrefix) + value.toByteArray().toBase64()).toStdString();
    case QMetaType::LongLong:
    case QMetaType::Int: return value.toLongLong();
    case QMetaType::Double: return value.toDouble();
    default: return value.toString().toStdString();
    }
}

QVariant fromJson(const Json& value)
{
    if (value.is_null()) return QVariant();
    // is_number() is also true for integers, so they are tested first; read as doubles, ids above
    // 2^53 would lose digits.
    if (value.is_number_integer()) return QVariant(value.get<qlonglong>());
    if (value.is_number()) return QVariant(value.get<double>());
    const QByteArray text = QByteArray::fromStdString(value.get<std::string>());
    if (text.startsWith(blobPrefix)) return QByteArray::fromBase64(text.mid(qsizetype(strlen(blobPrefix))));
    return QString::fromUtf8(text);
}
} // namespace

QByteArray DataSnapshot::take(SimStore& store)
{
    Json out = Json::object();
    for (const char* table : snapshotTables) {
        QSqlQuery query = store.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        Json rows = Json::array();
        while (query.next()) {
            const QSqlRecord record = query.record();
            Json row = Json::object();
            for (int i = 0; i < record.count(); ++i) row[record.fieldName(i).toStdString()] = toJson(query.value(i));
            rows.push_back(row);
        }
        out[table] = rows;
    }
    return js::dump(out);
}

bool DataSnapshot::restore(SimStore& store, const QByteArray& snapshot)
{
    const Json data = js::parse(snapshot);
    // Input that is not a JSON object is refused before the first DELETE, so the stored rows stay.
    if (!data.is_object()) return false;
    store.begin();
    for (const char* table : snapshotTables) {
        // A table that the snapshot lacks is still emptied, and stays empty.
        store.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        const auto rows = data.find(table);
        if (rows == data.end() || !rows->is_array()) continue;
        for (const Json& row : *rows) {
            if (!row.is_object() || row.empty()) continue;
            QStringList columns;
            QStringList marks;
            QVariantList values;
            for (const auto& [column, value] : row.items()) {
                // Column names come from our own snapshot; anything else is refused.
                const QString name = QString::fromStdString(column);
                // Names are joined into the SQL text because placeholders can stand only for
                // values; a digit or a capital fails the pattern.
                static const QRegularExpression columnName(QRegularExpression::anchoredPattern(QStringLiteral("[a-z_]+")));
                if (!columnName.match(name).hasMatch()) continue;
                columns << name;
                marks << QStringLiteral("?");
                values << fromJson(value);
            }
            store.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(QLatin1String(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                       values);
        }
    }
    const bool committed = store.commit();
    store.refreshFoldedNames();
    return committed;
}

} // namespace mwsim
