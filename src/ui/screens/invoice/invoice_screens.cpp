/*
 * Fills the HomePanels factories with lambdas that create the panel or open the dialog; it has to
 * run before a home layout calls either entry.
 */
#include "screens/invoice/invoice_screens.h"

#include "layouts/home_panels.h"
#include "screens/invoice/current_invoice.h"
#include "screens/invoice/item_quantity.h"

void installInvoiceScreens()
{
    HomePanels::Factories& factories = HomePanels::factories();
    factories.currentInvoice = [](bool embedded) -> QWidget* { return new CurrentInvoice(embedded); };
    factories.openItemQuantity = [](QWidget* context, const Item& item, bool update, bool eInvoice) {
        ItemQuantity::open(context, item, update, eInvoice);
    };
}
