#pragma once

#include "models/invoice/tax_item.h"
#include "utils/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The fiscal answer to an invoice request, with the receipt images the middleware rendered.
struct InvoiceResult {
    std::optional<QString> requestedBy;
    QDateTime sdcDateTime; // when the fiscal processor signed
    std::optional<QString> invoiceCounter;
    std::optional<QString> invoiceCounterExtension;
    std::optional<QString> invoiceNumber;
    QList<TaxItem> taxItems;
    std::optional<QString> verificationUrl;
    std::optional<QString> verificationQRCode;
    std::optional<QString> journal;
    std::optional<QString> messages;
    std::optional<QString> signedBy;
    std::optional<QString> encryptedInternalData;
    std::optional<QString> signature;
    std::optional<qint64> totalCounter;
    std::optional<qint64> transactionTypeCounter;
    double totalAmount = 0;
    std::optional<qint64> taxGroupRevision;
    std::optional<QString> businessName;
    std::optional<QString> tin;
    std::optional<QString> locationName;
    std::optional<QString> address;
    std::optional<QString> district;
    std::optional<QString> mrc;
    std::optional<QString> invoiceImagePngBase64;
    std::optional<QString> invoiceImagePdfBase64;
    std::optional<QString> invoiceImageEscPosBase64;
    std::optional<QString> invoiceImageCpclBase64;
    // A further result of the same form nested in this one. Shared and immutable: a record cannot
    // hold itself by value.
    std::shared_ptr<const InvoiceResult> refInvoiceResponse;

    static InvoiceResult fromJson(const Json& json);
    Json toJson() const;
};

// Decodes JSON text holding an object and reads it. Throws FormatException.
InvoiceResult invoiceResultFromJson(const QByteArray& text);
