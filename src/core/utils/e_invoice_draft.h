#pragma once

#include "models/e_invoice/e_invoice.h"
#include "models/e_invoice/unit_measures.h"
#include "models/invoice/item.h"
#include "models/lpfr/status.h"
#include "models/lpfr/tax_rate.h"
#include "utils/json.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The sales e-invoice made from the bill: its supplier from the middleware settings, its lines
// from the bill's items and the rest from the e-invoice form. No widgets here: the dialog reads
// and shows, this decides.
namespace e_invoice_draft {

// What the e-invoice form holds, as texts exactly as typed.
struct FormValues {
    QString number; // without prefix and suffix
    QString deliveryDate; // "dd.MM.yyyy"
    QString dueDate;
    QString name;
    QString taxId;
    QString registrationId;
    QString street;
    QString city;
    QString email;
    QString phone;
    QString note;
    QString buyerReference;
    QString orderNumber;
    QString contractNumber;
    bool sendToCir = false;
    QString invoicePeriodCode = QStringLiteral("3");
    QStringList attachments; // Base64 of each PDF
};

// Why the bill's items give no lines: the translation key of the toast (empty: no toast of its
// own) and the item's name as its argument "p".
struct LineError {
    QString key;
    QString itemName;
};

struct Lines {
    QList<EItem> items; // empty when `error` is set
    std::optional<LineError> error;
};

inline constexpr int kDefaultDueDays = 1;

// Every rate of every category of the current rate group, in order; none without a status or
// without current rates.
std::optional<QList<TaxRate>> currentTaxRates(const std::optional<Status>& status);

// The supplier of the settings' "eFakturaCompany…" keys; none without a company name.
std::optional<Stakeholder> supplierFromSettings(const std::optional<Json>& settings);

// The item's name without its " /unit" ending.
QString lineName(const Item& item);
// The code of the first unit whose Cyrillic, Latin or English name is the item's unit ("kom"
// when it has none); none when no unit matches or the list is not loaded.
std::optional<QString> unitCode(const Item& item, const std::optional<QList<UnitMeasures>>& units);
// The rate of the item's first tax label among the current rates; none when it has no label,
// the rates are unknown or none carries the label.
std::optional<double> taxPercent(const Item& item, const std::optional<QList<TaxRate>>& rates);

// The e-invoice lines of the bill's items, in order. The first item that cannot become a line
// stops the conversion: no tax category, no tax label, a label without a known rate (never sent
// at a guessed rate), or a unit the list does not know.
Lines convert(const QList<Item>& items, const std::optional<QList<UnitMeasures>>& units,
              const std::optional<QList<TaxRate>>& rates);

// `number` with `prefix` taken off its front and then `suffix` off its end, where present.
QString stripNumber(const QString& number, const QString& prefix, const QString& suffix);
// The tax id of a client number "10:123456789" (the part after the first ":"), the whole text
// without a colon, empty without one.
QString taxIdOfClientNumber(const std::optional<QString>& clientNumber);

// The form filled from the prepared e-invoice, or afresh: delivery today, due `dueDays` later,
// tax point "3".
FormValues formFromDraft(const std::optional<EInvoice>& draft, const QString& prefix, const QString& suffix,
                         const QDate& today, int dueDays);

// The e-invoice of the form; none when a date text does not read as "dd.MM.yyyy".
// `documentLabel` names the attachments ("Document 1"...).
std::optional<EInvoice> assemble(const FormValues& form, const QString& prefix, const QString& suffix,
                                 const Stakeholder& supplier, const QList<EItem>& items,
                                 const QString& documentLabel);

} // namespace e_invoice_draft
