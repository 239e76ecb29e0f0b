#pragma once

#include <QString>

// The two dates of a date-range text as the date selectors write it: "dd.MM.yyyy", or two such
// dates joined by "-" ("01.05.2024-31.05.2024"); blanks around the dates are allowed. The answers
// are written "yyyy-MM-dd". A piece that is not such a date throws FormatException.

// The first date; today when the text has nothing before its first "-".
QString getFromDate(const QString& range);
// The second date; the first one when the text holds a single date.
QString getToDate(const QString& range);
