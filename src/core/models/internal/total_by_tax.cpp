/*
 * Converts one tax row to and from JSON with all four keys required. Amount and rate are copied
 * separately, and neither is calculated from or checked against the other.
 */
#include "models/internal/total_by_tax.h"

TotalByTax TotalByTax::fromJson(const Json& map)
{
    json::expectObject(map);
    TotalByTax r;
    r.amount = json::requireNumber(map, "amount");
    r.category = json::requireString(map, "category");
    r.label = json::requireString(map, "label");
    r.rate = json::requireNumber(map, "rate");
    return r;
}

Json TotalByTax::toJson() const
{
    Json out = Json::object();
    out["amount"] = json::number(amount);
    out["category"] = category;
    out["label"] = label;
    out["rate"] = json::number(rate);
    return out;
}
