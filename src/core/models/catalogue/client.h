#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

struct CompanySearch;

// A buyer kept in the client list. Snake-case keys are read first; camel-case keys are written.
struct Client {
    std::optional<QString> uuid;
    qint64 status = 1; // clients created here carry 1
    QString clientName;
    // The buyer identification: a type code, a colon and the number ("10:" and the tax number).
    std::optional<QString> clientNumber;
    std::optional<QString> street;
    std::optional<QString> city;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> identificationNumber; // company registration number
    bool cir = false; // budget user; an e-invoice for the client starts with sendToCir set to it
    std::optional<QString> externalId;

    static Client fromJson(const Json& map);
    Json toJson() const;

    // A new client (fresh uuid) from a company-register hit, identified by its tax number.
    static Client fromCompany(const CompanySearch& company);
};
