/*
 * Holds the one shared set of factories for the buyer pickers, filled at first use with
 * placeholders that ignore their callbacks.
 */
#include "layouts/client_pickers.h"

#include "widgets/placeholder_page.h"

namespace {

QWidget* placeholder(const QString& name)
{
    auto* page = new PlaceholderPage(name, QString());
    page->setObjectName(QStringLiteral("panel_") + name);
    return page;
}

ClientPickers::Factories defaults()
{
    ClientPickers::Factories f;
    f.clientsList = [](ClientPickers::ClientCallback, ClientPickers::ClientCallback) {
        return placeholder(QStringLiteral("ClientsList"));
    };
    f.companiesSearch = [](ClientPickers::CompanyCallback, bool) {
        return placeholder(QStringLiteral("CompaniesSearch"));
    };
    return f;
}

} // namespace

ClientPickers::Factories& ClientPickers::factories()
{
    static Factories f = defaults();
    return f;
}

void ClientPickers::restoreDefaults()
{
    // Assigns into the shared object instead of replacing it, so references obtained earlier from
    // factories() stay valid and see the defaults.
    factories() = defaults();
}
