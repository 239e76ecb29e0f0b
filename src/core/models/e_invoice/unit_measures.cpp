/*
 * Converts entries of the unit code list between JSON and records; only the code is required.
 */
#include "models/e_invoice/unit_measures.h"

UnitMeasures UnitMeasures::fromJson(const Json& map)
{
    json::expectObject(map);
    UnitMeasures u;
    u.code = json::requireString(map, "Code");
    // Taken as raw JSON with no type check, so whatever value the list holds here is written back
    // unchanged by toJson.
    u.symbol = json::field(map, "Symbol");
    u.nameEng = json::optString(map, "NameEng");
    u.nameSrbLtn = json::optString(map, "NameSrbLtn");
    u.nameSrbCyr = json::optString(map, "NameSrbCyr");
    u.isOnShortList = json::optBool(map, "IsOnShortList");
    return u;
}

Json UnitMeasures::toJson() const
{
    Json out = Json::object();
    out["Code"] = code;
    out["Symbol"] = symbol;
    out["NameEng"] = json::text(nameEng);
    out["NameSrbLtn"] = json::text(nameSrbLtn);
    out["NameSrbCyr"] = json::text(nameSrbCyr);
    out["IsOnShortList"] = json::boolean(isOnShortList);
    return out;
}

// Parses the text first, then reads the entries one by one through fromJson.
QList<UnitMeasures> unitMeasuresFromJson(const QByteArray& text)
{
    return json::readList<UnitMeasures>(
        json::parse(text), [](const Json& v) { return UnitMeasures::fromJson(v); });
}
