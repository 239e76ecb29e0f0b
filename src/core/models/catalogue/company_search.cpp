/*
 * Reads and writes company-register hits and turns one into a client. client() leaves the shared
 * fields to Client::fromCompany() and changes only the uuid and, for budget users, the buyer
 * identification.
 */
#include "models/catalogue/company_search.h"

#include "models/catalogue/client.h"

CompanySearch CompanySearch::fromJson(const Json& map)
{
    json::expectObject(map);
    CompanySearch c;
    c.name = json::optString(map, "name");
    c.address = json::optString(map, "address");
    c.city = json::optString(map, "city");
    c.taxId = json::optString(map, "taxId");
    c.registrationId = json::optString(map, "registrationId");
    c.budgetId = json::optString(map, "budgetId");
    c.bankAccount = json::optString(map, "bankAccount");
    return c;
}

Json CompanySearch::toJson() const
{
    Json out = Json::object();
    out["name"] = json::text(name);
    out["address"] = json::text(address);
    out["city"] = json::text(city);
    out["taxId"] = json::text(taxId);
    out["registrationId"] = json::text(registrationId);
    out["budgetId"] = json::text(budgetId);
    out["bankAccount"] = json::text(bankAccount);
    return out;
}

Client CompanySearch::client() const
{
    Client c = Client::fromCompany(*this);
    // fromCompany() assigns a fresh uuid, which is removed because this client has none yet.
    c.uuid.reset();
    // Tax number 123 and budget number 456 give "12:123:456". isBudgetUser() guarantees that
    // budgetId holds a value, so it can be dereferenced.
    if (isBudgetUser())
        c.clientNumber = QStringLiteral("12:") + taxId.value_or(QString()) + QLatin1Char(':') + *budgetId;
    return c;
}
