#pragma once

#include "screens/transactions/receipt_search.h"
#include "models/invoice/transaction_response.h"
#include "utils/json.h"

#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class CountBadge;
class ETransactions;
class QTabWidget;
class QToolButton;
class TextController;
class TransactionList;
class TransactionsListModel;

// The back-office screen of past receipts: the receipts of a date range, their search and the
// preview of one. With e-invoicing configured and the right to see e-invoices, the receipt list is
// the first of the tabs.
class Transactions : public QWidget {
    Q_OBJECT
public:
    explicit Transactions(bool showBottomNavigation, QWidget* parent = nullptr);

    // Load by the date field; search with a body (refresh, order, the search form).
    QCoro::Task<void> getTransactions();
    QCoro::Task<void> searchTransaction(Json body);
    // The search form's values: an exact number opens its receipt, anything else searches.
    QCoro::Task<void> onNumberSearch(receipt_search::SearchForm form);
    // Fetches a tapped line's receipt and shows it.
    QCoro::Task<void> openLine(QString line);

    void openSearch();
    void toggleOrder();

    const std::optional<Json>& filter() const { return m_filter; }
    const QString& order() const { return m_order; }
    TextController* dateController() const { return m_date; }
    TransactionsListModel* model() const { return m_model; }
    TransactionList* list() const { return m_list; }
    QTabWidget* tabs() const { return m_tabs; }
    QToolButton* searchButton() const { return m_search; }
    int tabLength() const;
    // The e-invoice lists; none without the e-invoice tabs.
    ETransactions* incomingList() const { return m_incoming; }
    ETransactions* outgoingList() const { return m_outgoing; }

Q_SIGNALS:
    // A search or load has shown its answer (or its failure).
    void searchFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static bool mayOverview();
    void refresh();
    void updateBadge();
    // The e-invoice list of the current tab; none on the receipt tab.
    ETransactions* eInvoiceList() const;
    // Starts the current tab's e-invoice list the first time it shows; later it keeps its content.
    void startShownEInvoiceList();
    void openEInvoiceSearch(ETransactions* list);
    QCoro::Task<void> showReceipt(TransactionResponse receipt, bool pdf);

    TextController* m_date;
    TransactionsListModel* m_model;
    TransactionList* m_list;
    QTabWidget* m_tabs = nullptr;
    QToolButton* m_search;
    CountBadge* m_badge = nullptr;
    ETransactions* m_incoming = nullptr;
    ETransactions* m_outgoing = nullptr;
    QSet<const ETransactions*> m_startedLists;
    bool m_showBottomNavigation;
    std::optional<Json> m_filter;
    QString m_order = QStringLiteral("desc");
    int m_selectedTab = 0;
    quint64 m_request = 0; // only the latest search's answer is shown
};
