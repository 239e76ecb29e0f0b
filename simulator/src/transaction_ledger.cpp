/*
 * Keeps each fiscal transaction as one row: the full JSON in data, plus columns copied out of it
 * when it is stored. Lookups parse data back into JSON, while the search filters mostly on the
 * columns and reaches into the JSON only for payment types. The order of rows comes from seq, the
 * response's totalCounter, not from the time of storing.
 */
#include "transaction_ledger.h"

#include "fiscal_codes.h"
#include "sim_store.h"

#include <QDateTime>

namespace mwsim {

namespace {
// The local time of the signature without its offset, as the search lines carry it.
QString localTime(const QString& sdcDateTime)
{
    // The format drops the offset without converting the clock time: 10:20:30.123+02:00 becomes
    // 10:20:30.123. Text that does not parse is kept unchanged.
    const QDateTime time = QDateTime::fromString(sdcDateTime, Qt::ISODateWithMs);
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) : sdcDateTime;
}

QStringList names(const Json& filter, const char* key)
{
    // A missing key or a value that is no array gives an empty list, which search() takes as no
    // restriction. Entries that are not strings are skipped.
    QStringList out;
    const auto it = filter.find(key);
    if (it == filter.end() || !it->is_array()) return out;
    for (const Json& name : *it) {
        if (name.is_string()) out << QString::fromStdString(name.get<std::string>());
    }
    return out;
}
} // namespace

void TransactionLedger::store(const Json& transaction)
{
    // at() throws when either half is missing, so nothing is written for an incomplete
    // transaction.
    const Json& request = transaction.at("invoiceRequest");
    const Json& response = transaction.at("invoiceResponse");
    const QString number = js::str(response, "invoiceNumber");
    // A request without a type is filed as a Normal Sale. The type columns hold the codes from
    // fiscal_codes, and search() must translate its filter names through the same functions to
    // match them.
    m_store.exec(QStringLiteral("INSERT OR REPLACE INTO transactions (number, seq, invoice_type, transaction_type, "
                                "sdc_time, amount, buyer_id, referent, data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {number, qlonglong(js::num(response, "totalCounter")),
                  fiscal_codes::invoiceType(js::str(request, "invoiceType", QStringLiteral("Normal"))),
                  fiscal_codes::transactionType(js::str(request, "transactionType", QStringLiteral("Sale"))),
                  localTime(js::str(response, "sdcDateTime")), js::num(response, "totalAmount"),
                  js::str(request, "buyerId"), js::str(request, "referentDocumentNumber"),
                  QString::fromUtf8(js::dump(transaction))});
}

void TransactionLedger::update(const QString& number, const Json& transaction)
{
    // Only data changes; the columns keep the values from store(). A new amount or buyer in the
    // JSON would therefore not affect the search, but a new advanceLastInvoiceNumber is seen by
    // settlesAnyOf(). An unknown number updates no row.
    m_store.exec(QStringLiteral("UPDATE transactions SET data = ? WHERE number = ?"),
                 {QString::fromUtf8(js::dump(transaction)), number});
}

std::optional<Json> TransactionLedger::find(const QString& number)
{
    const QVariant data = m_store.scalar(QStringLiteral("SELECT data FROM transactions WHERE number = ?"), {number});
    if (!data.isValid()) return std::nullopt;
    return js::parse(data.toByteArray());
}

QList<QPair<QString, QString>> TransactionLedger::advanceSales()
{
    // The literals 4 and 0 must agree with the codes that store() gets from fiscal_codes.
    QSqlQuery query = m_store.exec(
        QStringLiteral("SELECT number, referent FROM transactions WHERE invoice_type = 4 AND transaction_type = 0 ORDER BY seq"));
    QList<QPair<QString, QString>> out;
    while (query.next()) out.append({query.value(0).toString(), query.value(1).toString()});
    return out;
}

bool TransactionLedger::settlesAnyOf(const QStringList& numbers)
{
    for (const QString& number : numbers) {
        // The field has no column of its own, so it is read from the stored JSON. The loop stops
        // at the first match, and an empty list gives false.
        const int count = m_store.scalar(QStringLiteral("SELECT COUNT(*) FROM transactions "
                                                        "WHERE json_extract(data, '$.advanceLastInvoiceNumber') = ?"),
                                         {number}).toInt();
        if (count > 0) return true;
    }
    return false;
}

std::optional<Json> TransactionLedger::last()
{
    // The highest seq wins, so storing an older receipt later does not make it the last one.
    const QVariant data = m_store.scalar(QStringLiteral("SELECT data FROM transactions ORDER BY seq DESC LIMIT 1"));
    if (!data.isValid()) return std::nullopt;
    return js::parse(data.toByteArray());
}

QStringList TransactionLedger::search(const Json& filter, bool descending)
{
    // Each condition adds its text to where and its values to bindings in the same step. The
    // placeholders are positional, so the two lists must grow in the same order.
    QStringList where;
    QVariantList bindings;
    const QString from = js::str(filter, "fromDate");
    if (!from.isEmpty()) {
        where << QStringLiteral("substr(sdc_time, 1, 10) >= ?");
        // The first ten characters are the date as yyyy-MM-dd, whose text order is the date order.
        // Both ends are inclusive: a toDate on the 31st still finds a receipt signed at 23:59 that
        // day.
        bindings << from.left(10);
    }
    const QString to = js::str(filter, "toDate");
    if (!to.isEmpty()) {
        where << QStringLiteral("substr(sdc_time, 1, 10) <= ?");
        bindings << to.left(10);
    }
    // Two codes for invoice_type give "invoice_type IN (?,?)"; no codes add no condition. The
    // column name goes into the SQL as text, so pass only literals.
    auto inList = [&where, &bindings](const QString& column, const QList<int>& codes) {
        if (codes.isEmpty()) return;
        QStringList marks;
        for (int code : codes) {
            marks << QStringLiteral("?");
            bindings << code;
        }
        where << column + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    QList<int> invoiceTypes;
    for (const QString& name : names(filter, "invoiceTypes")) invoiceTypes << fiscal_codes::invoiceType(name);
    inList(QStringLiteral("invoice_type"), invoiceTypes);
    QList<int> transactionTypes;
    for (const QString& name : names(filter, "transactionTypes")) transactionTypes << fiscal_codes::transactionType(name);
    inList(QStringLiteral("transaction_type"), transactionTypes);
    // Bounds are inclusive, and one that is not a JSON number is ignored.
    if (filter.contains("amountFrom") && filter["amountFrom"].is_number()) {
        where << QStringLiteral("amount >= ?");
        bindings << filter["amountFrom"].get<double>();
    }
    if (filter.contains("amountTo") && filter["amountTo"].is_number()) {
        where << QStringLiteral("amount <= ?");
        bindings << filter["amountTo"].get<double>();
    }
    const QString referent = js::str(filter, "referentDocumentNumber");
    if (!referent.isEmpty()) {
        // A receipt number is a whole: "...-1" finds the receipt 1 and what refers to it, not "...-10".
        where << QStringLiteral("(number = ? OR referent = ?)");
        bindings << referent << referent;
    }
    const QString buyer = js::str(filter, "buyerId");
    if (!buyer.isEmpty()) {
        where << QStringLiteral("buyer_id = ?");
        bindings << buyer;
    }
    const QStringList payments = names(filter, "paymentTypes");
    // One matching payment is enough to select a receipt paid in several ways. A payment without a
    // type counts as Cash.
    if (!payments.isEmpty()) {
        QStringList marks;
        for (const QString& payment : payments) {
            marks << QStringLiteral("?");
            bindings << payment;
        }
        where << QStringLiteral("EXISTS (SELECT 1 FROM json_each(json_extract(data, '$.invoiceRequest.payment')) "
                                "WHERE COALESCE(json_extract(value, '$.paymentType'), 'Cash') IN (%1))")
                     .arg(marks.join(QLatin1Char(',')));
    }

    QString sql = QStringLiteral("SELECT number, invoice_type, transaction_type, sdc_time, amount FROM transactions");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += descending ? QStringLiteral(" ORDER BY seq DESC") : QStringLiteral(" ORDER BY seq ASC");
    QSqlQuery query = m_store.exec(sql, bindings);
    QStringList lines;
    while (query.next()) {
        // The amount has two decimals and a point whatever the locale: 1234.5 becomes 1234.50.
        lines << QStringLiteral("%1,%2,%3,%4,%5")
                     .arg(query.value(0).toString())
                     .arg(query.value(1).toInt())
                     .arg(query.value(2).toInt())
                     .arg(query.value(3).toString(), QString::number(query.value(4).toDouble(), 'f', 2));
    }
    return lines;
}

} // namespace mwsim
