#pragma once

#include "models/gateway/ips_terminal_status_response.h"
#include "models/gateway/lumo_error_response.h"
#include "models/gateway/transaction_public.h"
#include "utils/json.h"

#include <QString>

#include <optional>

// The middleware's answer for a payment-gateway request: a payment, a cancellation or a query
// of the terminal's IPS modes.
struct LumoResult {
    bool success = false;
    std::optional<LumoErrorResponse> errorResponse;
    std::optional<TransactionPublic> transactionPublic;
    // The IPS QR code image to show to the buyer, Base64.
    std::optional<QString> ipsQrCodeBase64;
    std::optional<IpsTerminalStatusResponse> ipsStatus;

    static LumoResult fromJson(const Json& map);
    Json toJson() const;
};
