#pragma once

#include <QString>

class QWidget;

// The dialogs that the current invoice opens in the modal sheet, by class name: "DiscountDialog",
// "PaymentDialog", "DetailsDialog", "FinalInvoiceDialog", "OrderDialog", "EInvoiceDialog". Each
// opens from the root navigator (the panel's own when there is none) with its help anchor. A dialog
// that is not built yet shows a placeholder with its name.
namespace invoice_sheets {

QWidget* build(const QString& name);
void open(QWidget* context, const QString& name, const QString& anchor);

} // namespace invoice_sheets
