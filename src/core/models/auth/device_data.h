#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// The middleware's device record: which terminal this is, and the receipt header and footer.
// The short keys are read first and the receipt-prefixed keys are written.
struct DeviceData {
    std::optional<QString> deviceName;
    std::optional<QString> deviceModel;
    std::optional<QString> companyName;
    std::optional<QString> headerImage; // printed above the receipt
    std::optional<QString> headerText; // lines separated by line feeds
    std::optional<QString> footerImage; // printed below the receipt
    std::optional<QString> footerText; // lines separated by line feeds
    std::optional<QString> receiptDiscountText; // printed with discounts
    std::optional<QString> memoImage; // memorandum picture, Base64

    static DeviceData fromJson(const Json& map);
    Json toJson() const;
};
