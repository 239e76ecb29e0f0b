/*
 * Holds a list of e-invoices for a view and decides which of several overlapping answers each row
 * shows. m_invoices and m_tickets run in parallel: the ticket at a row is the number of the
 * request its copy came from, and a higher number means a later request. Whole loads come in
 * through setInvoices() and single reloads through replace(), and both compare tickets before they
 * overwrite a row. data() then turns a row into the texts, colour and flags that the roles ask
 * for.
 */
#include "screens/transactions/e_invoices/e_invoices_model.h"

#include "screens/transactions/e_invoices/e_invoice_filter.h"
#include "services/translator.h"

#include <QHash>

EInvoicesModel::EInvoicesModel(QString type, QObject* parent)
    : QAbstractListModel(parent)
    , m_type(std::move(type))
{
}

// Example: a load takes ticket 3, a row reload takes 4 and answers first. When the load arrives, 4
// > 3, so that row keeps the reloaded copy and its ticket 4, while the other rows get ticket 3.
void EInvoicesModel::setInvoices(QList<EInvoice> invoices, std::optional<quint64> ticket)
{
    // value_or() evaluates its argument even when a ticket was given, so the counter moves on in
    // both cases. Tickets only have to rise, so gaps do no harm.
    const quint64 loaded = ticket.value_or(takeTicket());
    QList<quint64> tickets(invoices.size(), loaded);
    // Rows reloaded after this load was sent; seldom any.
    QHash<qint64, qsizetype> newer;
    for (qsizetype row = 0; row < m_invoices.size(); ++row) {
        if (m_tickets[row] > loaded && m_invoices[row].invoiceId)
            newer.insert(*m_invoices[row].invoiceId, row);
    }
    // The new answer decides which rows exist and in what order. A newer copy is carried over only
    // if its e-invoice is in that answer, and it must be copied before m_invoices is replaced
    // below.
    for (qsizetype row = 0; !newer.isEmpty() && row < invoices.size(); ++row) {
        const qsizetype shown = invoices[row].invoiceId ? newer.value(*invoices[row].invoiceId, -1) : -1;
        if (shown >= 0) {
            invoices[row] = m_invoices[shown];
            tickets[row] = m_tickets[shown];
        }
    }
    beginResetModel();
    m_invoices = std::move(invoices);
    m_tickets = std::move(tickets);
    endResetModel();
}

qsizetype EInvoicesModel::rowOf(const std::optional<qint64>& id) const
{
    // Two empty optionals compare equal, so without this test a missing id would match the first
    // row that has no id.
    if (!id)
        return -1;
    for (qsizetype row = 0; row < m_invoices.size(); ++row) {
        if (m_invoices[row].invoiceId == id)
            return row;
    }
    return -1;
}

bool EInvoicesModel::replace(const EInvoice& invoice, quint64 ticket)
{
    const qsizetype row = rowOf(invoice.invoiceId);
    // An equal ticket is let through; only a row filled by a later request refuses the answer.
    if (row < 0 || m_tickets[row] > ticket)
        return false;
    m_invoices[row] = invoice;
    m_tickets[row] = ticket;
    const QModelIndex at = index(int(row));
    Q_EMIT dataChanged(at, at);
    return true;
}

int EInvoicesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_invoices.size());
}

QString EInvoicesModel::title(const EInvoice& invoice)
{
    // The date is shown in local time, so the day can shift: 23:30 UTC on 28.02. reads 01.03. at
    // UTC+1.
    const QString issued = invoice.issueDate ? invoice.issueDate->toLocalTime().toString(QStringLiteral("dd.MM.yyyy"))
                                             : QStringLiteral("-");
    return translateOr(QStringLiteral("eInvoice_") + invoice.type, QStringLiteral("eInvoice_Invoice"))
        + translate(QStringLiteral("eInvoice_item_title"),
                    { { QStringLiteral("p"), invoice.invoiceNumber }, { QStringLiteral("p1"), issued } });
}

// Any type other than "sales" is treated as the purchase side and shows the supplier.
QString EInvoicesModel::party(const EInvoice& invoice) const
{
    const bool sales = m_type == QLatin1String("sales");
    const Stakeholder& who = sales ? invoice.customer : invoice.supplier;
    return translate(sales ? QStringLiteral("bayer") : QStringLiteral("seller")) + QStringLiteral(": ")
        + who.name;
}

QString EInvoicesModel::amountStatus(const EInvoice& invoice)
{
    // A status without a translation shows the text for "Unknown"; a missing status leaves the
    // place blank. A missing amount reads 0.00.
    const QString status = invoice.status ? translateOr(*invoice.status, QStringLiteral("Unknown")) : QString();
    return translate(QStringLiteral("amount")) + QStringLiteral(": ")
        + QString::number(invoice.totalAmount.value_or(0), 'f', 2) + QStringLiteral(", ")
        + translate(QStringLiteral("status")) + QStringLiteral(": ") + status;
}

QVariant EInvoicesModel::data(const QModelIndex& index, int role) const
{
    // This turns away a row outside the list, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EInvoice& invoice = m_invoices.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return title(invoice);
    case PartyRole: return party(invoice);
    case AmountStatusRole: return amountStatus(invoice);
    case StatusColorRole: return e_invoice_filter::statusColor(m_type, invoice.status);
    // A missing read flag counts as read; only an explicit false marks the row unread.
    case UnreadRole: return invoice.isRead.has_value() && !*invoice.isRead;
    case HasCommentRole:
        return e_invoice_filter::statusHasComment(invoice.status) && !invoice.getComment().isEmpty();
    case InvoiceIdRole: return invoice.invoiceId.value_or(0);
    case Qt::AccessibleTextRole:
        return title(invoice) + QLatin1Char(' ') + party(invoice) + QLatin1Char(' ') + amountStatus(invoice);
    default: return {};
    }
}
