#pragma once

#include "models/invoice/invoice.h"
#include "models/invoice/transaction_response.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A sale whose submission ended without an answer (a time-out or a lost connection): the
// middleware may have fiscalised it all the same. What is kept is enough to recognise its receipt
// among the stored ones, so that the sale is never fiscalised twice.
struct UnconfirmedSale {
    std::optional<QString> cashier;
    InvoiceType invoiceType = InvoiceType::Normal;
    TransactionType transactionType = TransactionType::Sale;
    double total = 0; // the lines' sum, rounded to 2 decimals
    qsizetype lineCount = 0;
    QDateTime pressedAt; // when print was pressed

    static UnconfirmedSale of(const Invoice& invoice, QDateTime pressedAt);

    // The invoice being printed is still this sale.
    bool isSameSale(const Invoice& invoice) const;
    // `receipt` is this sale, issued after print was pressed.
    bool isIssuedAs(const TransactionResponse& receipt) const;
};
