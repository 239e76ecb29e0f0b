/*
 * Converts one payment-type row to and from JSON; the type stays free text, so a name unknown to
 * this program is still read and written unchanged.
 */
#include "models/internal/total_by_payment_type.h"

TotalByPaymentType TotalByPaymentType::fromJson(const Json& map)
{
    json::expectObject(map);
    TotalByPaymentType r;
    r.amount = json::requireNumber(map, "amount");
    r.paymentType = json::requireString(map, "paymentType");
    return r;
}

Json TotalByPaymentType::toJson() const
{
    Json out = Json::object();
    out["amount"] = json::number(amount);
    out["paymentType"] = paymentType;
    return out;
}
