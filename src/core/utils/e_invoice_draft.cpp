/*
 * Turns a bill into a sales e-invoice and moves it between record and form. The supplier comes
 * from the settings and the lines from the bill's items, matched against the tax rates and the
 * unit list; assemble() then joins both with the form's texts. formFromDraft() goes the other way
 * and refills the form from a prepared e-invoice. The functions keep no state between calls.
 * convert() reports the first unusable item in its result, and assemble() gives nothing when a
 * date cannot be read.
 */
#include "utils/e_invoice_draft.h"

#include <QTime>

namespace e_invoice_draft {

namespace {

// Shared by reading and writing, so a date that formFromDraft() writes is one that assemble() can
// read back.
constexpr auto kDateFormat = "dd.MM.yyyy";

// A key holding anything but a string, null or a number for instance, counts as absent.
std::optional<QString> settingText(const Json& settings, const char* key)
{
    const auto it = settings.find(key);
    if (it == settings.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QDateTime> readDate(const QString& text)
{
    const QDate date = QDate::fromString(text.trimmed(), QLatin1String(kDateFormat));
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0));
}

QString dateText(const std::optional<QDateTime>& value, const QDate& fallback)
{
    // A stored but invalid date is replaced as well; it would otherwise show as an empty text.
    return (value && value->isValid() ? value->date() : fallback).toString(QLatin1String(kDateFormat));
}

} // namespace

std::optional<QList<TaxRate>> currentTaxRates(const std::optional<Status>& status)
{
    if (!status || !status->currentTaxRates)
        return std::nullopt;
    QList<TaxRate> rates;
    // Appending a list to a list adds its elements, so the categories are flattened into one list;
    // its order decides which rate wins when two carry the same label.
    for (const TaxCategory& category : status->currentTaxRates->taxCategories)
        rates << category.taxRates;
    return rates;
}

std::optional<Stakeholder> supplierFromSettings(const std::optional<Json>& settings)
{
    if (!settings || !settings->is_object())
        return std::nullopt;
    const std::optional<QString> name = settingText(*settings, "eFakturaCompanyName");
    if (!name)
        return std::nullopt;
    Stakeholder supplier;
    supplier.name = *name;
    // The tax id and registration id become empty texts when missing, while the fields below stay
    // absent.
    supplier.taxId = settingText(*settings, "eFakturaCompanyTaxId").value_or(QString());
    supplier.registrationId = settingText(*settings, "eFakturaCompanyRegistrationId").value_or(QString());
    supplier.address = settingText(*settings, "eFakturaCompanyAddress");
    supplier.city = settingText(*settings, "eFakturaCompanyCity");
    supplier.email = settingText(*settings, "eFakturaCompanyEMail");
    supplier.phone = settingText(*settings, "eFakturaCompanyPhone");
    supplier.bankAccount = settingText(*settings, "eFakturaCompanyBankAccount");
    return supplier;
}

QString lineName(const Item& item)
{
    if (!item.uom || item.uom->isEmpty())
        return item.name;
    // With unit "kom", the slash of "Kafa /kom" is found at 5; the cut leaves "Kafa " and the loop
    // below takes off the blank.
    const qsizetype at = item.name.indexOf(QLatin1Char('/') + *item.uom);
    // Covers both not found (-1) and a slash at the very start, where cutting would leave an empty
    // name.
    if (at < 1)
        return item.name;
    // Cut at the slash: a name written without the blank before it keeps its last letter.
    QString name = item.name.left(at);
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    return name;
}

std::optional<QString> unitCode(const Item& item, const std::optional<QList<UnitMeasures>>& units)
{
    if (!units)
        return std::nullopt;
    const QString unit = item.uom.value_or(QStringLiteral("kom"));
    for (const UnitMeasures& entry : *units) {
        if (entry.nameSrbCyr == unit || entry.nameSrbLtn == unit || entry.nameEng == unit)
            return entry.code;
    }
    return std::nullopt;
}

std::optional<double> taxPercent(const Item& item, const std::optional<QList<TaxRate>>& rates)
{
    if (!rates || item.labels.isEmpty())
        return std::nullopt;
    for (const TaxRate& rate : *rates) {
        if (rate.label == item.labels.first())
            return rate.rate;
    }
    return std::nullopt;
}

Lines convert(const QList<Item>& items, const std::optional<QList<UnitMeasures>>& units,
              const std::optional<QList<TaxRate>>& rates)
{
    Lines lines;
    // Drops the lines already built, so the caller never gets part of a bill, and returns a copy
    // of the result with its error set.
    auto stop = [&lines](const QString& key, const QString& name) {
        lines.items.clear();
        lines.error = LineError { key, name };
        return lines;
    };
    for (const Item& item : items) {
        if (!item.taxCategory)
            return stop(QStringLiteral("eInvoice_articlesConfigErr"), item.name);
        // A line without a label stops without a message of its own: the empty e-invoice says it.
        if (item.labels.isEmpty() && rates)
            return stop(QString(), item.name);
        const std::optional<double> percent = taxPercent(item, rates);
        // Also reached when the rates are unknown, with or without a label: the label check above
        // needs the rates, so that case gets this message and not the silent stop.
        if (!percent)
            return stop(QStringLiteral("eInvoice_articlesTaxRateErr"), item.name);
        const std::optional<QString> code = unitCode(item, units);
        if (!code)
            return stop(QStringLiteral("eInvoice_articlesUnitConfigErr"), item.name);
        EItem line;
        line.name = lineName(item);
        line.taxCategory = *item.taxCategory;
        line.taxPercent = *percent;
        line.totalAmount = item.totalAmount;
        line.unitCode = *code;
        line.unitPrice = item.unitPrice;
        line.quantity = item.quantity;
        line.taxExemptionReasonCode = item.taxReason;
        line.discount = item.discount;
        line.discountAmount = item.discountAmount;
        line.externalId = item.externalId;
        lines.items << line;
    }
    return lines;
}

QString stripNumber(const QString& number, const QString& prefix, const QString& suffix)
{
    // With prefix "F-" and suffix "/24", "F-12/24" becomes "12". The suffix is tested on what the
    // prefix left, so the two cannot claim the same characters.
    QString result = number;
    if (!prefix.isEmpty() && result.startsWith(prefix))
        result.remove(0, prefix.size());
    if (!suffix.isEmpty() && result.endsWith(suffix))
        result.chop(suffix.size());
    return result;
}

QString taxIdOfClientNumber(const std::optional<QString>& clientNumber)
{
    if (!clientNumber)
        return QString();
    const qsizetype colon = clientNumber->indexOf(QLatin1Char(':'));
    return colon < 0 ? *clientNumber : clientNumber->mid(colon + 1);
}

FormValues formFromDraft(const std::optional<EInvoice>& draft, const QString& prefix, const QString& suffix,
                         const QDate& today, int dueDays)
{
    FormValues form;
    const QDate due = today.addDays(dueDays);
    // Without a draft only the dates are filled; the rest keeps the defaults of FormValues. With
    // today 31.05.2024 and dueDays 1 the due date is 01.06.2024.
    if (!draft) {
        form.deliveryDate = today.toString(QLatin1String(kDateFormat));
        form.dueDate = due.toString(QLatin1String(kDateFormat));
        return form;
    }
    // assemble() puts prefix and suffix back on, so they have to come off here or each round trip
    // would add them again.
    form.number = stripNumber(draft->invoiceNumber, prefix, suffix);
    form.deliveryDate = dateText(draft->actualDeliveryDate, today);
    form.dueDate = dateText(draft->paymentDueDate, due);
    const Stakeholder& customer = draft->customer;
    form.name = customer.name;
    form.taxId = customer.taxId;
    form.registrationId = customer.registrationId;
    form.street = customer.address.value_or(QString());
    form.city = customer.city.value_or(QString());
    form.email = customer.email.value_or(QString());
    form.phone = customer.phone.value_or(QString());
    form.note = draft->note.value_or(QString());
    form.buyerReference = draft->buyerReference.value_or(QString());
    form.orderNumber = draft->orderReference.value_or(QString());
    form.contractNumber = draft->contractDocumentReference.value_or(QString());
    form.sendToCir = draft->sendToCir.value_or(false);
    form.invoicePeriodCode = draft->invoicePeriodCode.value_or(QStringLiteral("3"));
    // An attachment without data keeps its place as an empty text, so the list stays as long as
    // the draft's.
    for (const Attachments& attachment : draft->attachments)
        form.attachments << attachment.data.value_or(QString());
    return form;
}

std::optional<EInvoice> assemble(const FormValues& form, const QString& prefix, const QString& suffix,
                                 const Stakeholder& supplier, const QList<EItem>& items,
                                 const QString& documentLabel)
{
    const std::optional<QDateTime> delivery = readDate(form.deliveryDate);
    const std::optional<QDateTime> due = readDate(form.dueDate);
    if (!delivery || !due)
        return std::nullopt;
    EInvoice invoice;
    invoice.supplier = supplier;
    Stakeholder& customer = invoice.customer;
    // Blank fields are stored as empty texts, not as absent ones, so a value missing from a draft
    // comes back from the form as an empty text.
    customer.name = form.name.trimmed();
    customer.city = form.city.trimmed();
    customer.email = form.email.trimmed();
    customer.registrationId = form.registrationId.trimmed();
    customer.taxId = form.taxId.trimmed();
    customer.address = form.street.trimmed();
    customer.phone = form.phone.trimmed();
    invoice.invoiceNumber = prefix + form.number.trimmed() + suffix;
    invoice.type = QStringLiteral("Invoice");
    invoice.actualDeliveryDate = delivery;
    invoice.paymentDueDate = due;
    invoice.invoicePeriodCode = form.invoicePeriodCode;
    invoice.note = form.note.trimmed();
    invoice.buyerReference = form.buyerReference.trimmed();
    invoice.orderReference = form.orderNumber.trimmed();
    invoice.contractDocumentReference = form.contractNumber.trimmed();
    invoice.payeeFinancialAccount = supplier.bankAccount;
    invoice.items = items;
    invoice.sendToCir = form.sendToCir;
    // Ids are numbered afresh from 1 in form order; the ids of a loaded draft are not carried
    // through the form.
    for (int i = 0; i < form.attachments.size(); ++i) {
        Attachments attachment;
        attachment.id = documentLabel + QLatin1Char(' ') + QString::number(i + 1);
        attachment.data = form.attachments[i];
        invoice.attachments << attachment;
    }
    return invoice;
}

} // namespace e_invoice_draft
