/*
 * Converts a label and its amount to and from JSON; both keys are required, so a read entry never
 * falls back to the default amount of 0.
 */
#include "models/invoice/advance_payment.h"

AdvancePayment AdvancePayment::fromJson(const Json& json)
{
    json::expectObject(json);
    AdvancePayment a;
    a.label = json::requireString(json, "label");
    a.amount = json::requireNumber(json, "amount");
    return a;
}

Json AdvancePayment::toJson() const
{
    Json j = Json::object();
    j["label"] = label;
    j["amount"] = json::number(amount);
    return j;
}
