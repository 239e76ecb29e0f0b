/*
 * Registers the client routes and fills the picker factories, so that their users can get these
 * widgets without naming the classes. Each route has two builders, one for the whole page and one
 * for the bare widget. The pickers use the same list and search widgets, given the caller's
 * callbacks.
 */
#include "screens/catalogue/clients/clients_routes.h"

#include "layouts/client_pickers.h"
#include "screens/catalogue/clients/client_edit.h"
#include "screens/catalogue/clients/client_form.h"
#include "screens/catalogue/clients/client_route_arguments.h"
#include "screens/catalogue/clients/clients_list.h"
#include "screens/catalogue/clients/clients_screen.h"
#include "screens/catalogue/clients/companies_search.h"
#include "utils/route_registry.h"

void installClientScreens()
{
    RouteRegistry& routes = RouteRegistry::instance();
    routes.registerRoute(
        QStringLiteral("clients"), [](const RouteArguments&) -> QWidget* { return new Clients; },
        [](const RouteArguments&) -> QWidget* { return new ClientsList; });
    routes.registerRoute(
        QStringLiteral("clientsForm"), [](const RouteArguments& arguments) -> QWidget* { return new ClientEdit(arguments); },
        [](const RouteArguments& arguments) -> QWidget* {
            auto* form = new ClientForm(client_route::clientOf(arguments), client_route::isNewClientOf(arguments));
            // The pane's app bar shows it, as the route's own app bar does on the narrow layouts.
            form->setWindowTitle(client_route::titleOf(arguments));
            return form;
        });

    ClientPickers::Factories& pickers = ClientPickers::factories();
    pickers.clientsList = [](ClientPickers::ClientCallback onSelect, ClientPickers::ClientCallback onCreated) -> QWidget* {
        ClientsList::Options options;
        options.selectMode = true;
        // Both callbacks may arrive empty; without onSelect a tapped row opens the client form
        // even in select mode.
        options.onSelect = std::move(onSelect);
        options.onCreated = std::move(onCreated);
        return new ClientsList(std::move(options));
    };
    pickers.companiesSearch = [](ClientPickers::CompanyCallback onSelected, bool showAddClient) -> QWidget* {
        // The wrapper drops the context widget, so closing the search is left to the caller. It is
        // never empty itself, so the search's own check for a missing callback can't notice one;
        // hence the test inside.
        return new CompaniesSearch(
            [onSelected = std::move(onSelected)](const CompanySearch& company, QWidget*) {
                if (onSelected)
                    onSelected(company);
            },
            showAddClient);
    };
}
