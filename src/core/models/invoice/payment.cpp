/*
 * Reads and writes one payment. The amount must be present, and the type is written as text, not
 * as its fiscal number.
 */
#include "models/invoice/payment.h"

Payment Payment::fromJson(const Json& json)
{
    json::expectObject(json);
    Payment p;
    p.amount = json::requireNumber(json, "amount");
    p.paymentType = enumFromJson(json::field(json, "paymentType"), PaymentType::Cash);
    return p;
}

Json Payment::toJson() const
{
    Json j = Json::object();
    j["amount"] = json::number(amount);
    j["paymentType"] = toShortString(paymentType);
    return j;
}
