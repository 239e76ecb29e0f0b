#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// ISO 8601 as the middleware speaks it.
namespace isodate {

// "2024-05-01T13:45:00.000", with "Z" for a value held in UTC and no zone designator for local
// time. A value held with an offset is written as the same instant in UTC.
QString toText(const QDateTime& value);

// Reads "2024-05-01", "2024-05-01T13:45:00", fractions of 1 to 7 digits, "Z" and "+02:00".
// A text without zone is local time; one with "Z" or an offset is that instant, held in UTC.
std::optional<QDateTime> parse(const QString& text);

// Seconds since 1970-01-01 00:00 UTC, as local time.
QDateTime fromEpochSeconds(qint64 seconds);

} // namespace isodate
