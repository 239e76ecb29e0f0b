#include "screens/transactions/e_invoices/e_invoices_model.h"

#include "screens/transactions/e_invoices/e_invoice_filter.h"
#include "services/translator.h"

EInvoicesModel::EInvoicesModel(QString type, QObject* parent)
    : QAbstractListModel(parent)
    , m_type(std::move(type))
{
}

void EInvoicesModel::setInvoices(QList<EInvoice> invoices)
{
    beginResetModel();
    m_invoices = std::move(invoices);
    ++m_generation;
    endResetModel();
}

bool EInvoicesModel::replace(quint64 generation, int row, const EInvoice& invoice)
{
    if (generation != m_generation || row < 0 || row >= m_invoices.size()
        || m_invoices[row].invoiceId != invoice.invoiceId)
        return false;
    m_invoices[row] = invoice;
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at);
    return true;
}

int EInvoicesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_invoices.size());
}

QString EInvoicesModel::title(const EInvoice& invoice)
{
    const QString issued = invoice.issueDate ? invoice.issueDate->toLocalTime().toString(QStringLiteral("dd.MM.yyyy"))
                                             : QStringLiteral("-");
    return translateOr(QStringLiteral("eInvoice_") + invoice.type, QStringLiteral("eInvoice_Invoice"))
        + translate(QStringLiteral("eInvoice_item_title"),
                    { { QStringLiteral("p"), invoice.invoiceNumber }, { QStringLiteral("p1"), issued } });
}

QString EInvoicesModel::party(const EInvoice& invoice) const
{
    const bool sales = m_type == QLatin1String("sales");
    const Stakeholder& who = sales ? invoice.customer : invoice.supplier;
    return translate(sales ? QStringLiteral("bayer") : QStringLiteral("seller")) + QStringLiteral(": ")
        + who.name;
}

QString EInvoicesModel::amountStatus(const EInvoice& invoice)
{
    const QString status = invoice.status ? translateOr(*invoice.status, QStringLiteral("Unknown")) : QString();
    return translate(QStringLiteral("amount")) + QStringLiteral(": ")
        + QString::number(invoice.totalAmount.value_or(0), 'f', 2) + QStringLiteral(", ")
        + translate(QStringLiteral("status")) + QStringLiteral(": ") + status;
}

QVariant EInvoicesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EInvoice& invoice = m_invoices.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return title(invoice);
    case PartyRole: return party(invoice);
    case AmountStatusRole: return amountStatus(invoice);
    case StatusColorRole: return e_invoice_filter::statusColor(m_type, invoice.status);
    case UnreadRole: return invoice.isRead.has_value() && !*invoice.isRead;
    case HasCommentRole:
        return e_invoice_filter::statusHasComment(invoice.status) && !invoice.getComment().isEmpty();
    case InvoiceIdRole: return invoice.invoiceId.value_or(0);
    case Qt::AccessibleTextRole:
        return title(invoice) + QLatin1Char(' ') + party(invoice) + QLatin1Char(' ') + amountStatus(invoice);
    default: return {};
    }
}
