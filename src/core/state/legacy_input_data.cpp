/*
 * Keeps the keypad's pending entry as a value: the setters return changed copies and leave the
 * record alone, while clean() works in place. Typed text passes through readTypedNumber, whose
 * empty result means that the text was no finite number.
 */
#include "state/legacy_input_data.h"

#include <cmath>

LegacyInputData LegacyInputData::copyWith(const LegacyInputDataChanges& changes) const
{
    LegacyInputData copy = *this;
    // An absent change means "keep", so a pending quantity, price or discount cannot be cleared
    // this way; clean() and setDiscount reset the fields themselves.
    if (changes.quantity)
        copy.quantity = changes.quantity;
    if (changes.price)
        copy.price = changes.price;
    if (changes.discount)
        copy.discount = changes.discount;
    if (changes.article)
        copy.article = *changes.article;
    if (changes.prevQuantity)
        copy.prevQuantity = *changes.prevQuantity;
    if (changes.prevPrice)
        copy.prevPrice = *changes.prevPrice;
    if (changes.prevDiscount)
        copy.prevDiscount = *changes.prevDiscount;
    if (changes.showOld)
        copy.showOld = *changes.showOld;
    return copy;
}

void LegacyInputData::clean()
{
    quantity.reset();
    price.reset();
    discount.reset();
}

std::optional<double> LegacyInputData::readTypedNumber(const QString& text)
{
    QString t = text;
    // Points must go before the comma becomes one, or the decimal point would be removed too:
    // "1.234,5" turns into "1234,5", then "1234.5". A typed "1.5" therefore reads as 15.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    // toDouble also reads "inf" and "nan": a pending value must be a real number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

LegacyInputData LegacyInputData::setQuantity(const QString& text) const
{
    return copyWith({ .quantity = readTypedNumber(text) });
}

LegacyInputData LegacyInputData::setPrice(const QString& text) const
{
    return copyWith({ .price = readTypedNumber(text) });
}

LegacyInputData LegacyInputData::setDiscount(const std::optional<QString>& text) const
{
    LegacyInputData copy = *this;
    if (!text)
        copy.discount.reset();
    else if (const auto value = readTypedNumber(*text))
        copy.discount = value;
    return copy;
}
