/*
 * Wraps the article list view and decides what a tap or the add button leads to, depending on the
 * options given. The view reports both through callbacks; they end in the caller's own callback,
 * the bill, a named route or a sheet.
 */
#include "widgets/articles/articles_list.h"

#include "layouts/home_panels.h"
#include "services/data_service.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/scale.h"
#include "widgets/articles/article_form.h"
#include "widgets/articles/article_route_arguments.h"
#include "widgets/articles/articles_list_view.h"

#include <QHBoxLayout>
#include <QPointer>

ArticlesList::ArticlesList(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("articlesList"));
    // The view's callbacks hold this weak pointer and do nothing once the list is gone.
    QPointer<ArticlesList> self(this);
    ArticlesListView::Options view;
    view.addToBill = m_options.addToBill;
    view.onTap = [self](const Article& article) {
        if (self)
            self->tap(article);
    };
    view.onAdd = [self] {
        if (self)
            self->add();
    };
    m_view = new ArticlesListView(std::move(view));
    m_view->setMaximumWidth(Scale::px(600));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The view takes all the width up to its maximum, then the two stretches share the rest: at
    // scale 1, a width of 1000 leaves 200 on either side.
    row->addStretch(0);
    row->addWidget(m_view, 1);
    row->addStretch(0);
    setFocusProxy(m_view);
}

void ArticlesList::tap(const Article& article)
{
    // The order matters: `onSelect` wins even when `addToBill` is set too.
    if (m_options.onSelect) {
        m_options.onSelect(article);
        return;
    }
    if (m_options.addToBill) {
        const LegacyInputData& pending = DataService::instance().legacyInputData;
        // Values not typed fall back one by one: with a pending quantity of 3 and no price, the
        // article's own price goes in with 3.
        HomePanels::factories().addArticle(
            article, pending.discount, pending.price.value_or(article.price), pending.quantity.value_or(1));
        return;
    }
    AdaptiveLayoutRoute::instance().pushNamed(this, QStringLiteral("articleForm"), article_route::formArguments(article));
}

void ArticlesList::add()
{
    if (!m_options.onCreated) {
        AdaptiveLayoutRoute::instance().pushNamed(this, QStringLiteral("articleForm"), article_route::formArguments(std::nullopt));
        return;
    }
    ModalOptions modal;
    modal.asModalOnLarge = true;
    // The callback is copied into the form, so a later press of the button still has it.
    startDetached(myModal(this, new ArticleForm(std::nullopt, m_options.onCreated), modal),
        QStringLiteral("the new article's form"));
}
