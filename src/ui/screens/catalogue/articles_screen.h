#pragma once

#include <QWidget>

class ArticlesListView;
class ViewerAppBar;

// The screen of the route "articles": the catalogue's article list under an app bar. A row opens
// the article in the route "articleForm"; the add button opens that route for a new article.
class Articles : public QWidget {
    Q_OBJECT
public:
    explicit Articles(QWidget* parent = nullptr);

    ViewerAppBar* appBar() const { return m_bar; }
    ArticlesListView* list() const { return m_list; }

private:
    ViewerAppBar* m_bar;
    ArticlesListView* m_list;
};
