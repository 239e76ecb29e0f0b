/*
 * Converts the device-token answer between JSON and a record whose one member, the profile, is
 * required on reading and written under the same key.
 */
#include "models/auth/auth_data.h"

#include "models/internal/record_json.h"

AuthData AuthData::fromJson(const Json& map)
{
    json::expectObject(map);
    AuthData a;
    a.profile = json::requireRecord<Profile>(map, "profile");
    return a;
}

Json AuthData::toJson() const
{
    Json out = Json::object();
    out["profile"] = profile.toJson();
    return out;
}

AuthData authDataFromJson(const QByteArray& text)
{
    return AuthData::fromJson(json::parseObject(text));
}
