#pragma once

#include "models/catalogue/client.h"
#include "models/catalogue/company_search.h"

#include <QWidget>

#include <functional>

// The client list in select mode and the company-register search, which the invoice dialogs embed
// to pick a buyer. The catalogue installs the real ones; until then each is a placeholder with its
// name.
class ClientPickers {
public:
    using ClientCallback = std::function<void(const Client&)>;
    using CompanyCallback = std::function<void(const CompanySearch&)>;

    struct Factories {
        // The client list in select mode: a tap on a row runs `onSelect`; a client saved through
        // the list's add button runs `onCreated`. The list does not close itself.
        std::function<QWidget*(ClientCallback onSelect, ClientCallback onCreated)> clientsList;
        // The company-register search: choosing a hit runs `onSelected`; `showAddClient` shows the
        // add-client buttons on the hits.
        std::function<QWidget*(CompanyCallback onSelected, bool showAddClient)> companiesSearch;
    };

    static Factories& factories();
    static void restoreDefaults();
};
