/*
 * Reads and writes the payee data of the payment QR code. The account number has its own reader,
 * which takes a text or an integer and gives no value for anything else; the other fields are
 * optional texts.
 */
#include "models/invoice/nbs_ips_qr_code_data.h"

#include <limits>

namespace {

// Decimal digits with an optional sign, surrounding white space ignored.
std::optional<qint64> parseWholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype start = (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (t.size() <= start)
        return std::nullopt;
    // A sign counts only in front, so a dash between digits, as in "160-55", gives no value.
    for (qsizetype i = start; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    // Digits alone can still overflow: 9223372036854775808 is one above the qint64 maximum, so ok
    // turns false.
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> readAccountNumber(const Json& value)
{
    if (value.is_string())
        return parseWholeNumber(json::toQString(value.get<std::string>()));
    // is_number_integer is true for unsigned values too. They are held back for the range check
    // below, since a value above the qint64 maximum would turn negative here.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned() && value.get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value.get<quint64>());
    return std::nullopt;
}

} // namespace

NbsIpsQrCodeData NbsIpsQrCodeData::fromJson(const Json& json)
{
    json::expectObject(json);
    NbsIpsQrCodeData d;
    d.accountNumber = readAccountNumber(json::field(json, "accountNumber"));
    d.businessName = json::optString(json, "businessName");
    d.paymentCode = json::optString(json, "paymentCode");
    d.paymentPurpose = json::optString(json, "paymentPurpose");
    d.referenceNumber = json::optString(json, "referenceNumber");
    return d;
}

Json NbsIpsQrCodeData::toJson() const
{
    Json j = Json::object();
    j["accountNumber"] = json::integer(accountNumber);
    j["businessName"] = json::text(businessName);
    j["paymentCode"] = json::text(paymentCode);
    j["paymentPurpose"] = json::text(paymentPurpose);
    j["referenceNumber"] = json::text(referenceNumber);
    return j;
}
