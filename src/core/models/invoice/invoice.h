#pragma once

#include "models/invoice/invoice_type.h"
#include "models/invoice/item.h"
#include "models/invoice/nbs_ips_qr_code_data.h"
#include "models/invoice/options.h"
#include "models/invoice/payment.h"
#include "models/invoice/transaction_type.h"
#include "utils/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The fiscal invoice request, as sent to the middleware for fiscalisation.
struct Invoice {
    std::optional<QDateTime> dateAndTimeOfIssue;
    InvoiceType invoiceType = InvoiceType::Normal;
    TransactionType transactionType = TransactionType::Sale;
    QList<Payment> payment;
    std::optional<QString> cashier;
    std::optional<QString> buyerId;
    std::optional<QString> email;
    std::optional<QString> buyerCostCenterId;
    std::optional<QString> invoiceNumber;
    std::optional<QString> referentDocumentNumber;
    std::optional<QDateTime> referentDocumentDT;
    QList<Item> items;
    std::optional<Options> options;
    std::optional<NbsIpsQrCodeData> nbsIpsQrCodeData;

    // "invoiceType" is read ignoring letter case, "transactionType" with exact case; unknown
    // names read as Normal and Sale. "referentDocumentDT" may also be seconds since 1970.
    static Invoice fromJson(const Json& json);
    Json toJson() const;
};

// Lets the record go into a larger JSON body directly: body["x"] = invoice.
inline void to_json(Json& j, const Invoice& invoice) { j = invoice.toJson(); }

// Decodes JSON text holding an object and reads it. Throws FormatException.
Invoice invoiceFromJson(const QByteArray& text);
// The JSON text of Invoice::toJson.
QByteArray invoiceToJson(const Invoice& invoice);
