#pragma once

#include "models/invoice/item.h"

#include <QList>

// Lines of a stored receipt as the invoice takes them back.
namespace stored_receipts {

// A stored line carries its unit price after its discount; this gives each discounted line its
// price before the discount again, rounded to 2 decimals. For a discount of 100 % or more the
// price is recovered from the discount amount and the quantity when both are there, else it stays
// as stored: a value that is not finite is never stored.
void takeDiscountOutOfUnitPrices(QList<Item>& lines);

} // namespace stored_receipts
