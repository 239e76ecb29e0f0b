#pragma once

#include "models/catalogue/category.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CategoriesListModel;
class CategoryForm;
class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;
class QToolButton;

struct CategoriesListOptions {
    // Given: a tap on a row hands its category here. Absent: a tap opens the category's form.
    std::function<void(const Category&)> onSelect;
    // The picker: no add and sync buttons, no buttons on the rows.
    bool selectMode = false;
};

// Every article category as one flat list, each row named by its path in the tree. Without
// `onSelect` it is the maintenance list: add root categories and subcategories (three levels at
// most), open a category's form, synchronise. With `selectMode` it is the picker: a tap hands the
// category to `onSelect` and closing the sheet is the caller's business.
//
// It keeps no data between showings: it reads the categories when it opens, after every change of
// the search and whenever the state service notifies; only the newest read decides what shows.
class CategoriesList : public QWidget {
    Q_OBJECT
public:
    using Options = CategoriesListOptions;

    explicit CategoriesList(Options options = {}, QWidget* parent = nullptr);

    CategoriesListModel* model() const { return m_model; }
    QListView* listView() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }
    QLabel* countLabel() const { return m_count; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* syncButton() const { return m_sync; }
    QAction* clearSearchAction() const { return m_clearSearch; }
    bool showsNoData() const;
    std::optional<QString> searchText() const { return m_searchText; }

    // Reads the categories again.
    QCoro::Task<void> reload();

    // What a tap on the row does; the row's buttons.
    void tapRow(int row);
    void addChild(int row);
    void edit(int row);
    void addRoot();
    void openSync();

    // The save callbacks of the form: store the record, then tell the lists and close the form;
    // a refusal is shown over the form, which stays.
    static QCoro::Task<void> addCategory(QPointer<QWidget> form, Category category);
    static QCoro::Task<void> updateCategory(QPointer<QWidget> form, Category category);

Q_SIGNALS:
    // A read completed (or failed) and the rows show it.
    void readFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QCoro::Task<void> storeCategory(QPointer<QWidget> form, Category category, bool update);
    void openForm(std::optional<Category> category, bool update);
    void setSearch(std::optional<QString> text);
    void updateCount();

    Options m_options;
    CategoriesListModel* m_model;
    QLineEdit* m_search;
    QAction* m_clearSearch;
    QLabel* m_count;
    QToolButton* m_add = nullptr;
    QToolButton* m_sync = nullptr;
    QListView* m_list;
    QLabel* m_noData;
    QStackedLayout* m_body;
    std::optional<QString> m_searchText;
    quint64 m_generation = 0;
};
