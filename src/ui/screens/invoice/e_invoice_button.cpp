/*
 * Builds the button, with its colours taken from the theme active at construction, and routes a
 * click to press(), which checks the bill before it asks for the dialog's sheet.
 */
#include "screens/invoice/e_invoice_button.h"

#include "localization/theme_applier.h"
#include "screens/invoice/invoice_sheets.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"

EInvoiceButton::EInvoiceButton(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("eInvoiceButton"));
    setText(translate(QStringLiteral("eInvoice")));
    setIcon(Icons::icon(QStringLiteral("insert_chart"), theme_applier::activeTheme().raisedButtonText));
    setFixedHeight(Scale::px(42));
    connect(this, &QPushButton::clicked, this, &EInvoiceButton::press);
}

void EInvoiceButton::press()
{
    // Checked at each press, because lines can come and go while the button stays up.
    if (DataService::instance().invoice.items.isEmpty()) {
        Notifier::instance().showToast(translate(QStringLiteral("emptyInvoice")), ToastType::error);
        return;
    }
    invoice_sheets::open(this, QStringLiteral("EInvoiceDialog"), QString());
}
