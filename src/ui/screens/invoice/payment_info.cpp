/*
 * Shows the payment state of the current invoice as DataService holds it, in a column of payment
 * lines and a column of sums. The texts are written by refresh, which the constructor calls once;
 * nothing here listens for changes, so refresh has to be called again after the invoice changes.
 * The line widgets form a pool in m_rows that only grows: refresh takes them through rowAt and
 * hides the surplus, and paymentLines reads back those in use.
 */
#include "screens/invoice/payment_info.h"

#include "localization/theme_applier.h"
#include "screens/invoice/invoice_choices.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/bill_utils.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Amounts of the payment lines: the price format and the currency.
QString amountText(double amount)
{
    return getDoubleInPriceFormat(amount) + QStringLiteral(" RSD");
}

} // namespace

// m_paymentsLayout is built on m_payments, so m_payments must stay declared before it in the
// class: members are initialised in order of declaration.
PaymentInfo::PaymentInfo(QWidget* parent)
    : QWidget(parent)
    , m_payments(new QWidget(this))
    , m_paymentsLayout(new QVBoxLayout(m_payments))
    , m_total(new QLabel(this))
    , m_paid(new QLabel(this))
    , m_rest(new QLabel(this))
{
    setObjectName(QStringLiteral("paymentInfo"));
    m_payments->setObjectName(QStringLiteral("paymentLines"));
    m_total->setObjectName(QStringLiteral("invoiceTotal"));
    m_paid->setObjectName(QStringLiteral("invoicePaid"));
    m_rest->setObjectName(QStringLiteral("invoiceRest"));
    m_paymentsLayout->setContentsMargins(0, 0, 0, 0);
    m_paymentsLayout->setSpacing(Scale::px(2));

    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    auto* right = new QVBoxLayout;
    right->setSpacing(Scale::px(2));
    for (QLabel* label : { m_total, m_paid, m_rest }) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWordWrap(true);
        right->addWidget(label);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Scale::px(10), Scale::px(4), Scale::px(10), Scale::px(4));
    layout->setSpacing(Scale::px(20));
    layout->addWidget(m_payments, 1, Qt::AlignBottom);
    layout->addLayout(right, 1);
    refresh();
}

// Creates rows until index exists: with one row, index 2 adds two. The reference is good only
// until the next call that appends, as the list may move its elements.
PaymentInfo::PaymentRow& PaymentInfo::rowAt(int index)
{
    while (m_rows.size() <= index) {
        auto* row = new QWidget(m_payments);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(Scale::px(4));
        auto* icon = new QLabel(row);
        auto* text = new QLabel(row);
        text->setWordWrap(true);
        layout->addWidget(icon, 0, Qt::AlignTop);
        layout->addWidget(text, 1);
        m_paymentsLayout->addWidget(row);
        m_rows.append({ row, icon, text });
    }
    return m_rows[index];
}

void PaymentInfo::refresh()
{
    const DataService& data = DataService::instance();
    const AppTheme& theme = theme_applier::activeTheme();
    const QList<Payment>& payments = data.invoice.payment;
    const bool hasPayments = !payments.isEmpty();

    for (int i = 0; i < payments.size(); ++i) {
        PaymentRow& row = rowAt(i);
        const Payment& payment = payments[i];
        row.icon->setPixmap(Icons::pixmap(getIcons(payment.paymentType), theme.iconColor, 18));
        row.text->setText(translate(toShortString(payment.paymentType).toLower()) + QStringLiteral(": ")
                          + amountText(payment.amount));
        // Needed for a reused row, which an earlier refresh with fewer payments may have hidden.
        row.row->show();
    }
    // With three rows and one payment, rows 1 and 2 are hidden, kept for later and left with their
    // old text.
    for (qsizetype i = payments.size(); i < m_rows.size(); ++i)
        m_rows[i].row->hide();
    m_payments->setVisible(hasPayments);

    QString total = translate(QStringLiteral("total"));
    if (invoice_choices::billDiscountOnEveryLine(data))
        total += QStringLiteral(" (")
            + translate(QStringLiteral("hasDiscount"),
                        { { QStringLiteral("p"), invoice_choices::discountNote(data.globalDiscount) } })
            + QLatin1Char(')');
    m_total->setText(total + QStringLiteral(": ") + getDoubleInPriceFormat(data.currentSum()));

    m_paid->setVisible(hasPayments);
    m_rest->setVisible(hasPayments);
    // Without payments both labels are hidden and keep their old text, so it isn't to be read
    // then.
    if (hasPayments) {
        m_paid->setText(translate(QStringLiteral("payed")) + QStringLiteral(": ")
                        + getDoubleInPriceFormat(data.currentPaymentSum()));
        m_rest->setText(translate(QStringLiteral("rest")) + QStringLiteral(": ")
                        + getDoubleInPriceFormat(bill_utils::getRest(data)));
        // The colour is set in both cases, so the label loses the error colour once the change is
        // accepted again.
        QPalette palette = m_rest->palette();
        palette.setColor(QPalette::WindowText,
                         bill_utils::validateRest(data) < 1 ? theme.colorScheme.error : theme.textColor);
        m_rest->setPalette(palette);
    }
}

QStringList PaymentInfo::paymentLines() const
{
    QStringList out;
    for (const PaymentRow& row : m_rows) {
        // isHidden looks at the row's own state, so the lines are found even while the window
        // isn't shown; isVisible would leave them all out then.
        if (!row.row->isHidden())
            out.append(row.text->text());
    }
    return out;
}
