#include "screens/invoice/invoice_screens.h"

#include "layouts/home_panels.h"
#include "screens/invoice/current_invoice.h"

void installInvoiceScreens()
{
    HomePanels::factories().currentInvoice = [](bool embedded) -> QWidget* { return new CurrentInvoice(embedded); };
}
