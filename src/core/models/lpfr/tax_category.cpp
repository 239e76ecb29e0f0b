/*
 * Reads and writes a tax category with its rates. Since categoryType is held as text, a number
 * does not keep its JSON type: 0 is read as "0" and written as "0".
 */
#include "models/lpfr/tax_category.h"

TaxCategory TaxCategory::fromJson(const Json& map)
{
    json::expectObject(map);
    TaxCategory c;
    c.name = json::requireString(map, "name");
    c.categoryType = json::valueText(json::field(map, "categoryType"));
    c.taxRates
        = json::requireList<TaxRate>(map, "taxRates", [](const Json& v) { return TaxRate::fromJson(v); });
    c.orderId = json::requireInt(map, "orderId");
    return c;
}

Json TaxCategory::toJson() const
{
    Json out = Json::object();
    out["name"] = name;
    out["categoryType"] = categoryType;
    out["taxRates"] = json::list(taxRates);
    out["orderId"] = orderId;
    return out;
}
