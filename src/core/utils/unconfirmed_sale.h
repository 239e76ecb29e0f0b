#pragma once

#include "models/invoice/invoice.h"
#include "utils/invoice_submission.h"
#include "utils/last_receipt.h"

#include <QString>

#include <optional>

// A sale whose submission ended without a readable answer (a time-out, a lost connection, an
// answer that cannot be read): the middleware may have fiscalised it, or may still do so.
//
// Its receipt is recognised by what the terminal knows for certain, never by comparing clocks:
// the receipt must be newer than the last receipt the middleware held before the first attempt
// was sent, and must be this sale as a whole (type, cashier, buyer, reference, every line with its
// quantity and price, every payment). When the terminal cannot tell, the receipt is not found.
struct UnconfirmedSale {
    Invoice bill; // as the bill stood when print was pressed, default payment included
    Invoice sent; // as the request carried it
    bool isFinalInvoice = false;
    // The last receipt before the first attempt was sent: `known` false when the middleware could
    // not say (then no receipt can be told to be this sale's).
    bool receiptBeforeKnown = false;
    std::optional<QString> receiptBefore; // its number; none when the middleware held none
    // The first attempt's "RequestId": a repeat sends it again, so that the middleware answers
    // the repeat with the first attempt's outcome instead of fiscalising the sale twice.
    QString requestId;

    static UnconfirmedSale of(
        const InvoiceSubmission& submission, const LastReceipt& before, QString requestId);

    // `bill` is still this sale, unchanged.
    bool isSameSale(const Invoice& bill) const;
    // The number of this sale's receipt when `last` is it; none when it is not, or when the
    // terminal cannot tell.
    std::optional<QString> receiptIn(const LastReceipt& last) const;
};
