#pragma once

#include "utils/json.h"
#include "widgets/checkbox_list.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The receipt search: the lines the middleware answers, and the body built from the search form.
namespace receipt_search {

// The 19 buyer identification codes, in the order the form lists them (kBuyerIdCodes).
const QList<int>& buyerIdCodes();

// Field 2 and 3 of an answer line turned from codes to names ("4" -> "Advance"); codes that are
// none of the known ones, and texts that are not integers, stay. Lines of fewer than three
// fields are left as they are.
QString mapLine(const QString& line);
QStringList mapLines(const QStringList& lines);

// One receipt line as the list shows it. `complete` is false when a field is missing or the
// amount or time cannot be read; such a row shows what it has.
struct ReceiptRow {
    QString number;
    QString invoiceType;
    QString transactionType;
    std::optional<QDateTime> time;
    std::optional<double> amount;
    bool complete = false;
};
ReceiptRow parseRow(const QString& line);

// A whole receipt number: three parts joined by "-", the third not empty.
bool isWholeNumber(const QString& number);

// The values of the search form.
struct SearchForm {
    QString invoiceNumber;
    QString dateRange;
    QString amountFrom; // price text, "1.234,50"
    QString amountTo;
    QList<CheckboxEntry> invoiceTypes; // {"label", "isChecked", "value"}
    QList<CheckboxEntry> transactionTypes;
    QString referentDocumentNumber;
    QString buyerId; // "code:number", or "" without a number
    QList<CheckboxEntry> paymentTypes;
};

// The entries of the three check lists, all ticked unless `filter` lists the values of a section.
QList<CheckboxEntry> invoiceTypeEntries(const std::optional<Json>& filter);
QList<CheckboxEntry> transactionTypeEntries(const std::optional<Json>& filter);
QList<CheckboxEntry> paymentTypeEntries(const std::optional<Json>& filter);
QStringList checkedValues(const QList<CheckboxEntry>& entries);

// The translation key of what is missing: transaction types first, then invoice types, then
// payment types. None when the form may be sent.
std::optional<QString> validate(const SearchForm& form);

// The search body, keys in the middleware's order. Throws FormatException for a date range or an
// amount that cannot be read.
Json searchBody(const SearchForm& form);

// The body of the load by date.
Json dateBody(const QString& range);

// The date-range text the form shows for a body, as its date field writes a choice
// ("dd.MM.yyyy-dd.MM.yyyy", or the one day without "toDate"); empty without dates.
QString rangeText(const Json& filter);

} // namespace receipt_search
