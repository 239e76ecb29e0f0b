/*
 * Reads and writes the two invoice options as optional integers, so an option that was not sent
 * stays distinct from 0.
 */
#include "models/invoice/options.h"

Options Options::fromJson(const Json& json)
{
    json::expectObject(json);
    Options o;
    o.omitQRCodeGen = json::optInt(json, "omitQRCodeGen");
    o.omitTextualRepresentation = json::optInt(json, "omitTextualRepresentation");
    return o;
}

Json Options::toJson() const
{
    Json j = Json::object();
    j["omitQRCodeGen"] = json::integer(omitQRCodeGen);
    j["omitTextualRepresentation"] = json::integer(omitTextualRepresentation);
    return j;
}
