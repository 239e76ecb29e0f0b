#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class DateDropdownItem;
class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;
class TextController;
class TransactionsListModel;

// The fiscal receipt list with its header: the date-range field, refresh and the order toggle.
class TransactionList : public QWidget {
    Q_OBJECT
public:
    struct Options {
        TextController* dateController = nullptr; // owned by the screen
        TransactionsListModel* model = nullptr; // owned by the screen
        std::function<void(const QString&)> onDateChanged;
        std::function<void()> onRefresh;
        std::function<void()> onToggleOrder;
        std::function<void(const QString& line)> onOpen;
    };

    explicit TransactionList(Options options, QWidget* parent = nullptr);

    // The order arrow: down for "desc", up for "asc".
    void setOrder(const QString& order);

    DateDropdownItem* dateField() const { return m_date; }
    QToolButton* refreshButton() const { return m_refresh; }
    QToolButton* orderButton() const { return m_order; }
    QListView* view() const { return m_view; }
    QLabel* emptyLabel() const { return m_empty; }

private:
    void updateEmpty();

    Options m_options;
    DateDropdownItem* m_date;
    QToolButton* m_refresh;
    QToolButton* m_order;
    QStackedWidget* m_stack;
    QListView* m_view;
    QLabel* m_empty;
};
