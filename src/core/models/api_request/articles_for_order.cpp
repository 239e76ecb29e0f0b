/*
 * Writes one order line as a JSON object, assigning all four keys unconditionally.
 */
#include "models/api_request/articles_for_order.h"

Json ArticlesForOrder::toJson() const
{
    Json j = Json::object();
    j["name"] = json::text(name);
    j["quantity"] = json::number(quantity);
    j["gtin"] = json::text(gtin);
    j["plu"] = json::text(plu);
    return j;
}
