#pragma once

#include "models/invoice/payment_type.h"
#include "models/invoice/transaction_type.h"
#include "utils/preference_keys.h"

#include <QList>
#include <QString>

#include <optional>

class DataService;

// What the current invoice panel offers, decided from the state service alone (no widgets): the
// type choices with the cashier's rights, the settings that switch e-invoicing on, and the menu
// entries.
namespace invoice_choices {

// The value of the e-invoice entry of the type choice (a text, not an invoice type).
inline const QString kEInvoice = QStringLiteral("eInvoice");

struct Choice {
    QString value; // "Normal" ... "Advance", or "eInvoice"
    QString label;
};

// The switch as the preferences hold it; before the store is open, as an absent value reads.
bool prefOn(const PrefSwitch& key);

// The logged-in cashier holds `right` of section "invoice".
bool cashierMay(const DataService& data, const QString& right);
// The settings hold a non-empty "eFakturaApiKey".
bool eInvoicingConfigured(const DataService& data);
// The settings list "allowedPaymentTypes" is absent or empty.
bool allowedPaymentTypesEmpty(const DataService& data);

QList<Choice> invoiceTypeChoices(const DataService& data);
// The entry to show as chosen; none when nothing is.
std::optional<QString> selectedInvoiceType(const DataService& data);
QList<TransactionType> transactionTypeChoices(const DataService& data);

// The details menu's entries, by key: "invoiceDetails", "finalInvoice", "discount", "order".
QStringList detailsMenuKeys(const DataService& data);

// The invoice has exactly one payment, of `type`.
bool singlePaymentOf(const DataService& data, PaymentType type);
// The instant-payment shortcut shows: Normal or Advance sale with the gateway configured.
bool instantPaymentOffered(const DataService& data);

// Every line carries exactly the bill discount (above 0): the total names it.
bool billDiscountOnEveryLine(const DataService& data);
// "12,5" for 12.5, "10" for 10: two decimals, ".00" dropped, "." written ",".
QString discountNote(double percent);

} // namespace invoice_choices
