#pragma once

#include "models/catalogue/article.h"

#include <QWidget>

#include <functional>

class ArticlesListView;

// The article list as its callers place it: the catalogue (no parameters: a tap edits the
// article), the home screen's list tab (`addToBill`: a tap puts the article on the bill with the
// keypad's pending values) and the shortcut grid's picker (`onSelect`: a tap hands it over).
// With `onCreated` the add button opens the article form in a sheet and reports the new article.
class ArticlesList : public QWidget {
    Q_OBJECT
public:
    using ArticleCallback = std::function<void(const Article&)>;

    struct Options {
        ArticleCallback onSelect;
        bool addToBill = false;
        ArticleCallback onCreated;
    };

    explicit ArticlesList(Options options, QWidget* parent = nullptr);

    ArticlesListView* view() const { return m_view; }

private:
    void tap(const Article& article);
    void add();

    Options m_options;
    ArticlesListView* m_view;
};
