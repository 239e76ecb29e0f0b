/*
 * Converts one e-invoice line between JSON and the record. The amounts are carried as given:
 * nothing here recomputes the total from price, quantity and discount, or checks that they agree.
 */
#include "models/e_invoice/e_item.h"

EItem EItem::fromJson(const Json& map)
{
    json::expectObject(map);
    EItem i;
    // The fields up to the quantity must be present; the later ones may be missing and then stay
    // empty, so a missing discount remains distinct from a discount of 0.
    i.name = json::requireString(map, "name");
    i.taxCategory = json::requireString(map, "taxCategory");
    i.taxPercent = json::requireNumber(map, "taxPercent");
    i.totalAmount = json::requireNumber(map, "totalAmount");
    i.unitCode = json::requireString(map, "unitCode");
    i.unitPrice = json::requireNumber(map, "unitPrice");
    i.quantity = json::requireNumber(map, "quantity");
    i.taxExemptionReasonCode = json::optString(map, "taxExemptionReasonCode");
    i.discount = json::optNumber(map, "discount");
    i.discountAmount = json::optNumber(map, "discountAmount");
    i.externalId = json::optString(map, "externalId");
    return i;
}

Json EItem::toJson() const
{
    Json out = Json::object();
    out["name"] = name;
    out["taxCategory"] = taxCategory;
    out["taxPercent"] = json::number(taxPercent);
    out["totalAmount"] = json::number(totalAmount);
    out["unitCode"] = unitCode;
    out["unitPrice"] = json::number(unitPrice);
    out["quantity"] = json::number(quantity);
    out["taxExemptionReasonCode"] = json::text(taxExemptionReasonCode);
    out["discount"] = json::number(discount);
    out["discountAmount"] = json::number(discountAmount);
    out["externalId"] = json::text(externalId);
    return out;
}
