/*
 * Converts the gateway's error between JSON and the record; both fields may be missing, so an
 * empty object is also accepted.
 */
#include "models/gateway/lumo_error_response.h"

LumoErrorResponse LumoErrorResponse::fromJson(const Json& map)
{
    json::expectObject(map);
    LumoErrorResponse r;
    r.status = json::optInt(map, "status");
    r.message = json::optString(map, "message");
    return r;
}

Json LumoErrorResponse::toJson() const
{
    Json out = Json::object();
    out["status"] = json::integer(status);
    out["message"] = json::text(message);
    return out;
}
