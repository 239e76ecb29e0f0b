/*
 * Writes an order as JSON. Four keys are assigned unconditionally; the line lists depend on their
 * optionals, which keeps absent apart from empty.
 */
#include "models/api_request/order_request.h"

Json OrderRequest::toJson() const
{
    Json j = Json::object();
    j["print"] = json::boolean(print);
    j["receiptImageFormat"] = json::text(receiptImageFormat);
    j["cashier"] = json::text(cashier);
    j["position"] = json::text(position);
    if (articlesForKitchen)
        j["articlesForKitchen"] = json::list(*articlesForKitchen);
    if (articlesForBar)
        j["articlesForBar"] = json::list(*articlesForBar);
    return j;
}
