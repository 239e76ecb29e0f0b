#pragma once

#include "utils/route_registry.h"

#include <QWidget>

class ArticleForm;
class ViewerAppBar;

// The screen of the route "articleForm" on the narrow layouts: an app bar titled with the "title"
// argument over the article form for the "article" argument (none: a new article), in a centred
// column at most 600 wide that scrolls as a whole.
class ArticleEdit : public QWidget {
    Q_OBJECT
public:
    explicit ArticleEdit(const RouteArguments& arguments, QWidget* parent = nullptr);

    static constexpr double kMaxWidth = 600;

    ViewerAppBar* appBar() const { return m_bar; }
    ArticleForm* form() const { return m_form; }

private:
    ViewerAppBar* m_bar;
    ArticleForm* m_form;
};
