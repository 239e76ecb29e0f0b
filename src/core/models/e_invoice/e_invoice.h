#pragma once

#include "models/e_invoice/attachments.h"
#include "models/e_invoice/e_item.h"
#include "models/e_invoice/stakeholder.h"
#include "utils/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A sales or purchase e-invoice as the middleware stores and relays it.
struct EInvoice {
    Stakeholder supplier;
    Stakeholder customer;
    QString invoiceNumber;
    QString type; // e-invoices composed here carry "Invoice"
    std::optional<qint64> invoiceId; // what the requests acting on a stored e-invoice name
    // The three dates are written as their date part only (year-month-day).
    std::optional<QDateTime> actualDeliveryDate;
    std::optional<QDateTime> paymentDueDate;
    std::optional<QDateTime> issueDate;
    std::optional<QString> invoicePeriodCode;
    std::optional<double> totalAmount; // required when read; a newly composed e-invoice has none
    std::optional<QString> currency;
    std::optional<QString> note;
    std::optional<QString> buyerReference;
    std::optional<QString> orderReference;
    std::optional<QString> contractDocumentReference;
    std::optional<QString> payeeFinancialAccount;
    QList<EItem> items;
    std::optional<QString> status; // the name of a SalesStatus or PurchaseStatus value
    std::optional<QString> comment;
    std::optional<QString> cancelComment;
    std::optional<QString> stornoComment;
    std::optional<QDateTime> lastModifiedUtc; // required when read; a newly composed one has none
    std::optional<QString> invoicePdfBase64;
    std::optional<bool> isRead;
    std::optional<bool> sendToCir; // a new e-invoice takes it from the client's cir flag
    QList<Attachments> attachments;
    std::optional<bool> imported; // a purchase e-invoice already taken into stock

    static EInvoice fromJson(const Json& map);
    Json toJson() const;

    // The comment that belongs to the status: the cancel comment of a cancelled e-invoice, the
    // storno comment of a reversed one, else the comment; empty when that one is missing.
    QString getComment() const;
};

EInvoice eInvoiceFromJson(const QByteArray& text);
