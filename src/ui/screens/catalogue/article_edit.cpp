#include "screens/catalogue/article_edit.h"

#include "utils/scale.h"
#include "widgets/articles/article_form.h"
#include "widgets/articles/article_route_arguments.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

ArticleEdit::ArticleEdit(const RouteArguments& arguments, QWidget* parent)
    : QWidget(parent)
    , m_bar(new ViewerAppBar(this, arguments.value(QStringLiteral("title")).toString()))
    , m_form(new ArticleForm(article_route::articleOf(arguments)))
{
    setObjectName(QStringLiteral("articleEdit"));
    m_form->setMaximumWidth(Scale::px(kMaxWidth));
    auto* content = new QWidget;
    auto* centred = new QHBoxLayout(content);
    centred->setContentsMargins(0, 0, 0, 0);
    // Stretches rather than an alignment: an aligned item loses the form's height-for-width.
    centred->addStretch(0);
    centred->addWidget(m_form, 1);
    centred->addStretch(0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("articleEditScroll"));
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
