/*
 * Builds the clients page and leads from the company-register search to the new-client form. The
 * button in the app bar opens the search in a sheet; a hit picked there comes back to
 * onCompanySelected(), which closes the sheet and pushes the form's route with a client made from
 * the company. That callback is static and works from the context widget it is given, so it does
 * not need this page to be alive.
 */
#include "screens/catalogue/clients/clients_screen.h"

#include "layouts/home_panels.h"
#include "localization/theme_applier.h"
#include "screens/catalogue/catalogue_page_layout.h"
#include "screens/catalogue/clients/client_route_arguments.h"
#include "screens/catalogue/clients/clients_list.h"
#include "screens/catalogue/clients/companies_search.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "widgets/viewers/page_closer.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QPointer>
#include <QToolButton>

Clients::Clients(QWidget* parent)
    : QWidget(parent)
    , m_bar(new ViewerAppBar(this, translate(QStringLiteral("clients"))))
    , m_list(new ClientsList)
    , m_companySearch(new QToolButton)
{
    setObjectName(QStringLiteral("clients"));
    m_companySearch->setObjectName(QStringLiteral("clientsCompanySearch"));
    m_companySearch->setAutoRaise(true);
    m_companySearch->setIcon(Icons::icon(QStringLiteral("search"), theme_applier::activeTheme().iconColor, 24));
    m_companySearch->setIconSize(Scale::size(24, 24));
    m_companySearch->setToolTip(translate(QStringLiteral("companySearch")));
    // The button shows only an icon, so the tooltip's text also serves as its name for screen
    // readers.
    m_companySearch->setAccessibleName(m_companySearch->toolTip());
    m_companySearch->setFocusPolicy(Qt::StrongFocus);
    m_bar->addTrailing(m_companySearch);
    m_bar->addTrailing(HomePanels::helpIcon(QStringLiteral("komitenti")));
    connect(m_companySearch, &QToolButton::clicked, this, &Clients::openCompanySearch);

    layOutListPage(this, m_bar, m_list);
}

void Clients::openCompanySearch()
{
    // Over the whole window when there is one, so that the form it opens stacks above the list.
    QWidget* root = Navigator::root();
    QPointer<QWidget> context = root ? root : static_cast<QWidget*>(this);
    startDetached(myModal(context, new CompaniesSearch(&Clients::onCompanySelected, true)),
        QStringLiteral("the company search sheet"));
}

void Clients::onCompanySelected(const CompanySearch& company, QWidget* context)
{
    // Without a context there is neither a route to close nor a navigator to find, so the pick is
    // dropped.
    if (!context)
        return;
    // Looked up before the sheet closes, because the context lies inside that sheet and may not
    // lead to a navigator afterwards.
    Navigator* navigator = Navigator::of(context);
    // The search's own sheet goes, by identity: another route may lie above it by now.
    closeEnclosingRoute(context);
    // Pushed after the search's route is closed, so that leaving the form does not lead back to
    // the search.
    if (navigator)
        navigator->pushNamed(QStringLiteral("clientsForm"),
            client_route::formArguments(translate(QStringLiteral("clientsNew")), Client::fromCompany(company), true));
}
