/*
 * Writes a search test as three plain strings, without checking the operator.
 */
#include "models/api_request/condition.h"

Json Condition::toJson() const
{
    Json j = Json::object();
    j["property"] = property;
    j["op"] = op;
    j["value"] = value;
    return j;
}
