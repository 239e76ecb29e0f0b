#pragma once

#include "models/invoice/payment_type.h"
#include "utils/json.h"

// One payment of an invoice.
struct Payment {
    double amount = 0;
    PaymentType paymentType = PaymentType::Cash;

    // "paymentType" is read by name with exact letter case; absent or unknown reads as Cash.
    static Payment fromJson(const Json& json);
    Json toJson() const;

    friend bool operator==(const Payment&, const Payment&) = default;
};

// Lets the record go into a larger JSON body directly: body["x"] = payment.
inline void to_json(Json& j, const Payment& payment) { j = payment.toJson(); }
