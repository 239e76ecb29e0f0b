/*
 * Both functions percent-encode a whole value; path segments first special-case "." and "..",
 * because toPercentEncoding leaves dots as they are.
 */
#include "utils/url_encoding.h"

#include <QUrl>

QString encodePathSegment(const QString& value)
{
    if (value == QLatin1String(".") || value == QLatin1String(".."))
        return QString(value).replace(QLatin1Char('.'), QLatin1String("%2E"));
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString encodeQueryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
