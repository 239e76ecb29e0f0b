/*
 * Supplies the starting invoice and the blank line that DataServiceState uses to initialise its
 * invoice and currentItem members.
 */
#include "services/data_service_state.h"

Invoice DataServiceState::freshInvoice()
{
    Invoice fresh;
    fresh.invoiceType = InvoiceType::Normal;
    fresh.transactionType = TransactionType::Sale;
    fresh.options = Options { .omitQRCodeGen = 1, .omitTextualRepresentation = 0 };
    return fresh;
}

Item DataServiceState::emptyLine()
{
    return Item {};
}
