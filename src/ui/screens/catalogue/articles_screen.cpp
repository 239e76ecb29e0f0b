/*
 * Puts the article list under an app bar and turns its two callbacks into pushes of one route.
 * Tapping a row passes that article in the arguments, while adding passes std::nullopt.
 */
#include "screens/catalogue/articles_screen.h"

#include "screens/catalogue/catalogue_page_layout.h"
#include "services/translator.h"
#include "utils/large_route.h"
#include "utils/scale.h"
#include "widgets/articles/article_route_arguments.h"
#include "widgets/articles/articles_list_view.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QPointer>

Articles::Articles(QWidget* parent)
    : QWidget(parent)
    , m_bar(new ViewerAppBar(this, translate(QStringLiteral("articles"))))
{
    setObjectName(QStringLiteral("articles"));
    // The callbacks are stored in the list's options, so they hold a guarded pointer and do
    // nothing once the screen is gone.
    QPointer<Articles> self(this);
    ArticlesListView::Options options;
    options.onTap = [self](const Article& article) {
        if (self)
            AdaptiveLayoutRoute::instance().pushNamed(self, QStringLiteral("articleForm"), article_route::formArguments(article));
    };
    options.onAdd = [self] {
        if (self)
            AdaptiveLayoutRoute::instance().pushNamed(self, QStringLiteral("articleForm"), article_route::formArguments(std::nullopt));
    };
    m_list = new ArticlesListView(std::move(options));
    m_list->setMaximumWidth(Scale::px(600));

    layOutListPage(this, m_bar, m_list);
}
