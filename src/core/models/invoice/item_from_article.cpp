// Item::fromArticle lives apart from the rest of Item: it is the one place where an invoice line
// depends on the catalogue's article record.

#include "models/catalogue/article.h"
#include "models/invoice/item.h"

Item Item::fromArticle(
    const Article& article, std::optional<double> price, std::optional<double> discount, double quantity)
{
    const double unitPrice = price.value_or(article.price);
    const double factor = discount && *discount > 0 ? 1 - *discount / 100 : 1;

    Item i;
    i.name = article.name + QStringLiteral(" /") + article.uom.value_or(QStringLiteral("ком"));
    i.labels = article.taxGroups;
    i.unitPrice = unitPrice;
    i.quantity = quantity;
    i.totalAmount = unitPrice * factor * quantity; // not rounded: totals round after adding up
    if (article.gtin && !article.gtin->isEmpty())
        i.gtin = article.gtin;
    if (article.articleId)
        i.plu = QString::number(*article.articleId);
    i.taxCategory = article.taxCategory;
    i.taxReason = article.taxReason;
    i.uom = article.uom;
    i.priceLocked = article.priceLocked;
    i.articleUuid = article.uuid;
    i.externalId = article.externalId;
    i.discount = discount.value_or(0);
    i.discountAmount = 0;
    return i;
}
