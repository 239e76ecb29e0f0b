#include "screens/catalogue/clients/client_edit.h"

#include "screens/catalogue/clients/client_form.h"
#include "screens/catalogue/clients/client_route_arguments.h"
#include "utils/scale.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

ClientEdit::ClientEdit(const RouteArguments& arguments, QWidget* parent)
    : QWidget(parent)
    , m_bar(new ViewerAppBar(this, arguments.value(QStringLiteral("title")).toString()))
    , m_form(new ClientForm(client_route::clientOf(arguments), client_route::isNewClientOf(arguments)))
{
    setObjectName(QStringLiteral("clientEdit"));
    m_form->setMaximumWidth(Scale::px(kMaxWidth));
    auto* content = new QWidget;
    auto* centred = new QHBoxLayout(content);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addStretch(0);
    centred->addWidget(m_form, 1);
    centred->addStretch(0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("clientEditScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(scroll, 1);
    setFocusProxy(m_form);
}
