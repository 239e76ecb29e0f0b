#pragma once

#include "utils/json.h"

#include <optional>

// Which NBS IPS ways the payment terminal allows.
struct IpsTerminalStatusResponse {
    // The buyer scans a QR code shown for the payment.
    std::optional<bool> allowIpsSkeniraj;
    // The buyer shows a QR code from the banking application.
    std::optional<bool> allowIpsPokazi;

    static IpsTerminalStatusResponse fromJson(const Json& map);
    Json toJson() const;
};
