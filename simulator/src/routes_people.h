#pragma once

#include "route_family.h"

namespace mwsim {

// Clients, the company register, cashiers (users) and the hospitality tables (positions).
class PeopleRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

    // Writes a client record with its search columns.
    static void storeClient(SimStore& store, const Json& client);

private:
    SimResponse searchClients(const SimRequest& request);
    SimResponse saveClient(const SimRequest& request, const QString& uuid);
    SimResponse findCompanies(const SimRequest& request);
    // Users and positions share one shape: integer ids, JSON records, partial updates.
    SimResponse list(const char* table);
    SimResponse getOne(const char* table, const QString& id, const QString& what);
    SimResponse save(const char* table, const SimRequest& request, const QString& id, const QString& what);
    SimResponse remove(const char* table, const QString& id, const QString& what);
};

} // namespace mwsim
