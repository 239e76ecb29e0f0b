/*
 * Converts a log-file entry to and from JSON; InternalStatus calls it for each element of its
 * log-file list, so both directions must keep the same three keys.
 */
#include "models/internal/log_file.h"

LogFile LogFile::fromJson(const Json& map)
{
    json::expectObject(map);
    LogFile f;
    f.lastModified = json::optDate(map, "lastModified");
    f.name = json::optString(map, "name");
    f.size = json::optInt(map, "size");
    return f;
}

Json LogFile::toJson() const
{
    Json out = Json::object();
    out["lastModified"] = json::date(lastModified);
    out["name"] = json::text(name);
    out["size"] = json::integer(size);
    return out;
}
