/*
 * Converts the findings for one field between JSON and the record. The property may be missing,
 * but the errors list is required.
 */
#include "models/errors/model_state.h"

ModelState ModelState::fromJson(const Json& json)
{
    json::expectObject(json);
    ModelState m;
    m.property = json::optString(json, "property");
    m.errors = json::requireStringList(json, "errors");
    return m;
}

Json ModelState::toJson() const
{
    Json j = Json::object();
    j["property"] = json::text(property);
    j["errors"] = json::textList(errors);
    return j;
}
