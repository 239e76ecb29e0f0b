/*
 * Reads catalogue articles from JSON that may spell the same value in several ways, and writes
 * them back in one form. The helpers settle the price, its lock and the tax labels, whose type can
 * vary; several other fields accept a second key name. Colours are kept as read and pass through
 * catalogueColor when painted or written.
 */
#include "models/catalogue/article.h"

#include "models/catalogue/catalogue_color.h"
#include "models/catalogue/decimal_text.h"
#include "models/internal/record_json.h"

namespace {

// A number, or a text holding a decimal number with a point.
double readPrice(const Json& map)
{
    const Json& v = json::field(map, "price");
    // The text "12.50" gives 12.5 here. A text that holds no number falls through to asNumber(),
    // as a value of another type does, so that call decides the outcome.
    if (v.is_string()) {
        if (const auto d = json::decimalFromText(v))
            return *d;
    }
    return json::asNumber(v, QStringLiteral("price"));
}

// true, 1 and "1" lock the price; anything else leaves it free.
bool readPriceLocked(const Json& map)
{
    const Json& v = json::field(map, "priceLocked");
    if (v.is_boolean())
        return v.get<bool>();
    // Integers other than 1 leave the price free, and so do the fraction 1.0 and the text "true",
    // which match no branch that accepts them.
    if (v.is_number_integer())
        return v.get<qint64>() == 1;
    if (v.is_number_unsigned())
        return v.get<quint64>() == 1;
    return v.is_string() && v.get<std::string>() == "1";
}

// A list of texts, or a text that holds the JSON of such a list.
QStringList readTaxGroups(const Json& map)
{
    const QString path = QStringLiteral("taxGroups");
    const Json& v = json::field(map, "taxGroups");
    if (!v.is_string())
        return json::requireStringList(map, "taxGroups");
    Json decoded;
    try {
        decoded = json::parse(json::asString(v, path).toUtf8());
    } catch (const FormatException&) {
        throw FormatException(path, QStringLiteral("the text does not hold a JSON list of tax labels"));
    }
    // requireStringList() looks a list up by key, so the decoded value is put under the original
    // key. Both forms then pass the same check, and the text ["A","B"] gives the labels A and B.
    Json wrapper = Json::object();
    wrapper["taxGroups"] = std::move(decoded);
    return json::requireStringList(wrapper, "taxGroups");
}

} // namespace

Article Article::fromJson(const Json& map)
{
    json::expectObject(map);
    Article a;
    a.uuid = json::requireString(map, "uuid");
    a.status = json::requireInt(map, "status");
    a.articleId = json::optInt(map, "articleId");
    a.name = json::requireString(map, "name");
    a.price = readPrice(map);
    a.priceLocked = readPriceLocked(map);
    a.taxGroups = readTaxGroups(map);
    a.gtin = json::optString(map, "gtin");
    a.uom = json::optString(map, "uom");
    a.taxCategory = json::optStringEither(map, "taxCategory", "tax_category");
    a.taxReason = json::optStringEither(map, "taxReason", "tax_reason");
    // Read leniently, unlike the price: a quantity that is missing or is no number becomes nullopt
    // and does not stop the article from loading. It is written back as "qty".
    a.qty = json::decimalFromText(json::fieldEither(map, "quantity", "qty"));
    a.categoryUuid = json::optStringEither(map, "categoryUuid", "category_uuid");
    a.externalId = json::optString(map, "externalId");
    a.color = json::optString(map, "color");
    a.imageLastModified = json::optString(map, "imageLastModified");
    return a;
}

Json Article::toJson() const
{
    Json out = Json::object();
    out["uuid"] = uuid;
    out["status"] = status;
    out["articleId"] = json::integer(articleId);
    out["name"] = name;
    out["price"] = json::number(price);
    out["priceLocked"] = priceLocked;
    out["taxGroups"] = json::textList(taxGroups);
    out["gtin"] = json::text(gtin);
    out["uom"] = json::text(uom);
    out["taxCategory"] = json::text(taxCategory);
    out["taxReason"] = json::text(taxReason);
    out["qty"] = json::number(qty);
    out["categoryUuid"] = json::text(categoryUuid);
    out["externalId"] = json::text(externalId);
    // The alpha pair is dropped here, so "80FF0000" goes out as "FF0000" and is opaque when read
    // back.
    out["color"] = json::text(catalogueColor::written(color));
    return out;
}

QColor Article::colorValue() const
{
    return catalogueColor::paint(color);
}

std::optional<QColor> Article::defaultColor()
{
    return catalogueColor::themeDefault();
}

Article Article::copyWith(double newPrice, double newQty) const
{
    // The copy keeps the uuid, so it still stands for the same catalogue article and is not a new
    // one.
    Article copy = *this;
    copy.price = newPrice;
    copy.qty = newQty;
    return copy;
}
