/*
 * Turns the values of a search form into a filter map, the map into the body of a load, and a map
 * back into what the form shows. toMap() keeps amounts and dates as typed text, while filterBody()
 * converts them to numbers, separate dates and plain status names. merge() lays that body over the
 * map, and rangeText(), amountText(), partyText() and statusEntries() read the converted keys from
 * the result. The functions keep no state between calls apart from constant lookup tables.
 */
#include "screens/transactions/e_invoices/e_invoice_filter.h"

#include "models/e_invoice/purchase_status.h"
#include "models/e_invoice/sales_status.h"
#include "services/translator.h"
#include "utils/date_presets.h"
#include "utils/date_range.h"
#include "utils/formats.h"

#include <QDate>
#include <QHash>

namespace e_invoice_filter {

namespace {

// Any text other than "sales" is handled as purchase throughout, an empty one included.
bool isSales(const QString& type)
{
    return type == QLatin1String("sales");
}

template <class E>
QStringList namesOf()
{
    QStringList out;
    // The length is passed along, so the name does not have to end in a null character.
    for (const auto& [value, name] : EnumNames<E>::values)
        out.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    return out;
}

// Gives an empty text for a missing key, a null or a value of another type, so callers need no
// checks of their own. Calling get<std::string>() on such a value would throw.
QString textAt(const Json& map, const char* key)
{
    if (!map.is_object())
        return {};
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A number as it is; a text in the shown format read as a number; anything else null.
Json amountValue(const Json& filter, const char* key)
{
    const auto it = filter.find(key);
    if (it == filter.end())
        return nullptr;
    // A merged map already holds numbers, so it can go through filterBody() again unchanged.
    if (it->is_number())
        return *it;
    if (!it->is_string())
        return nullptr;
    const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
    if (text.isEmpty())
        return nullptr;
    const std::optional<double> value = readFiniteNumber(backToDouble(text));
    return value ? Json(*value) : Json(nullptr);
}

// Blank input becomes null rather than "", so an unused field is sent as having no value.
Json nullWhenEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json(nullptr) : Json(trimmed.toStdString());
}

// The dates of a range text into the body; an empty text gives today for both.
void putDates(Json& body, const QString& range)
{
    body["fromDate"] = getFromDate(range).toStdString();
    body["toDate"] = getToDate(range).toStdString();
}

} // namespace

QStringList statusNames(const QString& type)
{
    return isSales(type) ? namesOf<SalesStatus>() : namesOf<PurchaseStatus>();
}

QList<CheckboxEntry> statusEntries(const QString& type, const std::optional<Json>& filter)
{
    // Unset and empty differ here: unset ticks every entry, an empty list ticks none.
    std::optional<QStringList> listed;
    if (filter && filter->is_object() && filter->contains("statuses") && (*filter)["statuses"].is_array()) {
        listed = QStringList();
        // Both forms of "statuses" are read: the plain names that filterBody() writes and the
        // entry objects that toMap() writes. For example ["New", {"value": "Sent", "isChecked":
        // true}, {"value": "Paid", "isChecked": false}] lists New and Sent but not Paid.
        for (const Json& value : (*filter)["statuses"]) {
            if (value.is_string())
                listed->append(QString::fromStdString(value.get<std::string>()));
            else if (value.is_object() && value.value("isChecked", false) == true)
                listed->append(textAt(value, "value"));
        }
    }
    QList<CheckboxEntry> out;
    for (const QString& name : statusNames(type)) {
        // A new entry on each call, so ticks changed in one list do not show up in another.
        auto entry = CheckboxEntry::create();
        entry->insert(QStringLiteral("label"), translate(name));
        entry->insert(QStringLiteral("isChecked"), !listed || listed->contains(name));
        entry->insert(QStringLiteral("value"), name);
        out.append(entry);
    }
    return out;
}

Json toMap(const FormValues& values)
{
    Json map = Json::object();
    map["type"] = values.type.toStdString();
    map["dateRange"] = values.dateRange.trimmed().toStdString();
    map["amountFrom"] = values.amountFrom.trimmed().toStdString();
    map["amountTo"] = values.amountTo.trimmed().toStdString();
    map["name"] = values.name.trimmed().toStdString();
    map["registrationId"] = values.registrationId.trimmed().toStdString();
    map["taxId"] = values.taxId.trimmed().toStdString();
    Json statuses = Json::array();
    // Unticked entries are written too, with their state; filterBody() later drops them.
    for (const CheckboxEntry& entry : values.statuses) {
        Json item = Json::object();
        item["label"] = entry->value(QStringLiteral("label")).toString().toStdString();
        item["isChecked"] = entry->value(QStringLiteral("isChecked")).toBool();
        item["value"] = entry->value(QStringLiteral("value")).toString().toStdString();
        statuses.push_back(std::move(item));
    }
    map["statuses"] = std::move(statuses);
    return map;
}

QString rangeText(const std::optional<Json>& filter)
{
    if (!filter || !filter->is_object() || !filter->contains("fromDate"))
        return {};
    auto read = [&filter](const char* key) {
        // The first ten characters are enough for the date, so a timestamp such as
        // "2024-03-05T00:00:00" is read as 5 March 2024.
        return QDate::fromString(textAt(*filter, key).left(10), QStringLiteral("yyyy-MM-dd"));
    };
    const QDate from = read("fromDate");
    const QDate to = read("toDate");
    if (!from.isValid())
        return {};
    // As the date field writes a choice.
    return dateRangeText(from, to.isValid() ? to : from);
}

// Only a number is shown. A map straight from toMap() holds the amount as text and gives an empty
// result until the body of filterBody() has been merged over it.
QString amountText(const std::optional<Json>& filter, const char* key)
{
    if (!filter || !filter->is_object() || !filter->contains(key) || !(*filter)[key].is_number())
        return {};
    return getDoubleInPriceFormat((*filter)[key].get<double>());
}

QString partyText(const std::optional<Json>& filter, const char* field)
{
    if (!filter || !filter->is_object())
        return {};
    // The key is put together from prefix and field: "Name" reads "supplierName" first. A null
    // there, as filterBody() writes for a blank field, reads as empty and leads on to
    // "customerName".
    const QString supplier = textAt(*filter, (std::string("supplier") + field).c_str());
    return supplier.isEmpty() ? textAt(*filter, (std::string("customer") + field).c_str()) : supplier;
}

Json dateBody(const QString& dateText, const QString& order)
{
    Json body = Json::object();
    putDates(body, dateText);
    body["order"] = order.toStdString();
    return body;
}

// The amounts and the three party fields are always in the body, as null when blank. "statuses"
// and the dates are added only when the filter brings them.
Json filterBody(const QString& type, const Json& filter, const QString& order)
{
    Json body = Json::object();
    body["amountFrom"] = amountValue(filter, "amountFrom");
    body["amountTo"] = amountValue(filter, "amountTo");
    body["order"] = order.toStdString();
    const auto statuses = filter.find("statuses");
    // A missing or empty list leaves "statuses" out of the body. A list with entries of which none
    // is ticked does send it, as an empty array.
    if (statuses != filter.end() && statuses->is_array() && !statuses->empty()) {
        Json names = Json::array();
        for (const Json& entry : *statuses) {
            if (entry.is_string())
                names.push_back(entry);
            else if (entry.is_object() && entry.value("isChecked", false) == true && entry.contains("value"))
                names.push_back(entry["value"]);
        }
        body["statuses"] = std::move(names);
    }
    // Without "dateRange" the body carries no dates at all, whereas an empty "dateRange" gives
    // today for both.
    if (filter.contains("dateRange"))
        putDates(body, textAt(filter, "dateRange"));
    // The other party of a sale is the customer, that of a purchase the supplier. With type
    // "sales" the form's "name" therefore goes out as "customerName".
    const std::string party = isSales(type) ? "customer" : "supplier";
    body[party + "Name"] = nullWhenEmpty(textAt(filter, "name"));
    body[party + "RegistrationId"] = nullWhenEmpty(textAt(filter, "registrationId"));
    body[party + "TaxId"] = nullWhenEmpty(textAt(filter, "taxId"));
    return body;
}

// The body wins for keys that both hold, also when its value is null; other keys of the filter
// stay. {"amountFrom": "10,00", "name": "X"} overlaid with {"amountFrom": 10.0} gives
// {"amountFrom": 10.0, "name": "X"}. `body` has to be an object, since the loop reads keys.
Json merge(const std::optional<Json>& filter, const Json& body)
{
    Json merged = filter && filter->is_object() ? *filter : Json::object();
    for (auto it = body.begin(); it != body.end(); ++it)
        merged[it.key()] = it.value();
    return merged;
}

// The status names and the party keys depend on the type, so a filter made for the other list
// would search by the wrong ones. A filter without a "type" text fits no named type.
bool fitsType(const Json& filter, const QString& type)
{
    return filter.is_object() && textAt(filter, "type") == type;
}

// The match is exact, including upper and lower case, and is made in the table of the given type:
// "Seen" is blue for a purchase and grey for a sale. The colours must stay declared above the
// tables, which copy them when first built.
QColor statusColor(const QString& type, const std::optional<QString>& status)
{
    static const QColor orange(0xFF, 0x98, 0x00);
    static const QColor orangeAccent(0xFF, 0xAB, 0x40);
    static const QColor blue(0x21, 0x96, 0xF3);
    static const QColor green(0x4C, 0xAF, 0x50);
    static const QColor yellow(0xFB, 0xC0, 0x2D);
    static const QColor grey(0x9E, 0x9E, 0x9E);
    static const QColor redAccent(0xFF, 0x52, 0x52);
    static const QHash<QString, QColor> sales {
        { QStringLiteral("New"), orange },       { QStringLiteral("Draft"), orangeAccent },
        { QStringLiteral("Sent"), blue },        { QStringLiteral("Paid"), green },
        { QStringLiteral("Mistake"), yellow },   { QStringLiteral("OverDue"), yellow },
        { QStringLiteral("Sending"), blue },     { QStringLiteral("Approved"), green },
        { QStringLiteral("Rejected"), redAccent },
    };
    static const QHash<QString, QColor> purchase {
        { QStringLiteral("New"), orange },          { QStringLiteral("Seen"), blue },
        { QStringLiteral("Reminded"), blue },       { QStringLiteral("ReNotified"), blue },
        { QStringLiteral("Received"), blue },       { QStringLiteral("Approved"), green },
        { QStringLiteral("Rejected"), redAccent },
    };
    if (!status)
        return grey;
    return (isSales(type) ? sales : purchase).value(*status, grey);
}

// Works on the status alone, for both types; no status means no comment.
bool statusHasComment(const std::optional<QString>& status)
{
    static const QStringList withComment { QStringLiteral("Approved"), QStringLiteral("Rejected"),
                                           QStringLiteral("Cancelled"), QStringLiteral("Storno") };
    return status && withComment.contains(*status);
}

} // namespace e_invoice_filter
