/*
 * Reads and writes a tax rate, whose number and label must both be present, and builds the text
 * that shows the two together.
 */
#include "models/lpfr/tax_rate.h"

#include "utils/rounding.h"

TaxRate TaxRate::fromJson(const Json& map)
{
    json::expectObject(map);
    TaxRate r;
    r.rate = json::requireNumber(map, "rate");
    r.label = json::requireString(map, "label");
    return r;
}

Json TaxRate::toJson() const
{
    Json out = Json::object();
    out["rate"] = json::number(rate);
    out["label"] = label;
    return out;
}

QString TaxRate::labelAndPercentage() const
{
    return label + QStringLiteral(" (") + rounding::shortestText(rate) + QStringLiteral("%)");
}
