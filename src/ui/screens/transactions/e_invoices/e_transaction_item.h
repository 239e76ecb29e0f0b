#pragma once

#include "models/e_invoice/e_invoice.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>

class ETransactions;
class LoadingOverlay;

// One row of an e-invoice list and what it does: its own copy of the e-invoice, the reload from
// the middleware (which puts the new copy into the row of the same e-invoice in whatever the list
// shows by then: a page stays open across reloads of its list), the PDF page with its menus, the
// attachments and the status comment. Shared: whatever the row opens keeps it alive.
class ETransactionItem : public std::enable_shared_from_this<ETransactionItem> {
public:
    ETransactionItem(EInvoice invoice, QString type, QPointer<ETransactions> list);

    const EInvoice& invoice() const { return m_invoice; }
    const QString& type() const { return m_type; }
    qint64 id() const { return m_invoice.invoiceId.value_or(0); }
    QPointer<ETransactions> list() const { return m_list; }

    // Reads the e-invoice again (`refresh` asks the middleware for the e-invoice system's state);
    // true when it was read. A failure is alerted.
    QCoro::Task<bool> getTransactionDetails(bool refresh);
    // The refresh button: reload, and a toast when it worked.
    QCoro::Task<void> refresh();
    // A tap: reload, fetch the PDF and open its page. `spinner`, when given, is hidden before any
    // message and before the page opens.
    QCoro::Task<void> open(LoadingOverlay* spinner = nullptr);
    QCoro::Task<void> openAttachment(QPointer<QWidget> page, int index);
    // The comment button: the status comment in a message dialog.
    QCoro::Task<void> showComment();

    // Where messages of this row appear: its list while it is shown, else the window.
    QWidget* context() const;

private:
    // The ticket of a reload about to be sent (0 without a list).
    quint64 takeTicket() const;
    void onChanged(const EInvoice& invoice, quint64 ticket);

    EInvoice m_invoice;
    QString m_type;
    QPointer<ETransactions> m_list;
};
