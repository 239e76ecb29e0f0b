/*
 * Reads and writes the answer of the PIN check, from raw text or from parsed JSON. Each field may
 * be absent, so test attemptsLeft for a value before use: no count is not the same as 0.
 */
#include "models/lpfr/verify_pin_response.h"

VerifyPinResponse VerifyPinResponse::fromJson(const Json& map)
{
    json::expectObject(map);
    VerifyPinResponse r;
    r.statusCode = json::optString(map, "statusCode");
    r.secureElementStatusCode = json::optString(map, "secureElementStatusCode");
    r.attemptsLeft = json::optInt(map, "attemptsLeft");
    return r;
}

Json VerifyPinResponse::toJson() const
{
    Json out = Json::object();
    out["statusCode"] = json::text(statusCode);
    out["secureElementStatusCode"] = json::text(secureElementStatusCode);
    out["attemptsLeft"] = json::integer(attemptsLeft);
    return out;
}

VerifyPinResponse verifyPinResponseFromJson(const QByteArray& text)
{
    return VerifyPinResponse::fromJson(json::parseObject(text));
}
