#pragma once

#include "models/api_request/search_request.h"
#include "models/catalogue/client.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class ClientsListModel;
class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;
class QToolButton;

struct ClientsListOptions {
    // No synchronisation button, no arrows on the rows.
    bool selectMode = false;
    // A tap on a row runs it; without it the row opens the client form.
    std::function<void(const Client&)> onSelect;
    // With it the add button opens the form in a sheet and hands it the saved client.
    std::function<void(const Client&)> onCreated;
};

// The searchable list of the middleware's clients: a search field with the sort button (by name),
// the title with the count of the answer ("500+" when full), an add button and, outside select
// mode, the synchronisation button; then the rows. It searches again on every change of the text,
// on the sort button and whenever the state service notifies; an answer overtaken by a newer search
// is dropped. A failed search shows only its message until the next search answers.
class ClientsList : public QWidget {
    Q_OBJECT
public:
    using Options = ClientsListOptions;

    explicit ClientsList(Options options = {}, QWidget* parent = nullptr);

    static constexpr double kMaxWidth = 600;

    ClientsListModel* model() const { return m_model; }
    QListView* listView() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* sortButton() const { return m_sort; }
    QLabel* titleLabel() const { return m_title; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* syncButton() const { return m_sync; }
    QLabel* errorLabel() const { return m_error; }
    bool showsNoData() const;
    bool showsError() const;
    bool isDescending() const { return m_descending; }
    bool isSearching() const { return m_running > 0; }

    // The sort button: flips the direction and searches again.
    void flipSort();
    // Runs the search for the current filter and order.
    QCoro::Task<void> search();

Q_SIGNALS:
    // A search answered (or failed) and the list shows it.
    void searchFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startSearch();
    void add();
    void activate(const QModelIndex& index);
    void updateTitle();

    Options m_options;
    ClientsListModel* m_model;
    QLineEdit* m_search;
    QToolButton* m_sort;
    QLabel* m_title;
    QToolButton* m_add;
    QToolButton* m_sync;
    QListView* m_list;
    QLabel* m_noData;
    QLabel* m_error;
    QStackedLayout* m_body;
    QStackedLayout* m_whole;
    std::optional<Filter> m_filter;
    bool m_descending = false;
    bool m_answered = false;
    quint64 m_generation = 0;
    int m_running = 0;
};
