/*
 * Shares a row's width among the number columns, with equal halves for price and total.
 */
#include "screens/invoice/invoice_columns.h"

#include <algorithm>

InvoiceColumns InvoiceColumns::forWidth(double content, bool showDiscount)
{
    InvoiceColumns c;
    c.content = std::max(0.0, content);
    c.discount = showDiscount ? kDiscount : 0;
    // A content of 300 with the discount shown gives min(240 / 3, 80) = 80, which leaves 80 each
    // for price and total.
    c.quantity = std::min((c.content - c.discount) / 3, kMaxQuantity);
    c.quantity = std::max(0.0, c.quantity);
    const double rest = std::max(0.0, c.content - c.discount - c.quantity);
    c.price = rest / 2;
    c.total = rest / 2;
    return c;
}
