/*
 * Reads and writes one tax line. The amount and rate must be present, so a missing figure is not
 * taken for 0, while the label and the category fields may be absent.
 */
#include "models/invoice/tax_item.h"

TaxItem TaxItem::fromJson(const Json& json)
{
    json::expectObject(json);
    TaxItem t;
    t.categoryType = json::optInt(json, "categoryType");
    t.label = json::optString(json, "label");
    t.amount = json::requireNumber(json, "amount");
    t.rate = json::requireNumber(json, "rate");
    t.categoryName = json::optString(json, "categoryName");
    return t;
}

Json TaxItem::toJson() const
{
    Json j = Json::object();
    j["label"] = json::text(label);
    j["categoryName"] = json::text(categoryName);
    j["categoryType"] = json::integer(categoryType);
    j["rate"] = json::number(rate);
    j["amount"] = json::number(amount);
    return j;
}
