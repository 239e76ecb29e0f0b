/*
 * Builds invoice lines from request JSON or from an article map, writes them to JSON and works out
 * their discount figures. Both readers share the helpers below, so empty codes become absent and
 * the price lock is read the same way. A line that goes through toJson and back loses its tax
 * category, tax reason, unit of measure and price lock, because toJson leaves them out.
 */
#include "models/invoice/item.h"

#include "utils/rounding.h"

namespace {

// "" counts as no value for the codes of a line.
std::optional<QString> nonEmpty(std::optional<QString> value)
{
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

// The middleware writes this flag as true, 1 or "1"; anything else means unlocked.
bool readPriceLocked(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    // A JSON 1.0 is a float, not an integer, so it matches no branch and reads as unlocked.
    if (value.is_number_integer())
        return value.get<qint64>() == 1;
    if (value.is_string())
        return value.get<std::string>() == "1";
    return false;
}

std::optional<QString> optStringEither(const Json& object, std::string_view a, std::string_view b)
{
    const Json& v = json::fieldEither(object, a, b);
    if (v.is_null())
        return std::nullopt;
    // Picks the key that really held the value, so that asString is given the right name: with
    // only "tax_category" present, a is null and b is named.
    const std::string_view key = json::field(object, a).is_null() ? b : a;
    return json::asString(v, QString::fromUtf8(key.data(), qsizetype(key.size())));
}

} // namespace

Item Item::fromJson(const Json& json)
{
    json::expectObject(json);
    Item i;
    i.gtin = nonEmpty(json::optString(json, "gtin"));
    i.name = json::requireString(json, "name");
    i.quantity = json::requireNumber(json, "quantity");
    i.unitPrice = json::requireNumber(json, "unitPrice");
    i.labels = json::requireStringList(json, "labels");
    i.totalAmount = json::requireNumber(json, "totalAmount");
    i.plu = nonEmpty(json::optString(json, "plu"));
    i.taxCategory = optStringEither(json, "taxCategory", "tax_category");
    i.taxReason = optStringEither(json, "taxReason", "tax_reason");
    i.uom = json::optString(json, "uom");
    i.priceLocked = readPriceLocked(json::field(json, "priceLocked"));
    i.articleUuid = json::optString(json, "articleUuid");
    i.externalId = json::optString(json, "externalId");
    i.discount = json::optNumber(json, "discount").value_or(0);
    i.discountAmount = json::optNumber(json, "discountAmount").value_or(0);
    return i;
}

Json Item::toJson() const
{
    Json j = Json::object();
    j["name"] = name;
    j["quantity"] = json::number(quantity);
    j["unitPrice"] = json::number(unitPrice);
    j["labels"] = json::textList(labels);
    j["totalAmount"] = json::number(totalAmount);
    // Filtered again on writing, because gtin and plu are public fields that can be set to ""
    // without going through a reader.
    j["gtin"] = json::text(nonEmpty(gtin));
    j["plu"] = json::text(nonEmpty(plu));
    j["articleUuid"] = json::text(articleUuid);
    j["externalId"] = json::text(externalId);
    j["discount"] = json::number(discount);
    j["discountAmount"] = json::number(discountAmount);
    return j;
}

Item Item::fromMap(const Json& article, std::optional<double> price, double quantity)
{
    json::expectObject(article);
    // A price passed in wins even when it is 0, because the test is for presence, not for a
    // positive value.
    const double unitPrice = price ? *price : json::optNumber(article, "price").value_or(0);
    const std::optional<QString> uom = json::optString(article, "uom");

    Item i;
    // The default unit goes into the name only: without a "uom", "Milk" becomes "Milk /ком" while
    // the uom field stays absent.
    i.name = json::requireString(article, "name") + QStringLiteral(" /") + uom.value_or(QStringLiteral("ком"));
    i.labels = json::optStringList(article, "taxGroups").value_or(QStringList {});
    i.unitPrice = unitPrice;
    i.quantity = quantity;
    i.totalAmount = unitPrice * quantity;
    i.gtin = nonEmpty(json::optString(article, "gtin"));
    const Json& articleId = json::field(article, "articleId");
    // Checked before the conversion, because valueText turns a null into the text "null", which
    // would then pass as a real plu.
    if (!articleId.is_null())
        i.plu = nonEmpty(json::valueText(articleId));
    i.taxCategory = json::optString(article, "tax_category");
    i.taxReason = json::optString(article, "tax_reason");
    i.uom = uom;
    i.priceLocked = readPriceLocked(json::field(article, "priceLocked"));
    i.articleUuid = json::optString(article, "uuid");
    i.externalId = json::optString(article, "externalId");
    i.discount = json::optNumber(article, "discount").value_or(0);
    i.discountAmount = json::optNumber(article, "discountAmount").value_or(0);
    return i;
}

// Absent means "keep", so this cannot make a tax category or tax reason absent once it is set.
Item Item::copyWith(const ItemChanges& changes) const
{
    Item copy = *this;
    if (changes.quantity)
        copy.quantity = *changes.quantity;
    if (changes.taxCategory)
        copy.taxCategory = changes.taxCategory;
    if (changes.taxReason)
        copy.taxReason = changes.taxReason;
    return copy;
}

double Item::unitPriceMinusDiscount() const
{
    // No upper bound: a discount above 100 gives a negative price, as the register always did.
    const double factor = discount > 0 ? 1 - discount / 100 : 1;
    return rounding::money(unitPrice * factor);
}

// Starts from the discounted price already rounded per unit, so that rounding is multiplied by the
// quantity: 9.99 at 15 percent becomes 8.49, and ten units give 15.00 where unrounded figures
// would give 14.985.
double Item::discountValue() const
{
    return rounding::money((unitPrice - unitPriceMinusDiscount()) * quantity);
}

// Absent parts add nothing to the id. Price, quantity and discount are not part of it, so lines
// that differ only in those share an id.
QString Item::uniqueId() const
{
    return gtin.value_or(QString()) + plu.value_or(QString()) + name + labels.join(QString())
        + uom.value_or(QString());
}
