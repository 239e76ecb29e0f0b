/*
 * Converts a gateway transaction to and from JSON with the same four keys in both directions, so a
 * field added to fromJson has to be added to toJson too.
 */
#include "models/gateway/transaction_public.h"

TransactionPublic TransactionPublic::fromJson(const Json& map)
{
    json::expectObject(map);
    TransactionPublic t;
    t.id = json::optString(map, "id");
    t.status = json::optString(map, "status");
    t.amount = json::optNumber(map, "amount");
    t.authorized = json::optBool(map, "authorized");
    return t;
}

Json TransactionPublic::toJson() const
{
    Json out = Json::object();
    out["id"] = json::text(id);
    out["status"] = json::text(status);
    out["amount"] = json::number(amount);
    out["authorized"] = json::boolean(authorized);
    return out;
}
