#pragma once

#include "models/e_invoice/e_invoice.h"

#include <QAbstractListModel>
#include <QList>

// The e-invoices of a list's last load, one row each, in the answer's order. Each load starts a
// new generation: a row reload that began before it finds its e-invoice gone and changes nothing.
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
    quint64 generation() const { return m_generation; }
    const QList<EInvoice>& invoices() const { return m_invoices; }

    void setInvoices(QList<EInvoice> invoices);
    // Puts `invoice` in place of row `row` of generation `generation`; false, and nothing changes,
    // when that load has been replaced or the row holds another e-invoice.
    bool replace(quint64 generation, int row, const EInvoice& invoice);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QString title(const EInvoice& invoice);
    QString party(const EInvoice& invoice) const;
    static QString amountStatus(const EInvoice& invoice);

private:
    QString m_type;
    QList<EInvoice> m_invoices;
    quint64 m_generation = 0;
};
