#pragma once

#include "models/invoice/item.h"
#include "models/lpfr/status.h"

#include <QList>
#include <QString>

#include <optional>

// Line arithmetic of the invoice being built: merging equal lines, pricing a line after its
// discount, the bill discount and moving lines to the zero tax rate.
namespace invoice_lines {

// Same name, unit price, discount and labels (in the same order): one line can absorb the other.
bool isEqualForMerging(const Item& a, const Item& b);
// Index of the first line equal for merging to `item`, or -1.
qsizetype findMergeable(const QList<Item>& lines, const Item& item);

// Sets the line's discount amount and its total (quantity x unit price after discount, rounded).
void price(Item& line);

// Quantity of the article `articleUuid` on the lines, leaving out the line at `skipIndex` (-1:
// none left out).
double quantityOfArticle(const QList<Item>& lines, const QString& articleUuid, qsizetype skipIndex = -1);

// Every line gets the discount `percent` (0 when it is not above 0) in place of its own.
void applyBillDiscount(QList<Item>& lines, double percent);

// Moves every labelled line to the first rate of exactly 0 % among the current rates of `status`,
// taking its rate out of the unit price. False, and nothing changes, without such a rate.
bool zeroRate(QList<Item>& lines, const Status& status);

} // namespace invoice_lines
