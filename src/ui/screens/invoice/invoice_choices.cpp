/*
 * Decides what the invoice screen may offer: invoice and transaction types, menu entries, instant
 * payment and discount wording. The functions keep no state and change nothing; they combine the
 * device settings, the cashier's rights and the current invoice as found in DataService at the
 * call. Their answers hold for that moment, so a caller has to ask again after any of these
 * change.
 */
#include "screens/invoice/invoice_choices.h"

#include "models/invoice/invoice_type.h"
#include "services/data_service.h"
#include "services/translator.h"

namespace invoice_choices {

// Before the preferences are loaded, a switch that is off only when disabled reads as on, and any
// other reads as off.
bool prefOn(const PrefSwitch& key)
{
    const DataService& data = DataService::instance();
    if (data.prefs)
        return data.prefs->isOn(key);
    return key.reading == SwitchReading::OffOnlyWhenDisabled;
}

// Without a cashier the answer is no. transactionTypeChoices() differs: there a missing cashier
// removes nothing.
bool cashierMay(const DataService& data, const QString& right)
{
    return data.cashier && data.cashier->hasRights(QStringLiteral("invoice"), right);
}

bool eInvoicingConfigured(const DataService& data)
{
    if (!data.deviceSettings || !data.deviceSettings->is_object())
        return false;
    const auto it = data.deviceSettings->find("eFakturaApiKey");
    // The type is tested before get(), which throws when the JSON value is not a string. An empty
    // key counts as not configured.
    return it != data.deviceSettings->end() && it->is_string() && !it->get<std::string>().empty();
}

// A missing list, a value that is not an array and an empty array all count as empty.
bool allowedPaymentTypesEmpty(const DataService& data)
{
    if (!data.deviceSettings || !data.deviceSettings->is_object())
        return true;
    const auto it = data.deviceSettings->find("allowedPaymentTypes");
    return it == data.deviceSettings->end() || !it->is_array() || it->empty();
}

QList<Choice> invoiceTypeChoices(const DataService& data)
{
    QList<Choice> out;
    const bool eInvoicing = eInvoicingConfigured(data);
    // With e-invoicing configured and no allowed payment types, the ordinary types drop out and
    // just the e-invoice can remain. One allowed payment type brings them back, provided the
    // cashier may create invoices.
    if ((!eInvoicing || !allowedPaymentTypesEmpty(data)) && cashierMay(data, QStringLiteral("invoiceCreate"))) {
        const QList<int> allowed = data.getAllowedInvoiceTypes(true);
        for (const auto& [type, name] : EnumNames<InvoiceType>::values) {
            // The enum name does three jobs: it is the right asked for, the key of the choice and
            // the translation key. The length is passed along because a string view need not end
            // in a null character.
            const QString text = QString::fromLatin1(name.data(), qsizetype(name.size()));
            if (allowed.contains(getInt(type)) && cashierMay(data, text))
                out.append({ text, translate(text) });
        }
    }
    if (eInvoicing && cashierMay(data, QStringLiteral("eInvoice")))
        out.append({ kEInvoice, translate(kEInvoice) });
    return out;
}

std::optional<QString> selectedInvoiceType(const DataService& data)
{
    if (data.isEInvoice)
        return kEInvoice;
    // Mirrors the condition in invoiceTypeChoices(): when the ordinary types are not offered, none
    // may appear selected.
    if (eInvoicingConfigured(data) && allowedPaymentTypesEmpty(data))
        return std::nullopt;
    return toShortString(data.invoice.invoiceType);
}

QList<TransactionType> transactionTypeChoices(const DataService& data)
{
    QList<TransactionType> out;
    const QList<int> allowed = data.getAllowedTransactionTypes(true);
    // The fixed list sets the order, sale before refund, whatever the order of the allowed values.
    for (const TransactionType type : { TransactionType::Sale, TransactionType::Refund }) {
        if (!allowed.contains(getInt(type)))
            continue;
        if (data.cashier && !data.cashier->hasRights(QStringLiteral("invoice"), toShortString(type)))
            continue;
        out.append(type);
    }
    return out;
}

QStringList detailsMenuKeys(const DataService& data)
{
    QStringList keys { QStringLiteral("invoiceDetails") };
    const InvoiceType type = data.invoice.invoiceType;
    const bool refund = data.invoice.transactionType == TransactionType::Refund;
    const bool readOnly = data.isReadOnlyInvoice;
    // A normal invoice qualifies while it can be edited, or read-only if it is a final one; copy
    // and training qualify either way. A refund is ruled out below.
    const bool finalOffered = (type == InvoiceType::Normal && !readOnly)
        || (type == InvoiceType::Normal && readOnly && data.isFinalInvoice) || type == InvoiceType::Copy
        || type == InvoiceType::Training;
    if (!refund && finalOffered)
        keys.append(QStringLiteral("finalInvoice"));
    if (!readOnly && !refund && cashierMay(data, QStringLiteral("discount")))
        keys.append(QStringLiteral("discount"));
    // Unlike the discount, this entry is also offered on read-only invoices and refunds, as long
    // as there are items.
    if (cashierMay(data, QStringLiteral("order")) && !data.invoice.items.isEmpty())
        keys.append(QStringLiteral("order"));
    return keys;
}

bool singlePaymentOf(const DataService& data, PaymentType type)
{
    // The size is tested first because first() must not be called on an empty list.
    return data.invoice.payment.size() == 1 && data.invoice.payment.first().paymentType == type;
}

bool instantPaymentOffered(const DataService& data)
{
    const InvoiceType type = data.invoice.invoiceType;
    return (type == InvoiceType::Normal || type == InvoiceType::Advance)
        && data.invoice.transactionType == TransactionType::Sale && data.isLumoEnabled();
}

bool billDiscountOnEveryLine(const DataService& data)
{
    if (data.globalDiscount <= 0)
        return false;
    // The values are compared exactly, so 9.99 on one line does not match 10. An invoice without
    // lines gives true here, since all_of holds for an empty range.
    return std::all_of(data.invoice.items.cbegin(), data.invoice.items.cend(),
                       [&](const Item& line) { return line.discount == data.globalDiscount; });
}

QString discountNote(double percent)
{
    QString text = QString::number(percent, 'f', 2);
    // Whole percentages lose their decimals, others keep two: 10 becomes "10.00" and then "10",
    // while 12.5 becomes "12.50" and then "12,50". QString::number() writes a dot in any locale,
    // so the test and the replacement can rely on it.
    if (text.endsWith(QStringLiteral(".00")))
        text.chop(3);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace invoice_choices
