/*
 * Converts the terminal's two IPS permissions between JSON and the record. Each flag stays
 * optional, so an answer that leaves one out remains distinct from an explicit false.
 */
#include "models/gateway/ips_terminal_status_response.h"

IpsTerminalStatusResponse IpsTerminalStatusResponse::fromJson(const Json& map)
{
    json::expectObject(map);
    IpsTerminalStatusResponse r;
    r.allowIpsSkeniraj = json::optBool(map, "allowIpsSkeniraj");
    r.allowIpsPokazi = json::optBool(map, "allowIpsPokazi");
    return r;
}

Json IpsTerminalStatusResponse::toJson() const
{
    Json out = Json::object();
    out["allowIpsSkeniraj"] = json::boolean(allowIpsSkeniraj);
    out["allowIpsPokazi"] = json::boolean(allowIpsPokazi);
    return out;
}
