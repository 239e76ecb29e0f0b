/*
 * Works out how an advance is divided over tax labels. Without a series the figures come from the
 * invoice lines; with `remainingByTax` they come from what is still open per label, and the lines
 * are not read. defaultShares proposes amounts, caps gives the upper limits.
 */
#include "utils/advance_split.h"

#include "utils/rounding.h"

namespace advance_split {

QStringList labelsOf(const QList<Item>& items)
{
    QStringList labels;
    for (const Item& item : items) {
        for (const QString& label : item.labels) {
            if (!labels.contains(label))
                labels.append(label);
        }
    }
    return labels;
}

QMap<QString, double> defaultShares(const Input& input, const QStringList& sortedLabels)
{
    QMap<QString, double> raw;
    if (!input.remainingByTax) {
        if (input.billTotal != 0) {
            for (const Item& item : input.items) {
                if (item.labels.isEmpty())
                    continue;
                // A line's part of the advance is divided equally among its labels: a line of 300
                // on a bill of 1000 with an advance of 200 and two labels gives each 30.
                const double share = item.totalAmount / input.billTotal * input.advanceAmount / double(item.labels.size());
                for (const QString& label : item.labels)
                    raw[label] += share;
            }
        }
    } else if (input.advanceBase != 0) {
        for (const AdvancePayment& entry : *input.remainingByTax)
            raw[entry.label] += entry.amount / input.advanceBase * input.advanceAmount;
    }

    QMap<QString, double> shares;
    double sum = 0;
    for (const QString& label : sortedLabels) {
        shares[label] = rounding::money(raw.value(label, 0));
        sum += shares[label];
    }
    sum = rounding::money(sum);
    if (!sortedLabels.isEmpty() && sum < rounding::money(input.advanceAmount)) {
        const QString& last = sortedLabels.last();
        // Only a shortfall is corrected. An advance of 100 over three equal labels rounds to 33.33
        // each, 99.99 in all, so the last one becomes 33.34.
        shares[last] = rounding::money(shares[last] + (input.advanceAmount - sum));
    }
    return shares;
}

QMap<QString, double> caps(const Input& input)
{
    QMap<QString, double> out;
    if (input.remainingByTax) {
        for (const AdvancePayment& entry : *input.remainingByTax)
            out[entry.label] += entry.amount;
    } else {
        for (const Item& item : input.items) {
            // Each label gets the line's whole total as room, not a divided part as in
            // defaultShares.
            for (const QString& label : item.labels)
                out[label] += item.totalAmount;
        }
    }
    for (auto it = out.begin(); it != out.end(); ++it)
        it.value() = rounding::money(it.value());
    return out;
}

} // namespace advance_split
