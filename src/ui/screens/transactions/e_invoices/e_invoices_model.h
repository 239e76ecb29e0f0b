#pragma once

#include "models/e_invoice/e_invoice.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The e-invoices of a list's last load, one row each, in the answer's order. A row reload puts its
// answer into the row of the same e-invoice, whichever load shows it now. Every request (a load,
// a row reload) takes a ticket when it is sent, and a row keeps the answer of the latest request
// that reached it: the answer to a request sent before a status changed never hides the change.
class EInvoicesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // "Invoice 12 dated 01.03.2026"
        PartyRole, // "Buyer: name" or "Seller: name"
        AmountStatusRole, // "Amount: 1234.50, Status: Sent"
        StatusColorRole,
        UnreadRole, // bold title: the read flag is false
        HasCommentRole, // the status carries a comment worth a button
        InvoiceIdRole,
    };

    explicit EInvoicesModel(QString type, QObject* parent = nullptr);

    const QString& type() const { return m_type; }
    const QList<EInvoice>& invoices() const { return m_invoices; }

    // The ticket of a request about to be sent: later than every one taken before.
    quint64 takeTicket() { return ++m_lastTicket; }
    // The answer of the load of `ticket` (none: the latest) replaces the list; a row reloaded by a
    // later request keeps that reload's copy.
    void setInvoices(QList<EInvoice> invoices, std::optional<quint64> ticket = std::nullopt);
    // Puts `invoice`, read by the request of `ticket`, in place of the row of the same e-invoice;
    // false, and nothing changes, when no row holds it or a later request has filled it.
    bool replace(const EInvoice& invoice, quint64 ticket);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QString title(const EInvoice& invoice);
    QString party(const EInvoice& invoice) const;
    static QString amountStatus(const EInvoice& invoice);

private:
    // The row of the e-invoice of `id`; -1 when none (an e-invoice without id is nobody's).
    qsizetype rowOf(const std::optional<qint64>& id) const;

    QString m_type;
    QList<EInvoice> m_invoices;
    QList<quint64> m_tickets; // of the request each row's copy came from
    quint64 m_lastTicket = 0;
};
