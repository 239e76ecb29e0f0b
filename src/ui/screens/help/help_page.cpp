/*
 * Builds a small HTML text once, in the constructor, and shows it below the title bar; activated
 * links go to the help navigation.
 */
#include "screens/help/help_page.h"

#include "screens/help/help_navigation.h"
#include "services/translator.h"
#include "widgets/viewers/html_view.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QVBoxLayout>

HelpPage::HelpPage(QWidget* parent)
    : QWidget(parent)
    , m_bar(new ViewerAppBar(this, translate(QStringLiteral("help"))))
    , m_view(new HtmlView)
{
    setObjectName(QStringLiteral("helpPage"));
    setAccessibleName(translate(QStringLiteral("help")));
    setAutoFillBackground(true);
    QString body = QStringLiteral("<p>%1</p>").arg(translate(QStringLiteral("helpPageText")).toHtmlEscaped());
    // Without a usable address the page keeps its text and has no link. Both values go into one
    // arg() call, since an encoded address may contain "%20", whose "%2" a second chained call
    // would take for a placeholder.
    if (const auto address = helpAddress(QString()))
        body += QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                    .arg(address->toString(QUrl::FullyEncoded).toHtmlEscaped(),
                        translate(QStringLiteral("helpOpenDocumentation")).toHtmlEscaped());
    m_view->setMarkup(body);
    m_view->setAccessibleName(translate(QStringLiteral("help")));
    connect(m_view, &HtmlView::externalLinkActivated, this,
        [](const QUrl& url) { helpNavigation(url.toString()); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_view, 1);
}
