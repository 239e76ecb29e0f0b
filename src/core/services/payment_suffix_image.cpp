/*
 * Picks the icon for a payment type from the invoice now held by `DataService`, so the answer can
 * change with the invoice type, the transaction type or the gateway setting.
 */
#include "services/payment_suffix_image.h"

#include "services/data_service.h"

std::optional<QString> getSuffixImage(PaymentType type)
{
    if (type != PaymentType::MobileMoney)
        return std::nullopt;
    const DataService& state = DataService::instance();
    const Invoice& invoice = state.invoice;
    const bool instantPaymentInvoice
        = (invoice.invoiceType == InvoiceType::Normal || invoice.invoiceType == InvoiceType::Advance)
        && invoice.transactionType == TransactionType::Sale;
    if (!instantPaymentInvoice || !state.isLumoEnabled())
        return std::nullopt;
    return QStringLiteral("assets/images/ips-icon.png");
}
