/*
 * Reads a stored attachment from its bare id and writes an object with both keys, so the two forms
 * differ.
 */
#include "models/e_invoice/attachments.h"

Attachments Attachments::fromJson(const Json& id)
{
    Attachments a;
    if (!id.is_null())
        a.id = json::asString(id, {});
    return a;
}

Json Attachments::toJson() const
{
    Json out = Json::object();
    out["id"] = json::text(id);
    out["data"] = json::text(data);
    return out;
}
