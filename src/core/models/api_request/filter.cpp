/*
 * Writes the joining word and nests each condition's own JSON.
 */
#include "models/api_request/filter.h"

Json Filter::toJson() const
{
    Json j = Json::object();
    j["type"] = type;
    if (!conditions.isEmpty())
        j["conditions"] = json::list(conditions);
    return j;
}
