#pragma once

#include "models/invoice/transaction_response.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The last receipt the middleware holds ("invoices/last"), with "there is none yet" told apart
// from "the middleware could not say".
struct LastReceipt {
    // The middleware answered readably: with its last receipt, or that it holds none (404).
    bool known = false;
    std::optional<TransactionResponse> receipt;

    // The receipt's number; none when there is no receipt or it is not known.
    std::optional<QString> number() const;

    // Never throws: a failed or unreadable answer reads as not known.
    static QCoro::Task<LastReceipt> read();
};
