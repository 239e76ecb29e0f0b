#pragma once

// Installs the screens of the invoice area: the current invoice panel of the home layouts and the
// line dialog that the shortcut tiles open.
void installInvoiceScreens();
