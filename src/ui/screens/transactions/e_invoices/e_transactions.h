#pragma once

#include "utils/json.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class DateDropdownItem;
class EInvoicesModel;
class ETransactionItem;
class ETransactionItemDelegate;
class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;
class TextController;

// An e-invoice list of the transactions screen: purchase (incoming) or sales (outgoing). It loads
// the e-invoices of a date range, or those of the search filter, newest or oldest first; after
// each load it hands the filter it used (merged with the request) back to the screen. Only the
// answer of the latest load is shown.
class ETransactions : public QWidget {
    Q_OBJECT
public:
    using OnFilterChanged = std::function<void(const std::optional<Json>&)>;

    ETransactions(QString type, OnFilterChanged onFilterChanged, QWidget* parent = nullptr);

    // Today's date, newest first, `filter`, and a load: what a new list of the screen does.
    void start(std::optional<Json> filter);
    QCoro::Task<void> getTransactions();
    // Asks, then marks every incoming e-invoice read and loads again.
    QCoro::Task<void> markAllAsRead();
    void toggleOrder();

    // The row's e-invoice and its actions; none for a row that does not exist.
    std::shared_ptr<ETransactionItem> itemAt(int row);

    const QString& type() const { return m_type; }
    const std::optional<Json>& filter() const { return m_filter; }
    const QString& order() const { return m_order; }
    EInvoicesModel* model() const { return m_model; }
    QListView* view() const { return m_view; }
    ETransactionItemDelegate* delegate() const { return m_delegate; }
    TextController* dateController() const { return m_date; }
    DateDropdownItem* dateField() const { return m_dateField; }
    QToolButton* orderButton() const { return m_orderButton; }
    QToolButton* markAllReadButton() const { return m_markAllRead; }
    QLabel* emptyLabel() const { return m_empty; }

Q_SIGNALS:
    // A load has shown its answer, or its failure.
    void loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateHeader();
    void openRow(int row);
    QCoro::Task<void> openItem(std::shared_ptr<ETransactionItem> item);

    QString m_type;
    OnFilterChanged m_onFilterChanged;
    EInvoicesModel* m_model;
    TextController* m_date;
    DateDropdownItem* m_dateField;
    QToolButton* m_orderButton;
    QToolButton* m_markAllRead = nullptr;
    QStackedWidget* m_stack;
    QListView* m_view;
    ETransactionItemDelegate* m_delegate;
    QLabel* m_empty;
    std::optional<Json> m_filter;
    QString m_order = QStringLiteral("desc");
    quint64 m_request = 0; // only the latest load's answer is applied
    bool m_opening = false;
};
