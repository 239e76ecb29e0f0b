/*
 * Turns a dialog's name into a widget and shows it in the modal sheet. open builds the widget and
 * starts the sheet as a detached task, so callers do not wait for it to close.
 */
#include "screens/invoice/invoice_sheets.h"

#include "screens/invoice/details_dialog.h"
#include "screens/invoice/discount_dialog.h"
#include "screens/invoice/e_invoice_dialog.h"
#include "screens/invoice/final_invoice_dialog.h"
#include "screens/invoice/order_dialog.h"
#include "screens/invoice/payment_dialog.h"
#include "services/data_service.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/navigator.h"
#include "widgets/placeholder_page.h"

namespace invoice_sheets {

QWidget* build(const QString& name)
{
    if (name == QLatin1String("DiscountDialog"))
        return new DiscountDialog;
    // The sum is read at the moment of opening and handed over to the dialog.
    if (name == QLatin1String("PaymentDialog"))
        return new PaymentDialog(DataService::instance().currentSum());
    if (name == QLatin1String("DetailsDialog"))
        return new DetailsDialog;
    if (name == QLatin1String("FinalInvoiceDialog"))
        return new FinalInvoiceDialog;
    if (name == QLatin1String("OrderDialog"))
        return new OrderDialog;
    if (name == QLatin1String("EInvoiceDialog"))
        return new EInvoiceDialog;
    // Any other name ends here and still gives a widget, so build does not return null; the object
    // name carries the requested name.
    auto* page = new PlaceholderPage(name, QString());
    page->setObjectName(QStringLiteral("sheet_") + name);
    return page;
}

void open(QWidget* context, const QString& name, const QString& anchor)
{
    // The QPointer turns null if the widget is destroyed.
    QPointer<QWidget> from = Navigator::root() ? static_cast<QWidget*>(Navigator::root()) : context;
    ModalOptions options;
    options.anchor = anchor;
    startDetached(myModal(from, build(name), std::move(options)), QStringLiteral("invoice sheet ") + name);
}

} // namespace invoice_sheets
