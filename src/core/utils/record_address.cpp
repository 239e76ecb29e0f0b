/*
 * Builds relative addresses of single records from a collection and a key, and supplies the check
 * and the exception for records without a key. path() does not test the key itself, so hasKey()
 * has to come first for text keys.
 */
#include "utils/record_address.h"

#include "models/errors/error_exception.h"
#include "services/translator.h"
#include "utils/url_encoding.h"

namespace record_address {

bool hasKey(const std::optional<QString>& key)
{
    return key && !key->isEmpty();
}

QString path(const QString& collection, const QString& key)
{
    return collection + QLatin1Char('/') + encodePathSegment(key);
}

QString path(const QString& collection, qint64 id)
{
    return collection + QLatin1Char('/') + QString::number(id);
}

QString withProperties(const QString& path, const QStringList& properties)
{
    if (properties.isEmpty())
        return path;
    QStringList encoded;
    encoded.reserve(properties.size());
    // Names are encoded one by one before joining, so the separating commas themselves stay
    // unencoded.
    for (const QString& name : properties)
        encoded.append(encodeQueryValue(name));
    return path + QStringLiteral("?properties=") + encoded.join(QLatin1Char(','));
}

void throwMissingKey()
{
    ErrorResponse error;
    error.message = translate(QStringLiteral("recordWithoutId"));
    throw ErrorException(std::move(error));
}

} // namespace record_address
