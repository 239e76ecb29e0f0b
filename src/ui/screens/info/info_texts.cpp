/*
 * Turns the loosely typed JSON and optional values behind the info screen into display text,
 * without keeping state. The JSON lookups go through valueAt(), which makes a missing key and a
 * non-object map look like null, so callers only check the type they need. Absent values mostly
 * become empty text, unreadable dates a dash.
 */
#include "screens/info/info_texts.h"

#include "utils/iso_dates.h"

#include <cmath>

namespace info_texts {

namespace {

// The key's value, or a null value when the map is not an object or lacks the key.
const Json& valueAt(const Json& map, const char* key)
{
    // Static because the function returns a reference, which must outlive the call. Other results
    // point into map, so the map must outlive them.
    static const Json null;
    if (!map.is_object())
        return null;
    const auto found = map.find(key);
    return found == map.end() ? null : *found;
}

// Strings come out without JSON quotes; other values as their JSON form, so 12 gives "12" and true
// gives "true".
QString jsonText(const Json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

QString date(const std::optional<QDateTime>& value)
{
    return value && value->isValid() ? value->toString(kDateFormat) : QString();
}

// A missing or null date gives empty text, while one that is present but not a readable date
// string gives "-".
QString settingsDate(const Json& settings, const char* key)
{
    const Json& value = valueAt(settings, key);
    if (value.is_null())
        return {};
    if (!value.is_string())
        return QStringLiteral("-");
    const auto parsed = isodate::parse(QString::fromStdString(value.get<std::string>()));
    return parsed && parsed->isValid() ? parsed->toString(kDateFormat) : QStringLiteral("-");
}

QString mapText(const Json& map, const char* key)
{
    return jsonText(valueAt(map, key));
}

QStringList alertKeys(const Json& lastWsMessage, const QString& kind)
{
    QStringList keys;
    const Json& data = valueAt(lastWsMessage, "data");
    // The temporary key string lives until this statement ends, and the result refers into data,
    // not into the key.
    const Json& entries = valueAt(data, kind.toStdString().c_str());
    if (!entries.is_array())
        return keys;
    QString prefix;
    if (kind == QLatin1String("warnings"))
        prefix = QStringLiteral("w");
    else if (kind == QLatin1String("informations"))
        prefix = QStringLiteral("i");
    // With kind "warnings", the entries "12" and 7 become "w12" and "w7"; a kind without a prefix
    // leaves them bare.
    for (const Json& entry : entries)
        keys << prefix + jsonText(entry);
    return keys;
}

bool isVpfrEnabled(const std::optional<bool>& wsMode, const std::optional<Json>& settings)
{
    // A live value wins even when it is false; the settings count only while there is none.
    if (wsMode)
        return *wsMode;
    if (settings) {
        const Json& value = valueAt(*settings, "vpfrEnabled");
        if (value.is_boolean())
            return value.get<bool>();
    }
    return false;
}

bool pinRequired(const std::optional<InternalStatus>& internalStatus, const std::optional<Status>& status)
{
    if (internalStatus && internalStatus->lpfrState == QStringLiteral("PinRequired"))
        return true;
    return status && status->gsc && status->gsc->contains(QStringLiteral("1500"));
}

// Version "2.1", code 35 and branch "main" give "2.1 (35-main)"; missing parts stay empty but the
// punctuation remains.
QString lpfrVersion(const InternalStatus& status)
{
    return status.softwareVersion.value_or(QString()) + QStringLiteral(" (")
        + (status.versionCode ? QString::number(*status.versionCode) : QString()) + QLatin1Char('-')
        + status.branch.value_or(QString()) + QLatin1Char(')');
}

QString esirVersion(const QString& posId, int versionCode, const QString& branch)
{
    // The version is the second part between slashes: "a/1.4/b" gives "1.4", and an id without a
    // slash gives none.
    const QStringList parts = posId.split(QLatin1Char('/'));
    const QString version = parts.size() > 1 ? parts.at(1) : QString();
    return version + QStringLiteral(" (") + QString::number(versionCode) + QLatin1Char('-') + branch
        + QLatin1Char(')');
}

QString screenSize(double width, double height, double devicePixelRatio)
{
    // Cuts fractions off without rounding: 1279.8 by 800 at ratio 1.5 reads "1279x800, DPR 1".
    const auto whole = [](double v) { return QString::number(qint64(std::trunc(v))); };
    return whole(width) + QLatin1Char('x') + whole(height) + QStringLiteral(", DPR ")
        + whole(devicePixelRatio);
}

QString packageTime(const Json& package)
{
    const Json& value = valueAt(package, "lastModified");
    if (!value.is_string())
        return QStringLiteral("-");
    // A value with a zone is held in UTC and shown so, never in local time.
    const auto parsed = isodate::parse(QString::fromStdString(value.get<std::string>()));
    if (!parsed || !parsed->isValid())
        return QStringLiteral("-");
    return parsed->toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace info_texts
