#pragma once

#include "models/catalogue/client.h"
#include "utils/route_registry.h"

#include <QMetaType>

#include <optional>

Q_DECLARE_METATYPE(Client)

// The arguments of the route "clientsForm": {"title": the app bar's title, "client": the client
// (left out for none), "isNewClient": whether the save always creates a record}.
namespace client_route {

RouteArguments formArguments(const QString& title, const std::optional<Client>& client, bool isNewClient);
// The "title" argument; "" when absent.
QString titleOf(const RouteArguments& arguments);
// The "client" argument; none when it is absent or no client.
std::optional<Client> clientOf(const RouteArguments& arguments);
// The "isNewClient" argument; false when absent.
bool isNewClientOf(const RouteArguments& arguments);

} // namespace client_route
