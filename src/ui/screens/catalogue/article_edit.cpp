/*
 * Builds the article form from the route's arguments and leaves the page's arrangement to
 * layOutEditPage().
 */
#include "screens/catalogue/article_edit.h"

#include "screens/catalogue/catalogue_page_layout.h"
#include "widgets/articles/article_form.h"
#include "widgets/articles/article_route_arguments.h"
#include "widgets/viewers/viewer_app_bar.h"

ArticleEdit::ArticleEdit(const RouteArguments& arguments, QWidget* parent)
    : QWidget(parent)
    , m_bar(new ViewerAppBar(this, arguments.value(QStringLiteral("title")).toString()))
    , m_form(new ArticleForm(article_route::articleOf(arguments)))
{
    setObjectName(QStringLiteral("articleEdit"));
    // The form was created without a parent; the layout call puts it into the widget tree, which
    // then owns it.
    layOutEditPage(this, m_bar, m_form, kMaxWidth, QStringLiteral("articleEditScroll"));
}
