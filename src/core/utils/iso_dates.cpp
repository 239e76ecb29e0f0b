/*
 * Converts date-times to and from ISO 8601 text, with values held either as local time or as UTC:
 * both directions turn any other kind into UTC.
 */
#include "utils/iso_dates.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace isodate {

QString toText(const QDateTime& value)
{
    QDateTime v = value;
    const bool utc = v.timeSpec() != Qt::LocalTime;
    if (utc)
        v = v.toUTC();
    QString out = v.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (utc)
        out += QLatin1Char('Z');
    return out;
}

std::optional<QDateTime> parse(const QString& text)
{
    // Qt reads at most milliseconds; cut longer fractions (micro-, 100 ns ticks) to three digits.
    static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
    QString t = text.trimmed();
    // Digits are cut, not rounded: "13:45:00.1239999" is read as "13:45:00.123".
    t.replace(longFraction, QStringLiteral("\\1"));
    if (t.isEmpty())
        return std::nullopt;
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid()) {
        const QDate day = QDate::fromString(t, Qt::ISODate);
        // Ten characters is the length of "2024-05-01", so a day followed by something unreadable
        // is refused instead of losing its tail.
        if (!day.isValid() || t.size() != 10)
            return std::nullopt;
        d = day.startOfDay();
    }
    if (d.timeSpec() != Qt::LocalTime)
        d = d.toUTC();
    return d;
}

QDateTime fromEpochSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
}

} // namespace isodate
