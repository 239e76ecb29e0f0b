#pragma once

#include "models/invoice/advance_payment.h"
#include "models/invoice/invoice.h"
#include "models/invoice/invoice_result.h"
#include "utils/json.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One submission of an invoice for fiscalisation and printing: everything the request is made of,
// taken as values when the cashier presses print, and the rules that turn it into the request.
//
// The submission holds its own copy of the invoice. The line discounts are folded into the unit
// prices of the body only, so the invoice being sold never changes, whatever the answer: a second
// press after a failure sends the same prices again and never discounts twice.
struct InvoiceSubmission {
    static constexpr int kTimeoutSeconds = 70;
    // A payment terminal or the payment gateway runs the payment while the request waits.
    static constexpr int kPaymentTimeoutSeconds = 190;
    static constexpr int kFinalTimeoutSeconds = 60;

    // ---- From the caller of the submission ------------------------------------------------------
    Invoice invoice;
    // The fiscal answer of an earlier attempt that was fiscalised but not printed.
    std::optional<InvoiceResult> invoiceResponse;
    // "advancePaid" and "advanceTax" of the advance being settled; either may be absent.
    std::optional<QMap<QString, std::optional<double>>> advanceAmounts;
    bool share = false; // a copy that is only shared or mailed: never printed
    std::optional<QString> receiptImageFormat; // "Png", "Pdf"...; none renders no image
    std::optional<QString> lumoTransactionId; // the payment gateway's transaction
    // The "RequestId" to send: the first attempt's again when an attempt of unknown outcome is
    // repeated, so that the middleware answers both as one; a fresh one when absent.
    std::optional<QString> requestId;

    // ---- From the application state ---------------------------------------------------------------
    bool isFinalInvoice = false; // a stored advance continued as its final invoice
    std::optional<QString> advanceLastInvoiceNumber;
    std::optional<QDateTime> advanceLastInvoiceDateTime;
    std::optional<QList<AdvancePayment>> advancePayment;
    QString note;
    // An internal printer, or the preference "prefPrintEnabled" switched on.
    bool printEnabled = false;
    // The preference "receiptLayoutEmail"; none while the preference store is not open.
    std::optional<QString> receiptLayoutEmail;
    // The middleware's settings map (its "eftPosDeviceName" names a payment terminal).
    std::optional<Json> deviceSettings;

    // "invoices/final" for a final invoice, else "invoices".
    QString path() const;
    // Whether the middleware prints: never for an e-mailed invoice or a shared copy.
    bool printFlag() const;
    // 60 s for a final invoice; 190 s with a gateway transaction or a card payment on a payment
    // terminal; else 70 s.
    int timeoutSeconds() const;
    // The request body, keys in the order the middleware expects. Throws when the invoice cannot
    // be written (a number that is not finite).
    Json body() const;
    // The invoice as the body carries it: the line discounts folded into the unit prices.
    Invoice invoiceAsSent() const;

private:
    bool hasEmail() const;
    bool paymentTerminalConfigured() const;
    QList<Item> itemsAsSent() const;
    Json finalBody(const Invoice& sent) const;
    Json invoiceBody(const Invoice& sent) const;
};
