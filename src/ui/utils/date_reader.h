#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// A local date from its parts, the calendar carrying values out of range into the next larger
// unit: day 32 of January is 1 February, month 13 is January of the next year, day 0 is the last
// day of the month before. None when the year is out of the calendar's reach.
std::optional<QDate> normalisedDate(int year, int month, int day);

// Reads "dd.MM.yyyy HH:mm:ss", then "dd.MM.yyyy. HH:mm:ss", leniently: a field takes the digits
// present (one is enough), a separator must match, values out of range carry over
// ("32.01.2024 00:00:00" is 1 February 2024) and anything after the seconds is ignored. The result
// is local time; none for empty or unreadable text.
std::optional<QDateTime> readLenientDateTime(const QString& text);
