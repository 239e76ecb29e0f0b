/*
 * Converts a party of an e-invoice between JSON and the record, tolerating missing fields.
 */
#include "models/e_invoice/stakeholder.h"

Stakeholder Stakeholder::fromJson(const Json& map)
{
    json::expectObject(map);
    Stakeholder s;
    // The name, registration id and tax id fall back to an empty text when missing, so toJson
    // writes them as "" where the other fields keep their missing state.
    s.name = json::optString(map, "name").value_or(QString());
    s.city = json::optString(map, "city");
    s.email = json::optString(map, "email");
    s.registrationId = json::optString(map, "registrationId").value_or(QString());
    s.taxId = json::optString(map, "taxId").value_or(QString());
    s.address = json::optString(map, "address");
    s.phone = json::optString(map, "phone");
    // The only key in snake case; toJson must use the same spelling.
    s.bankAccount = json::optString(map, "bank_account");
    return s;
}

Json Stakeholder::toJson() const
{
    Json out = Json::object();
    out["name"] = name;
    out["city"] = json::text(city);
    out["email"] = json::text(email);
    out["registrationId"] = registrationId;
    out["taxId"] = taxId;
    out["address"] = json::text(address);
    out["phone"] = json::text(phone);
    out["bank_account"] = json::text(bankAccount);
    return out;
}
