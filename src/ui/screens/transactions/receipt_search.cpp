/*
 * Translates between the receipt search form, the JSON of a search and the comma-separated lines
 * of a result. The `...Entries` functions build the tick lists from an earlier search, `validate`
 * checks the filled form, and `searchBody` turns it into JSON under the same keys that the lists
 * and `rangeText` read back, so one search can prefill the next form. Result lines pass through
 * `mapLine`, which replaces type codes by names, and `parseRow`, which splits them into fields.
 * Nothing is kept between calls.
 */
#include "screens/transactions/receipt_search.h"

#include "models/invoice/buyer_codes.h"

#include "services/translator.h"
#include "utils/date_presets.h"
#include "utils/date_range.h"
#include "utils/format_exception.h"
#include "utils/formats.h"

#include <array>

namespace receipt_search {

namespace {

// The position is the numeric code in a result line (0 is Normal, 4 is Advance), and the text is
// also the value sent in a search. Reordering would rename the types in results.
constexpr std::array kInvoiceTypeNames { "Normal", "Proforma", "Copy", "Training", "Advance" };
constexpr std::array kTransactionTypeNames { "Sale", "Refund" };
constexpr std::array kPaymentTypeNames { "Cash", "Card", "Check", "Voucher", "WireTransfer", "MobileMoney", "Other" };

// With the invoice type names, "2" gives "Copy", while "7" or "Normal" comes back unchanged. A
// line that already holds names can therefore be mapped again without harm.
template <std::size_t N>
QString nameOfCode(const QString& field, const std::array<const char*, N>& names)
{
    bool ok = false;
    const int code = field.toInt(&ok);
    if (!ok || code < 0 || code >= int(N))
        return field;
    return QString::fromLatin1(names[std::size_t(code)]);
}

template <std::size_t N>
QList<CheckboxEntry> entries(const std::array<const char*, N>& names, const std::optional<Json>& filter,
                             const char* key, bool lowerCaseLabel)
{
    // Three cases: without an array under the key every box starts ticked, with an array only the
    // listed values are, and with an empty array none. Items that aren't strings are skipped.
    std::optional<QStringList> listed;
    if (filter && filter->is_object() && filter->contains(key) && (*filter)[key].is_array()) {
        listed = QStringList();
        for (const Json& value : (*filter)[key])
            if (value.is_string())
                listed->append(QString::fromStdString(value.get<std::string>()));
    }
    QList<CheckboxEntry> out;
    for (const char* name : names) {
        const QString value = QString::fromLatin1(name);
        auto entry = CheckboxEntry::create();
        // Only the translation key is lower-cased, "WireTransfer" becoming "wiretransfer"; the
        // entry's value keeps its case, as the search needs it.
        entry->insert(QStringLiteral("label"), translate(lowerCaseLabel ? value.toLower() : value));
        entry->insert(QStringLiteral("isChecked"), !listed || listed->contains(value));
        entry->insert(QStringLiteral("value"), value);
        out.append(entry);
    }
    return out;
}

Json stringList(const QStringList& values)
{
    Json out = Json::array();
    for (const QString& value : values)
        out.push_back(value.toStdString());
    return out;
}

// Blank text means no limit and gives null. Text that isn't a finite number throws a
// `FormatException` carrying the field's key, so `searchBody` can throw too.
Json amount(const QString& text, const char* key)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    const std::optional<double> value = readFiniteNumber(backToDouble(trimmed));
    if (!value)
        throw FormatException(QString::fromLatin1(key), QStringLiteral("not an amount: ") + trimmed);
    return *value;
}

} // namespace

const QList<int>& buyerIdCodes()
{
    return kBuyerIdCodes;
}

// Turns "AB-CD-7,0,1" into "AB-CD-7,Normal,Refund". Later fields stay as they are, and so does a
// line with fewer than three.
QString mapLine(const QString& line)
{
    QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() < 3)
        return line;
    fields[1] = nameOfCode(fields[1], kInvoiceTypeNames);
    fields[2] = nameOfCode(fields[2], kTransactionTypeNames);
    return fields.join(QLatin1Char(','));
}

QStringList mapLines(const QStringList& lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines)
        out.append(mapLine(line));
    return out;
}

// Never rejects a line: `value()` gives an empty string for a missing field, and an unreadable
// time or amount stays unset. Callers can tell a full row by `complete`, which needs five fields
// with a readable time and amount.
ReceiptRow parseRow(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','));
    ReceiptRow row;
    row.number = fields.value(0);
    row.invoiceType = fields.value(1);
    row.transactionType = fields.value(2);
    if (fields.size() > 3) {
        const QDateTime time = QDateTime::fromString(fields[3].trimmed(), Qt::ISODateWithMs);
        if (time.isValid())
            row.time = time.toLocalTime();
    }
    if (fields.size() > 4)
        row.amount = readFiniteNumber(fields[4]);
    row.complete = fields.size() >= 5 && row.time && row.amount;
    return row;
}

// "AB-CD-12" is whole; the bare prefix "AB-CD-" is not, because its third part is empty.
bool isWholeNumber(const QString& number)
{
    const QStringList parts = number.split(QLatin1Char('-'));
    return parts.size() == 3 && !parts[2].isEmpty();
}

QList<CheckboxEntry> invoiceTypeEntries(const std::optional<Json>& filter)
{
    return entries(kInvoiceTypeNames, filter, "invoiceTypes", false);
}

QList<CheckboxEntry> transactionTypeEntries(const std::optional<Json>& filter)
{
    return entries(kTransactionTypeNames, filter, "transactionTypes", false);
}

QList<CheckboxEntry> paymentTypeEntries(const std::optional<Json>& filter)
{
    return entries(kPaymentTypeNames, filter, "paymentTypes", true);
}

QStringList checkedValues(const QList<CheckboxEntry>& list)
{
    QStringList out;
    for (const CheckboxEntry& entry : list)
        if (entry->value(QStringLiteral("isChecked")).toBool())
            out.append(entry->value(QStringLiteral("value")).toString());
    return out;
}

// Reports only the first list without a tick, in the order transaction, invoice, payment.
std::optional<QString> validate(const SearchForm& form)
{
    if (checkedValues(form.transactionTypes).isEmpty())
        return QStringLiteral("atLeastOneTransType");
    if (checkedValues(form.invoiceTypes).isEmpty())
        return QStringLiteral("atLeastOneInvoiceType");
    if (checkedValues(form.paymentTypes).isEmpty())
        return QStringLiteral("atLeastOnePaymentType");
    return std::nullopt;
}

Json searchBody(const SearchForm& form)
{
    const QString range = form.dateRange.trimmed();
    const QString reference = form.referentDocumentNumber.trimmed();
    const QString buyer = form.buyerId.trimmed();
    Json body = Json::object();
    body["fromDate"] = getFromDate(range).toStdString();
    body["toDate"] = getToDate(range).toStdString();
    body["invoiceTypes"] = stringList(checkedValues(form.invoiceTypes));
    body["transactionTypes"] = stringList(checkedValues(form.transactionTypes));
    body["amountFrom"] = amount(form.amountFrom, "amountFrom");
    body["amountTo"] = amount(form.amountTo, "amountTo");
    // The form opens with a number prefix in this field. Left unfinished, it is sent as null and
    // doesn't narrow the search.
    body["referentDocumentNumber"] = isWholeNumber(reference) ? Json(reference.toStdString()) : Json(nullptr);
    body["buyerId"] = buyer.isEmpty() ? Json(nullptr) : Json(buyer.toStdString());
    body["paymentTypes"] = stringList(checkedValues(form.paymentTypes));
    return body;
}

// A search by date alone. Used as a filter it leaves all type boxes ticked, since it has no type
// arrays.
Json dateBody(const QString& range)
{
    Json body = Json::object();
    body["fromDate"] = getFromDate(range).toStdString();
    body["toDate"] = getToDate(range).toStdString();
    return body;
}

QString rangeText(const Json& filter)
{
    if (!filter.is_object() || !filter.contains("fromDate") || !filter["fromDate"].is_string())
        return {};
    auto read = [&filter](const char* key) {
        if (!filter.contains(key) || !filter[key].is_string())
            return QDate();
        // Only the date part counts: "2024-03-05T10:00:00" is cut to "2024-03-05".
        return QDate::fromString(QString::fromStdString(filter[key].get<std::string>()).left(10),
                                 QStringLiteral("yyyy-MM-dd"));
    };
    const QDate from = read("fromDate");
    const QDate to = read("toDate");
    if (!from.isValid())
        return {};
    // As the date field writes a choice.
    return to.isValid() ? dateRangeText(from, to) : dateDayText(from);
}

} // namespace receipt_search
