#pragma once

#include "models/api_request/search_request.h"
#include "models/catalogue/article.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class ArticlesListModel;
class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;
class QToolButton;

// The plain searchable list of the catalogue's articles: a search field, the count of the answer
// ("500+" when full), an add button, and the rows. It searches again whenever the text changes and
// whenever the state service notifies; an answer that is overtaken by a newer search is dropped.
class ArticlesListView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::function<void(const Article&)> onTap;
        std::function<void()> onAdd;
    };

    explicit ArticlesListView(Options options, QWidget* parent = nullptr);

    ArticlesListModel* model() const { return m_model; }
    QListView* listView() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }
    QLabel* countLabel() const { return m_count; }
    QToolButton* addButton() const { return m_add; }
    // Opens the articles' synchronisation dialog.
    QToolButton* syncButton() const { return m_sync; }
    bool showsNoData() const;
    bool isSearching() const { return m_running > 0; }

    // Runs the search for the current text.
    QCoro::Task<void> search();

Q_SIGNALS:
    // A search answered (or failed) and the rows show it.
    void searchFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<void> readCategories();
    void updateCount();
    void activate(const QModelIndex& index);

    Options m_options;
    ArticlesListModel* m_model;
    QLineEdit* m_search;
    QLabel* m_title;
    QLabel* m_count;
    QToolButton* m_add;
    QToolButton* m_sync;
    QListView* m_list;
    QLabel* m_noData;
    QStackedLayout* m_body;
    std::optional<Filter> m_filter;
    quint64 m_generation = 0;
    int m_running = 0;
};
