/*
 * Reads and writes a dated group of tax categories. All three keys must be present, and each
 * category is read by TaxCategory::fromJson, which reads its rates in turn.
 */
#include "models/lpfr/tax_rate_group.h"

TaxRateGroup TaxRateGroup::fromJson(const Json& map)
{
    json::expectObject(map);
    TaxRateGroup g;
    g.validFrom = json::requireDate(map, "validFrom");
    g.groupId = json::requireInt(map, "groupId");
    g.taxCategories = json::requireList<TaxCategory>(
        map, "taxCategories", [](const Json& v) { return TaxCategory::fromJson(v); });
    return g;
}

Json TaxRateGroup::toJson() const
{
    Json out = Json::object();
    out["validFrom"] = json::date(validFrom);
    out["groupId"] = groupId;
    out["taxCategories"] = json::list(taxCategories);
    return out;
}
