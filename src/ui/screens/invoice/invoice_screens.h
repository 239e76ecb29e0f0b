#pragma once

// Installs the screens of the invoice area: the current invoice panel of the home layouts.
void installInvoiceScreens();
