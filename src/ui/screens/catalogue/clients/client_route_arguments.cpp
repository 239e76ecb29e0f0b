/*
 * Packs the client form's inputs into route arguments and reads them back, so that the lists that
 * open the route and the page that shows it share the same keys.
 */
#include "screens/catalogue/clients/client_route_arguments.h"

namespace client_route {

RouteArguments formArguments(const QString& title, const std::optional<Client>& client, bool isNewClient)
{
    RouteArguments arguments { { QStringLiteral("title"), title }, { QStringLiteral("isNewClient"), isNewClient } };
    if (client)
        arguments.insert(QStringLiteral("client"), QVariant::fromValue(*client));
    return arguments;
}

QString titleOf(const RouteArguments& arguments)
{
    return arguments.value(QStringLiteral("title")).toString();
}

std::optional<Client> clientOf(const RouteArguments& arguments)
{
    const QVariant value = arguments.value(QStringLiteral("client"));
    // The type must be exactly Client. A bare value<Client>() would answer an empty client for a
    // foreign type, and the form would take it for a received one.
    if (!value.isValid() || value.metaType() != QMetaType::fromType<Client>())
        return std::nullopt;
    return value.value<Client>();
}

bool isNewClientOf(const RouteArguments& arguments)
{
    return arguments.value(QStringLiteral("isNewClient")).toBool();
}

} // namespace client_route
