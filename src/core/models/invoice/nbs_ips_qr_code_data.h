#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// The payee data of the NBS IPS instant-payment QR code that an invoice request carries.
struct NbsIpsQrCodeData {
    // Up to 18 digits: held as an integer, never as a double.
    std::optional<qint64> accountNumber;
    std::optional<QString> businessName;
    std::optional<QString> paymentCode;
    std::optional<QString> paymentPurpose;
    std::optional<QString> referenceNumber;

    // The payee settings hold "accountNumber" as a text of digits; an invoice request written by
    // toJson holds it as a JSON integer. Both read; anything that is not a whole number reads as
    // no account number rather than failing.
    static NbsIpsQrCodeData fromJson(const Json& json);
    Json toJson() const;

    friend bool operator==(const NbsIpsQrCodeData&, const NbsIpsQrCodeData&) = default;
};
