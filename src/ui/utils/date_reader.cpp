/*
 * Reads typed dates by walking a list of fields and separators along the text, one position moving
 * forward, and gives up at the first mismatch. The numbers are then carried over in two steps:
 * days and months through the calendar, the time of day through a count of seconds whose whole
 * days are added to the date. The pattern without a point after the year is tried first, the one
 * with it second.
 */
#include "utils/date_reader.h"

#include <QList>

namespace {

// A field value beyond this is no date anyone typed; it also keeps the sums far from overflow.
constexpr qint64 kLargestField = 1'000'000;

// One pattern as fields and separators: 'd', 'M', 'y', 'H', 'm', 's' or a literal text.
struct Token {
    QChar field; // null for a separator
    QString literal;
};

QList<Token> tokens(bool pointAfterYear)
{
    const auto field = [](char16_t name) { return Token { QChar(name), {} }; };
    const auto separator = [](const char* text) { return Token { QChar(), QString::fromLatin1(text) }; };
    QList<Token> list = { field(u'd'), separator("."), field(u'M'), separator("."), field(u'y') };
    if (pointAfterYear)
        list.append(separator("."));
    list.append(separator(" "));
    list.append(field(u'H'));
    list.append(separator(":"));
    list.append(field(u'm'));
    list.append(separator(":"));
    list.append(field(u's'));
    return list;
}

std::optional<QDateTime> readWith(const QString& text, bool pointAfterYear)
{
    qint64 day = 1, month = 1, year = 1970, hour = 0, minute = 0, second = 0;
    qsizetype pos = 0;
    for (const Token& token : tokens(pointAfterYear)) {
        if (token.field.isNull()) {
            if (token.literal == QLatin1String(" ")) {
                // Any run of blanks stands for the blank.
                const qsizetype start = pos;
                while (pos < text.size() && text.at(pos).isSpace())
                    ++pos;
                if (pos == start)
                    return std::nullopt;
            } else {
                if (!text.mid(pos).startsWith(token.literal))
                    return std::nullopt;
                pos += token.literal.size();
            }
            continue;
        }
        const qsizetype start = pos;
        // isDigit() alone also accepts the digits of other scripts.
        while (pos < text.size() && text.at(pos).isDigit() && text.at(pos).unicode() < 128)
            ++pos;
        // Seven digits just hold the largest field, and leading zeros count towards them.
        if (pos == start || pos - start > 7)
            return std::nullopt;
        const qint64 value = text.mid(start, pos - start).toLongLong();
        if (value > kLargestField)
            return std::nullopt;
        switch (token.field.unicode()) {
        case u'd': day = value; break;
        case u'M': month = value; break;
        case u'y': year = value; break;
        case u'H': hour = value; break;
        case u'm': minute = value; break;
        default: second = value; break;
        }
    }
    const auto date = normalisedDate(int(year), int(month), int(day));
    if (!date)
        return std::nullopt;
    // Wall-clock arithmetic: a daylight-saving change must not move the typed time.
    const qint64 seconds = hour * 3600 + minute * 60 + second;
    // 25:00:00 on 01.01.2024 is 90000 seconds: one day and 3600 seconds, so 02.01.2024 01:00:00.
    // The remainder stays below 86400, so its milliseconds fit an int.
    const QDateTime result(date->addDays(seconds / 86400), QTime::fromMSecsSinceStartOfDay(int(seconds % 86400) * 1000));
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<QDate> normalisedDate(int year, int month, int day)
{
    // The calendar has no year 0, so that year ends here.
    const QDate start(year, 1, 1);
    if (!start.isValid())
        return std::nullopt;
    // Months go first, from a first of the month, so no day gets clamped to a shorter month:
    // 31.02.2024 becomes 1 February plus 30 days, 2 March.
    const QDate date = start.addMonths(month - 1).addDays(day - 1);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> readLenientDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (auto moment = readWith(trimmed, false))
        return moment;
    return readWith(trimmed, true);
}
