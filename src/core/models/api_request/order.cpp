/*
 * Converts a sort order from and to JSON. Reading checks for an object first, but accepts whatever
 * property or direction text it finds.
 */
#include "models/api_request/order.h"

Order Order::fromJson(const Json& json)
{
    json::expectObject(json);
    Order o;
    o.property = json::optString(json, "property").value_or(QStringLiteral("uuid"));
    o.direction = json::optString(json, "direction").value_or(QStringLiteral("+"));
    return o;
}

Json Order::toJson() const
{
    Json j = Json::object();
    j["property"] = property;
    j["direction"] = direction;
    return j;
}
