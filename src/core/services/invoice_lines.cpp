/*
 * Works on the invoice's lines in place: finds lines that can be merged, prices them, sums an
 * article's quantity and applies bill-wide changes. Bill discounts go through the same pricing as
 * a single line, whereas the move to the zero rate computes its own totals from the rates in the
 * given status.
 */
#include "services/invoice_lines.h"

#include "utils/rounding.h"

#include <algorithm>

namespace invoice_lines {

bool isEqualForMerging(const Item& a, const Item& b)
{
    return a.name == b.name && a.unitPrice == b.unitPrice && a.discount == b.discount && a.labels == b.labels;
}

qsizetype findMergeable(const QList<Item>& lines, const Item& item)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isEqualForMerging(lines[i], item))
            return i;
    }
    return -1;
}

void price(Item& line)
{
    line.discountAmount = line.discountValue();
    line.totalAmount = rounding::money(line.quantity * line.unitPriceMinusDiscount());
}

double quantityOfArticle(const QList<Item>& lines, const QString& articleUuid, qsizetype skipIndex)
{
    double quantity = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The default skipIndex of -1 matches no index, so all lines are considered.
        if (i != skipIndex && lines[i].articleUuid == articleUuid)
            quantity += lines[i].quantity;
    }
    return quantity;
}

void applyBillDiscount(QList<Item>& lines, double percent)
{
    for (Item& line : lines) {
        // A negative percent becomes 0, which clears the discounts the lines had.
        line.discount = percent > 0 ? percent : 0;
        price(line);
    }
}

namespace {

QList<TaxRate> currentRates(const Status& status)
{
    QList<TaxRate> rates;
    if (!status.currentTaxRates)
        return rates;
    for (const TaxCategory& category : status.currentTaxRates->taxCategories)
        rates.append(category.taxRates);
    return rates;
}

const TaxRate* firstRateOf(const QList<TaxRate>& rates, const QStringList& labels)
{
    // The order of the rates decides, not that of the labels. The returned pointer refers into the
    // given list, which must outlive it.
    for (const TaxRate& rate : rates) {
        if (labels.contains(rate.label))
            return &rate;
    }
    return nullptr;
}

} // namespace

bool zeroRate(QList<Item>& lines, const Status& status)
{
    const QList<TaxRate> rates = currentRates(status);
    const auto zero = std::find_if(rates.cbegin(), rates.cend(), [](const TaxRate& r) { return r.rate == 0; });
    // Checked before the loop, so a false result means no line was touched.
    if (zero == rates.cend())
        return false;
    for (Item& line : lines) {
        if (line.labels.isEmpty())
            continue;
        const TaxRate* rate = firstRateOf(rates, line.labels);
        if (!rate)
            continue;
        // A unit price of 120 at 20 % becomes 120 / 1.2 = 100; with quantity 2 the total below is
        // 200.
        line.unitPrice = rounding::money(line.unitPrice / (rate->rate / 100 + 1));
        line.labels = QStringList { zero->label };
        // The discount does not enter this total: the line is priced again when it is edited.
        line.totalAmount = rounding::money(line.unitPrice * line.quantity);
    }
    return true;
}

} // namespace invoice_lines
