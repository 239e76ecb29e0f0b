#pragma once

#include "models/invoice/advance_payment.h"
#include "models/invoice/item.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The split of an advance over the tax labels of the invoice lines: the default amounts the advance
// dialog opens with and the cap of each label. Amounts in dinars.
namespace advance_split {

// The distinct labels of all lines, in the order in which they first occur.
QStringList labelsOf(const QList<Item>& items);

struct Input {
    QList<Item> items;
    double billTotal = 0; // the bill total the line shares are taken of
    double advanceBase = 0; // the bill total, or what a series still has open
    double advanceAmount = 0; // the advance being paid now
    // What a series still has open per label; none for a first advance.
    std::optional<QList<AdvancePayment>> remainingByTax;
};

// Each label's share of the advance, rounded to 2 decimals; when the roundings fall short, the
// last of `sortedLabels` takes the difference. A zero bill total or base gives no shares (the
// last label then takes the whole advance).
QMap<QString, double> defaultShares(const Input& input, const QStringList& sortedLabels);

// The most a label may take: the total of the lines that carry it, or its open remainder in a
// series. A label without a cap is absent.
QMap<QString, double> caps(const Input& input);

} // namespace advance_split
