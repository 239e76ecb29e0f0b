#pragma once

#include "models/catalogue/article.h"
#include "models/invoice/payment_type.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class DataService;

// The billing logic that screens of several areas share, on the state service's current invoice.
namespace bill_utils {

// The fiscalisation call (print_invoice_flow.h says in full what holds): 1 fiscalised; 0
// fiscalised, and a later step failed or the answer was lost (clear the invoice; the receipt is
// `lastInvoiceNumber`, or `invoiceResponse` when the middleware sent it); -1 PIN or PAC needed;
// -2 the local validation refused; -3 printer not ready, refused, the status could not be read,
// or the outcome is unknown (the invoice stays; the next press of the same bill looks for its
// receipt and asks before it sends again). Never throws. `share`: the receipt is shared or
// mailed rather than printed on the device. `lumoTransactionId`: the payment gateway's
// transaction of an instant payment already made.
QCoro::Task<int> printInvoice(bool share, std::optional<QString> lumoTransactionId = std::nullopt);

// Puts `article` on the invoice at `price` and `quantity` with `discount` percent, after the
// discount-right and price-lock tests (a refusal is a toast). With the keypad entry in use, its
// typed values are used up at once and the line is echoed there once it is on the bill. The line
// is added without waiting.
void addArticle(const Article& article, std::optional<double> discount, DataService& service, double price,
                double quantity);

// Whether the logged-in cashier may give a line a discount: the "discount" right of "invoice"
// and the preference "discountOnItemAllowed". Without a logged-in cashier nobody may.
bool mayChangeDiscount(const DataService& service);

// The parts of a 13- or 14-digit in-store (weight or price) barcode: "ai" the prefix, "plu" the
// article number, "amount" grams or pieces; the check digit is not read. None for other lengths;
// FormatException when a part is not a decimal number.
std::optional<QMap<QString, qint64>> getDataFromBC(const QString& code);

// The change to give back: 0 without payments or for an advance.
double getRest(const DataService& service);
// The change control: 1 fine; -1 the change would use up the cash received; -2 change without
// cash; -3 less paid than the sum.
int validateRest(const DataService& service);

// One payment type's row for the payment dialog and the payment-type settings.
struct PaymentTypeRow {
    QString icon;
    std::optional<QString> suffixImage;
    QString label; // the type's name in lower case: "wiretransfer"
    // The amount field's text controller that the caller gave for the type; null when none was
    // given.
    QObject* controller = nullptr;
    PaymentType type = PaymentType::Cash;
};
// None while the settings are not loaded, or when the type is not allowed by the settings and
// every method is not to be shown anyway.
std::optional<PaymentTypeRow> getDataByType(PaymentType type, const QMap<PaymentType, QObject*>* controllers);

} // namespace bill_utils
