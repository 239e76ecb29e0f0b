/*
 * Converts a gateway result between JSON and the record, handing the nested error, transaction and
 * IPS status to their own types. Their presence is not checked against the success flag.
 */
#include "models/gateway/lumo_result.h"

#include "models/internal/record_json.h"

LumoResult LumoResult::fromJson(const Json& map)
{
    json::expectObject(map);
    LumoResult r;
    // A result that leaves out the flag counts as unsuccessful, and toJson then writes false.
    r.success = json::optBool(map, "success").value_or(false);
    r.errorResponse = json::optRecord<LumoErrorResponse>(map, "errorResponse");
    r.transactionPublic = json::optRecord<TransactionPublic>(map, "transactionPublic");
    r.ipsQrCodeBase64 = json::optString(map, "ipsQrCodeBase64");
    r.ipsStatus = json::optRecord<IpsTerminalStatusResponse>(map, "ipsStatus");
    return r;
}

Json LumoResult::toJson() const
{
    Json out = Json::object();
    out["success"] = success;
    out["errorResponse"] = json::object(errorResponse);
    out["transactionPublic"] = json::object(transactionPublic);
    out["ipsQrCodeBase64"] = json::text(ipsQrCodeBase64);
    out["ipsStatus"] = json::object(ipsStatus);
    return out;
}
