/*
 * Reads and writes customer display devices with the protocols they offer.
 * CustomerDisplayDevice::fromJson passes each entry of "protocols" to
 * CustomerDisplayProtocol::fromJson. Names and the protocol list are required, while the handler,
 * connection type and code pages may be absent.
 */
#include "models/settings/customer_display_device.h"

CustomerDisplayProtocol CustomerDisplayProtocol::fromJson(const Json& map)
{
    json::expectObject(map);
    CustomerDisplayProtocol p;
    p.name = json::requireString(map, "name");
    p.requiresSettingTextSize = json::optBool(map, "requiresSettingTextSize");
    p.availableCodePages = json::optList<QString>(map, "availableCodePages", [](const Json& entry) {
        // Code pages come as texts or as numbers ("855" or 855); both mean the same page.
        if (entry.is_string() || entry.is_number())
            return json::valueText(entry);
        // Other kinds must stop here, because valueText would also turn a null into the text
        // "null" and it would pass as a code page.
        throw FormatException({}, QStringLiteral("expected a text or a number, got %1").arg(json::typeName(entry)));
    });
    return p;
}

Json CustomerDisplayProtocol::toJson() const
{
    Json out = Json::object();
    out["name"] = name;
    out["requiresSettingTextSize"] = json::boolean(requiresSettingTextSize);
    // Pages are written as texts whatever form they were read in, so 855 comes back as "855".
    out["availableCodePages"] = json::textList(availableCodePages);
    return out;
}

CustomerDisplayDevice CustomerDisplayDevice::fromJson(const Json& map)
{
    json::expectObject(map);
    CustomerDisplayDevice d;
    d.handler = json::optString(map, "handler");
    d.name = json::requireString(map, "name");
    d.protocols = json::requireList<CustomerDisplayProtocol>(map, "protocols", &CustomerDisplayProtocol::fromJson);
    d.connectionType = json::optString(map, "connectionType");
    return d;
}

Json CustomerDisplayDevice::toJson() const
{
    Json out = Json::object();
    out["handler"] = json::text(handler);
    out["name"] = name;
    out["protocols"] = json::list(protocols);
    out["connectionType"] = json::text(connectionType);
    return out;
}
