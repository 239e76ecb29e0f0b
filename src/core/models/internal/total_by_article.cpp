/*
 * Converts one article row to and from JSON, with every key required except the gtin.
 */
#include "models/internal/total_by_article.h"

TotalByArticle TotalByArticle::fromJson(const Json& map)
{
    json::expectObject(map);
    TotalByArticle r;
    r.amount = json::requireNumber(map, "amount");
    r.articleName = json::requireString(map, "articleName");
    // Fetched as a raw value with no type check, so a code sent as text stays text and one sent as
    // a number stays a number when toJson writes it back.
    r.gtin = json::field(map, "gtin");
    r.quantity = json::requireNumber(map, "quantity");
    r.taxLabel = json::requireString(map, "taxLabel");
    return r;
}

Json TotalByArticle::toJson() const
{
    Json out = Json::object();
    out["amount"] = json::number(amount);
    out["articleName"] = articleName;
    out["gtin"] = gtin;
    out["quantity"] = json::number(quantity);
    out["taxLabel"] = taxLabel;
    return out;
}
