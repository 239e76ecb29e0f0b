#pragma once

#include "models/api_request/search_request.h"
#include "models/catalogue/article.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class ArticlesListFocus;
class ArticlesListModel;
class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;
class QToolButton;

// The searchable list of the catalogue's articles: a search field with the two sort buttons (by
// article number, by name; the choice is kept in "articleOrders"), the count of the answer ("500+"
// when full), the category filter, an add button, an optional synchronisation button, and the rows.
// It searches again whenever the text changes and whenever the state service notifies; an answer
// that is overtaken by a newer search is dropped.
class ArticlesListView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::function<void(const Article&)> onTap;
        std::function<void()> onAdd;
        // Rows that add to the bill: no arrows, no synchronisation button.
        bool addToBill = false;
    };

    explicit ArticlesListView(Options options, QWidget* parent = nullptr);

    ArticlesListModel* model() const { return m_model; }
    QListView* listView() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }
    QLabel* countLabel() const { return m_count; }
    QToolButton* addButton() const { return m_add; }
    // Opens the articles' synchronisation dialog.
    QToolButton* syncButton() const { return m_sync; }
    QToolButton* sortByIdButton() const { return m_sortById; }
    QToolButton* sortByNameButton() const { return m_sortByName; }
    QToolButton* categoryButton() const { return m_categoryButton; }
    QToolButton* clearCategoryButton() const { return m_clearCategory; }
    QLabel* categoryLabel() const { return m_categoryPath; }
    const QList<Order>& orders() const { return m_orders; }
    const QString& selectedCategory() const { return m_selectedCategory; }
    // Narrows the rows to one category ("" for all) and searches again.
    void setSelectedCategory(const QString& uuid);
    // The sort buttons' actions.
    void sortByArticleId();
    void sortByName();
    bool showsNoData() const;
    bool isSearching() const { return m_running > 0; }
    // Whether the search field or the rows hold the keyboard (the keypad entry lets go meanwhile).
    bool holdsKeyboard() const;

    // Runs the search for the current text.
    QCoro::Task<void> search();

Q_SIGNALS:
    // A search answered (or failed) and the rows show it.
    void searchFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> readCategories();
    QCoro::Task<void> chooseCategory();
    void loadOrders();
    void storeOrders();
    void updateSortButtons();
    void updateCategoryRow();
    void startSearch();
    void updateCount();
    void activate(const QModelIndex& index);
    // A click on a row: the arrow at once, the row 100 ms later.
    void tapped(const QModelIndex& index);

    Options m_options;
    ArticlesListModel* m_model;
    ArticlesListFocus* m_focus = nullptr;
    QLineEdit* m_search;
    QLabel* m_title;
    QLabel* m_count;
    QToolButton* m_add;
    QToolButton* m_sync;
    QToolButton* m_sortById;
    QToolButton* m_sortByName;
    QLabel* m_categoryPath;
    QToolButton* m_categoryButton;
    QToolButton* m_clearCategory;
    QListView* m_list;
    QLabel* m_noData;
    QStackedLayout* m_body;
    std::optional<Filter> m_filter;
    QList<Order> m_orders;
    bool m_descending = false;
    bool m_byName = true;
    QString m_selectedCategory;
    QPoint m_pressPoint;
    quint64 m_generation = 0;
    int m_running = 0;
};
