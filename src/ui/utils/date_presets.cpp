/*
 * Turns a preset's key and a given day into the text of a date field. The day comes in as a
 * parameter, so the ranges never read the clock themselves, and each text goes through the same
 * two formatters.
 */
#include "utils/date_presets.h"

const QStringList& datePresetKeys()
{
    static const QStringList keys = { "today", "yesterday", "last7days", "last30days", "last90days",
                                      "thisMonth", "prevMonth", "thisYear", "select" };
    return keys;
}

QString dateDayText(const QDate& day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

QString dateRangeText(const QDate& from, const QDate& to)
{
    return dateDayText(from) + QLatin1Char('-') + dateDayText(to);
}

std::optional<QString> datePresetRange(const QString& key, const QDate& today)
{
    // An invalid day would format as empty text, and a range as a lone "-".
    if (!today.isValid())
        return std::nullopt;
    if (key == QLatin1String("today"))
        return dateDayText(today);
    if (key == QLatin1String("yesterday"))
        return dateDayText(today.addDays(-1));
    // Both ends count, hence one less than the name says: on 10.03.2024 this gives
    // 04.03.2024-10.03.2024.
    if (key == QLatin1String("last7days"))
        return dateRangeText(today.addDays(-6), today);
    if (key == QLatin1String("last30days"))
        return dateRangeText(today.addDays(-29), today);
    if (key == QLatin1String("last90days"))
        return dateRangeText(today.addDays(-89), today);
    if (key == QLatin1String("thisMonth"))
        return dateRangeText(QDate(today.year(), today.month(), 1), today);
    if (key == QLatin1String("prevMonth")) {
        const QDate firstOfThisMonth(today.year(), today.month(), 1);
        // The day before the first carries month lengths and the year: 15.01.2024 leads to
        // 31.12.2023.
        const QDate lastOfPrevious = firstOfThisMonth.addDays(-1);
        return dateRangeText(QDate(lastOfPrevious.year(), lastOfPrevious.month(), 1), lastOfPrevious);
    }
    if (key == QLatin1String("thisYear"))
        return dateRangeText(QDate(today.year(), 1, 1), today);
    return std::nullopt;
}
