/*
 * Builds the dialog text by collecting lines in a list and joining them at the end. Certificate
 * fields are looked up in the JSON record, and a validity date that is missing or cannot be read
 * comes out as a dash, so text() needs no error path.
 */
#include "screens/card_pin/card_pin_info.h"

#include "services/translator.h"
#include "utils/iso_dates.h"

namespace {

// A value that is not a string is shown as its JSON text, so a number 123 reads "123". A missing
// or null key gives an empty string.
QString textOf(const Json& record, const char* key)
{
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

// The pointer goes into `record` and is valid only while that is unchanged. A key holding null
// still counts as found.
const Json* find(const std::optional<Json>& record, const char* key)
{
    if (!record || !record->is_object())
        return nullptr;
    const auto it = record->find(key);
    return it == record->end() ? nullptr : &*it;
}

} // namespace

QString CardPinInfo::dateText(const Json* value)
{
    if (!value || !value->is_string())
        return QStringLiteral("-");
    const auto parsed = isodate::parse(QString::fromStdString(value->get<std::string>()));
    if (!parsed || !parsed->isValid())
        return QStringLiteral("-");
    // Converting to local time can change the day: 23:30 UTC on 31 December shows as 00:30 on 1
    // January at UTC+1.
    return parsed->toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString CardPinInfo::uidLine() const
{
    const QString uid = status && status->uid ? *status->uid : QStringLiteral("-");
    return uid + QStringLiteral(" (") + translate(isVpfr ? "vpfr" : "lpfr") + QLatin1Char(')');
}

QString CardPinInfo::text() const
{
    QStringList lines;
    if (find(certificate, "name")) {
        // Fields without a value still add an empty line, so the block keeps five lines before its
        // separator.
        for (const char* key : { "tin", "name", "location", "address", "city" })
            lines << textOf(*certificate, key);
        lines << QString();
    }
    lines << uidLine();
    lines << translate("validFrom") + QStringLiteral(": ") + dateText(find(certificate, "validFrom"));
    lines << translate("validTo") + QStringLiteral(": ") + dateText(find(certificate, "validTo"));
    if (!isVpfr && internalStatus) {
        const QString version = internalStatus->appletVersion ? *internalStatus->appletVersion : QStringLiteral("-");
        lines << translate("version") + QStringLiteral(": ") + version;
    }
    return lines.join(QLatin1Char('\n'));
}
