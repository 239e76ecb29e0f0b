/*
 * Converts one cashier row to and from JSON; both keys are required, so a row without a name is
 * not accepted as an unnamed cashier.
 */
#include "models/internal/total_by_cashier.h"

TotalByCashier TotalByCashier::fromJson(const Json& map)
{
    json::expectObject(map);
    TotalByCashier r;
    r.amount = json::requireNumber(map, "amount");
    r.name = json::requireString(map, "name");
    return r;
}

Json TotalByCashier::toJson() const
{
    Json out = Json::object();
    out["amount"] = json::number(amount);
    out["name"] = name;
    return out;
}
