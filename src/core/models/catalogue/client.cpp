/*
 * Reads and writes the buyers of the client list and builds new ones from company-register hits.
 * fromJson() accepts two spellings for several keys and a number or truth value for the
 * budget-user flag, while toJson() writes one form. fromCompany() is also the first step of
 * CompanySearch::client(), which then adjusts the result.
 */
#include "models/catalogue/client.h"

#include "models/catalogue/company_search.h"
#include "models/internal/record_json.h"

#include <QUuid>

namespace {

// An integer counts only as 1; otherwise a truth value, absent meaning false.
bool readCir(const Json& map)
{
    const Json& v = json::field(map, "cir");
    // Numbers are settled before optBool() is asked: 1 gives true, and 0 or 2 give false.
    if (v.is_number_integer())
        return v.get<qint64>() == 1;
    if (v.is_number_unsigned())
        return v.get<quint64>() == 1;
    return json::optBool(map, "cir").value_or(false);
}

} // namespace

Client Client::fromJson(const Json& map)
{
    json::expectObject(map);
    Client c;
    c.uuid = json::optString(map, "uuid");
    c.status = json::requireInt(map, "status");
    // The name is required under one of its two keys, and an error reports it as clientName
    // whichever was sent.
    c.clientName
        = json::asString(json::fieldEither(map, "client_name", "clientName"), QStringLiteral("clientName"));
    c.clientNumber = json::optStringEither(map, "client_number", "clientNumber");
    c.street = json::optString(map, "street");
    c.city = json::optString(map, "city");
    c.email = json::optString(map, "email");
    c.phone = json::optString(map, "phone");
    c.identificationNumber = json::optStringEither(map, "identification_number", "identificationNumber");
    c.cir = readCir(map);
    c.externalId = json::optString(map, "externalId");
    return c;
}

Json Client::toJson() const
{
    Json out = Json::object();
    out["uuid"] = json::text(uuid);
    out["status"] = status;
    out["clientName"] = clientName;
    out["clientNumber"] = json::text(clientNumber);
    out["street"] = json::text(street);
    out["city"] = json::text(city);
    out["email"] = json::text(email);
    out["phone"] = json::text(phone);
    out["identificationNumber"] = json::text(identificationNumber);
    out["cir"] = cir;
    out["externalId"] = json::text(externalId);
    return out;
}

Client Client::fromCompany(const CompanySearch& company)
{
    Client c;
    // The uuid is made here and not by the middleware, in the plain form without braces.
    c.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    c.status = 1;
    c.clientName = company.name.value_or(QString());
    // Tax number 123 gives "10:123"; without a tax number only the prefix "10:" remains.
    c.clientNumber = QStringLiteral("10:") + company.taxId.value_or(QString());
    c.street = company.address;
    c.city = company.city;
    c.identificationNumber = company.registrationId;
    // The budget number itself is not kept in the client, only this flag; CompanySearch::client()
    // puts the number into the buyer identification.
    c.cir = company.isBudgetUser();
    return c;
}
