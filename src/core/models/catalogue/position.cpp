/*
 * Reads and writes hospitality tables, using the same five keys in both directions. The parked
 * invoice passes through as plain text and is not parsed here, so a malformed one goes unnoticed
 * at this point.
 */
#include "models/catalogue/position.h"

Position Position::fromJson(const Json& map)
{
    json::expectObject(map);
    Position p;
    p.id = json::optInt(map, "id");
    p.position = json::optInt(map, "position");
    p.name = json::optString(map, "name");
    p.color = json::optString(map, "color");
    p.invoice = json::optString(map, "invoice");
    return p;
}

Json Position::toJson() const
{
    Json out = Json::object();
    out["id"] = json::integer(id);
    out["position"] = json::integer(position);
    out["name"] = json::text(name);
    out["color"] = json::text(color);
    out["invoice"] = json::text(invoice);
    return out;
}
