/*
 * Splits a date-range text at its dashes and rewrites the wanted piece from the shown pattern into
 * the ISO one.
 */
#include "utils/date_range.h"

#include "utils/format_exception.h"

#include <QDate>
#include <QStringList>

namespace {

const QString kShownPattern = QStringLiteral("dd.MM.yyyy");
const QString kIsoPattern = QStringLiteral("yyyy-MM-dd");

QDate readDate(const QString& piece)
{
    const QDate date = QDate::fromString(piece.trimmed(), kShownPattern);
    if (!date.isValid())
        throw FormatException(
            {}, QStringLiteral("\"%1\" is not a date of the form dd.MM.yyyy").arg(piece.trimmed()));
    return date;
}

} // namespace

QString getFromDate(const QString& range)
{
    const QStringList pieces = range.split(QLatin1Char('-'));
    // Splitting an empty text still gives one empty piece, so first() is valid and the answer is
    // today; a piece of blanks throws.
    const QDate date = pieces.first().isEmpty() ? QDate::currentDate() : readDate(pieces.first());
    return date.toString(kIsoPattern);
}

QString getToDate(const QString& range)
{
    const QStringList pieces = range.split(QLatin1Char('-'));
    if (pieces.size() < 2)
        return getFromDate(range);
    // "01.05.2024-" has an empty second piece, which throws.
    return readDate(pieces.at(1)).toString(kIsoPattern);
}
