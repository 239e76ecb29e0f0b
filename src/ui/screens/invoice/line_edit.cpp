/*
 * Reads the text fields of a line being edited, checks them, builds the new line from them and
 * puts it on the invoice. readField is the one way from text to number here, so the discount
 * buttons, check and editedLine agree on what a text means. The expected order is check, then
 * editedLine, then apply, since editedLine replaces unreadable numbers with 0 instead of refusing
 * them.
 */
#include "screens/invoice/line_edit.h"

#include "services/data_service.h"
#include "utils/formats.h"
#include "utils/rounding.h"

namespace line_edit {

std::optional<double> readField(const QString& text)
{
    return readFiniteNumber(backToDouble(text));
}

QString discountPlus(const QString& text)
{
    // Blank or unreadable text counts as 0, so the first press gives 1.
    const double value = text.trimmed().isEmpty() ? 0 : readField(text).value_or(0);
    // Keeps the result under the 100 that check refuses: 98,50 becomes 99,50, while 99,50 goes
    // back to 99,00.
    if (value >= 99)
        return QStringLiteral("99,00");
    return getDoubleInPriceFormat(value + 1);
}

QString discountMinus(const QString& text)
{
    const double value = text.trimmed().isEmpty() ? 0 : readField(text).value_or(0);
    // Stepping down never goes negative: 0,50 stays as typed, and so does text that does not read.
    if (value < 1)
        return text;
    return getDoubleInPriceFormat(value - 1);
}

QList<TaxRate> currentRates(const std::optional<Status>& status)
{
    QList<TaxRate> out;
    if (!status || !status->currentTaxRates)
        return out;
    for (const TaxCategory& category : status->currentTaxRates->taxCategories)
        out.append(category.taxRates);
    return out;
}

QStringList knownLabels(const Item& line, const QList<TaxRate>& rates)
{
    QStringList out;
    for (const QString& label : line.labels) {
        // Keeps the order of the line's own labels, not that of the rates.
        if (std::any_of(rates.cbegin(), rates.cend(), [&](const TaxRate& rate) { return rate.label == label; }))
            out.append(label);
    }
    return out;
}

std::optional<QString> check(const Fields& fields)
{
    const auto positive = [](const QString& text) {
        // Blank, unreadable, zero and negative text all fail alike.
        const std::optional<double> value = text.trimmed().isEmpty() ? std::nullopt : readField(text);
        return value && *value > 0;
    };
    if (!positive(fields.price))
        return QStringLiteral("errorPrice");
    if (!positive(fields.quantity))
        return QStringLiteral("errorAmount");
    // A blank discount is refused here, although the + and − buttons count it as 0. The accepted
    // range is 0 up to, but not including, 100.
    const std::optional<double> discount = fields.discount.trimmed().isEmpty() ? std::nullopt : readField(fields.discount);
    if (!discount || *discount < 0 || *discount >= 100)
        return QStringLiteral("errorDiscount");
    const bool anyLabel = std::any_of(fields.labels.cbegin(), fields.labels.cend(),
                                      [](const QString& label) { return !label.isEmpty(); });
    if (!anyLabel)
        return QStringLiteral("errorTax");
    return std::nullopt;
}

Item editedLine(const Item& original, const Fields& fields)
{
    Item line;
    line.name = original.name;
    line.gtin = original.gtin;
    line.plu = original.plu;
    line.taxCategory = original.taxCategory;
    line.taxReason = original.taxReason;
    line.uom = original.uom;
    line.priceLocked = original.priceLocked;
    line.articleUuid = original.articleUuid;
    line.externalId = original.externalId;
    line.quantity = readField(fields.quantity).value_or(0);
    line.unitPrice = readField(fields.price).value_or(0);
    line.discount = readField(fields.discount).value_or(0);
    line.labels = fields.labels;
    line.discountAmount = 0;
    line.totalAmount = original.totalAmount;
    return line;
}

// The two items come by value because the coroutine still needs them after it has been suspended;
// `data` is a reference and must outlive the task.
QCoro::Task<bool> apply(DataService& data, Item original, Item edited, bool update)
{
    if (!update)
        co_return co_await data.addToInvoice(std::move(edited), false);

    // The place is remembered for the way back; -1 means the line was not found, and then nothing
    // is removed or restored.
    const qsizetype place = data.invoice.items.indexOf(original);
    if (place >= 0)
        data.invoice.items.removeAt(place);
    if (data.groupArticlesOnInvoice()) {
        const QString id = edited.uniqueId();
        // The original is already off the list, so it cannot lend its own quantity to itself.
        // Editing a line to 2 beside an equal line of 3 gives 5.
        for (const Item& other : std::as_const(data.invoice.items)) {
            if (other.uniqueId() == id && other.unitPrice == edited.unitPrice && other.discount == edited.discount) {
                edited.quantity = rounding::quantity(edited.quantity + other.quantity);
                break;
            }
        }
    }
    const bool placed = co_await data.addToInvoice(std::move(edited), true);
    // The list may have become shorter during the wait, so the remembered place is capped at its
    // present end.
    if (!placed && place >= 0) {
        // Refused (its own toast said why): the line goes back as it was, where it was.
        data.invoice.items.insert(std::min(place, data.invoice.items.size()), original);
        data.updatePaymentAmount();
        data.notifyListeners();
    }
    co_return placed;
}

} // namespace line_edit
