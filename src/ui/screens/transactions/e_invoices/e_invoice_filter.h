#pragma once

#include "utils/json.h"
#include "widgets/checkbox_list.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The e-invoice lists' search: the status lists, the values of the search form, the body of a
// load and the filter map that the screen, the form and the lists share. `type` is "sales" or
// "purchase" throughout.
namespace e_invoice_filter {

// The status names of the type, in the order the form lists them.
QStringList statusNames(const QString& type);

// The form's status entries {"label", "isChecked", "value"}: all ticked without a filter or when
// the filter has no "statuses"; else those whose name the filter's "statuses" holds.
QList<CheckboxEntry> statusEntries(const QString& type, const std::optional<Json>& filter);

// The values the search form hands on, keys in the form's order.
struct FormValues {
    QString type;
    QString dateRange;
    QString amountFrom; // price text ("1.234,50") or empty
    QString amountTo;
    QString name;
    QString registrationId;
    QString taxId;
    QList<CheckboxEntry> statuses;
};
Json toMap(const FormValues& values);

// What the form shows for a filter: the date range as its date field writes a choice,
// "dd.MM.yyyy-dd.MM.yyyy" (empty without "fromDate"), an amount in the price format (empty when
// absent or not a number), and a party field ("Name", "RegistrationId", "TaxId") from the supplier
// key, else the customer key.
QString rangeText(const std::optional<Json>& filter);
QString amountText(const std::optional<Json>& filter, const char* key);
QString partyText(const std::optional<Json>& filter, const char* field);

// The body of a load without filter: the dates of the date text (today when it is empty) and the
// order. Throws FormatException for a date that cannot be read.
Json dateBody(const QString& dateText, const QString& order);

// The body of a load with a filter. Throws FormatException for an unreadable "dateRange".
Json filterBody(const QString& type, const Json& filter, const QString& order);

// The filter's entries (when there is one) overlaid with the body's.
Json merge(const std::optional<Json>& filter, const Json& body);

// Whether a list of `type` may use the filter: it was made for that type.
bool fitsType(const Json& filter, const QString& type);

// The colour of a row's status bar; grey for any status the type does not colour.
QColor statusColor(const QString& type, const std::optional<QString>& status);

// The statuses whose comment the row offers.
bool statusHasComment(const std::optional<QString>& status);

} // namespace e_invoice_filter
