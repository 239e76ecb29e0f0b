/*
 * Puts a title bar above an HtmlView and fills the view once, in the constructor. Links the view
 * lets through go to helpNavigation(), and a menu choice goes to onSelected together with this
 * page, so the caller can act on it.
 */
#include "widgets/viewers/html_view_page.h"

#include "screens/help/help_navigation.h"
#include "widgets/viewers/html_view.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

HtmlViewPage::HtmlViewPage(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_bar(new ViewerAppBar(this, m_options.reportName))
    , m_controller(new HtmlView)
{
    setObjectName(QStringLiteral("htmlViewPage"));
    setAutoFillBackground(true);
    m_controller->setMarkup(m_options.html);
    connect(m_controller, &HtmlView::externalLinkActivated, this,
        [](const QUrl& url) { helpNavigation(url.toString()); });

    // Without menu items there is no button, and actionsMenuButton() returns null.
    if (!m_options.menuItems.isEmpty()) {
        m_bar->addTrailingSpacing(15);
        m_actions = makeActionsMenuButton(
            m_options.menuItems,
            [this](const QString& value) {
                if (m_options.onSelected)
                    m_options.onSelected(value, this);
            },
            m_bar);
        m_bar->addTrailing(m_actions);
    }

    m_controller->setFrameShape(QFrame::Box);
    // The selector matches the object name that HtmlView gives itself; a different name there
    // would lose this border.
    m_controller->setStyleSheet(QStringLiteral("QTextBrowser#htmlView { border: 1px solid #BDBDBD; }"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_controller, 1);
}
