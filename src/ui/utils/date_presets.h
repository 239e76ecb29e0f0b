#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The preset ranges of the date drop-down, by translation key, in menu order; "select" (the
// range picker) comes last.
const QStringList& datePresetKeys();

// The range text of a preset on `today`: "dd.MM.yyyy" for "today" and "yesterday",
// "dd.MM.yyyy-dd.MM.yyyy" for the others. Days are calendar days, so a daylight-saving change
// never shifts a range. None for "select" and unknown keys.
std::optional<QString> datePresetRange(const QString& key, const QDate& today);

// The texts a date field shows, whether filled from a preset, the range picker or a stored filter:
// "dd.MM.yyyy" for a day, "dd.MM.yyyy-dd.MM.yyyy" for a range.
QString dateDayText(const QDate& day);
QString dateRangeText(const QDate& from, const QDate& to);
