/*
 * Reads and writes the record that AuthData nests under its "profile" key. Both directions use the
 * same four keys; baseUrl is stored directly, while the optional texts pass through json::text().
 */
#include "models/auth/profile.h"

Profile Profile::fromJson(const Json& map)
{
    json::expectObject(map);
    Profile p;
    p.baseUrl = json::requireString(map, "baseUrl");
    p.companyName = json::optString(map, "companyName");
    p.deviceName = json::optString(map, "deviceName");
    p.deviceModel = json::optString(map, "deviceModel");
    return p;
}

Json Profile::toJson() const
{
    Json out = Json::object();
    out["baseUrl"] = baseUrl;
    out["companyName"] = json::text(companyName);
    out["deviceName"] = json::text(deviceName);
    out["deviceModel"] = json::text(deviceModel);
    return out;
}
