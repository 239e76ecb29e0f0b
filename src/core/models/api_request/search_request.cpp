/*
 * Writes the search body, nesting the JSON of the filter and each sort order.
 */
#include "models/api_request/search_request.h"

Json SearchRequest::toJson() const
{
    Json j = Json::object();
    j["filter"] = json::object(filter);
    if (order && !order->isEmpty())
        j["order"] = json::list(*order);
    j["limit"] = json::integer(limit);
    return j;
}
