/*
 * Builds the page from its route arguments: client_route unpacks the title, the client and the
 * flag, and layOutEditPage arranges bar and form. The form gets no onSaved callback, so it closes
 * by popping the route.
 */
#include "screens/catalogue/clients/client_edit.h"

#include "screens/catalogue/catalogue_page_layout.h"
#include "screens/catalogue/clients/client_form.h"
#include "screens/catalogue/clients/client_route_arguments.h"
#include "widgets/viewers/viewer_app_bar.h"

ClientEdit::ClientEdit(const RouteArguments& arguments, QWidget* parent)
    : QWidget(parent)
    , m_bar(new ViewerAppBar(this, client_route::titleOf(arguments)))
    , m_form(new ClientForm(client_route::clientOf(arguments), client_route::isNewClientOf(arguments)))
{
    setObjectName(QStringLiteral("clientEdit"));
    layOutEditPage(this, m_bar, m_form, kMaxWidth, QStringLiteral("clientEditScroll"));
}
