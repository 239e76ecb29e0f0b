/*
 * Converts backup-file entries to and from JSON, one at a time or as a whole list read from raw
 * text.
 */
#include "models/internal/cloud_file_info.h"

CloudFileInfo CloudFileInfo::fromJson(const Json& map)
{
    json::expectObject(map);
    CloudFileInfo f;
    f.name = json::optString(map, "name");
    f.size = json::optInt(map, "size");
    f.createdAt = json::optDate(map, "createdAt");
    return f;
}

Json CloudFileInfo::toJson() const
{
    Json out = Json::object();
    out["name"] = json::text(name);
    out["size"] = json::integer(size);
    out["createdAt"] = json::date(createdAt);
    return out;
}

QList<CloudFileInfo> cloudFilesInfoListFromJson(const QByteArray& text)
{
    // Elements go through the same fromJson as a single entry, so the object check and the
    // optional fields apply to each one.
    return json::readList<CloudFileInfo>(
        json::parse(text), [](const Json& v) { return CloudFileInfo::fromJson(v); });
}
