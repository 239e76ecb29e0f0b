#pragma once

#include "models/invoice/payment_type.h"

#include <QString>

#include <optional>

// The image shown beside a payment type, as the path of an asset: the NBS IPS mark beside
// MobileMoney where the payment-gateway instant payment can be used (a Normal or Advance sale with
// the gateway configured). Absent for every other case.
std::optional<QString> getSuffixImage(PaymentType type);
