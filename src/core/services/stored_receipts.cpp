#include "services/stored_receipts.h"

#include "utils/rounding.h"

#include <cmath>

namespace stored_receipts {

namespace {

std::optional<double> priceBeforeDiscount(const Item& line)
{
    if (line.discount < 100)
        return line.unitPrice / (1 - line.discount / 100);
    // The factor is 0 or negative: only the amount given away tells the price.
    if (line.discountAmount != 0 && line.quantity != 0)
        return line.unitPrice + line.discountAmount / line.quantity;
    return std::nullopt;
}

} // namespace

void takeDiscountOutOfUnitPrices(QList<Item>& lines)
{
    for (Item& line : lines) {
        if (!(line.discount > 0))
            continue;
        const std::optional<double> price = priceBeforeDiscount(line);
        if (price && std::isfinite(*price))
            line.unitPrice = rounding::money(*price);
    }
}

} // namespace stored_receipts
