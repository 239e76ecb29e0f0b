/*
 * Converts entries of the VAT exemption list between JSON and records, and builds the line of text
 * that shows a reason. The id, key and category are required; the legal reference, the texts and
 * the validity dates may be missing.
 */
#include "models/e_invoice/vat_exemption_reason.h"

VatExemptionReason VatExemptionReason::fromJson(const Json& map)
{
    json::expectObject(map);
    VatExemptionReason r;
    r.reasonId = json::requireInt(map, "ReasonId");
    r.key = json::requireString(map, "Key");
    r.law = json::optString(map, "Law");
    r.article = json::optString(map, "Article");
    r.paragraph = json::optString(map, "Paragraph");
    r.point = json::optString(map, "Point");
    r.subpoint = json::optString(map, "Subpoint");
    r.text = json::optString(map, "Text");
    r.freeFormNote = json::optString(map, "FreeFormNote");
    // The validity dates are only carried: nothing here drops a reason whose period has ended or
    // not yet begun.
    r.activeFrom = json::optDate(map, "ActiveFrom");
    r.activeTo = json::optDate(map, "ActiveTo");
    r.category = json::requireString(map, "Category");
    return r;
}

Json VatExemptionReason::toJson() const
{
    Json out = Json::object();
    out["ReasonId"] = reasonId;
    out["Key"] = key;
    out["Law"] = json::text(law);
    out["Article"] = json::text(article);
    out["Paragraph"] = json::text(paragraph);
    out["Point"] = json::text(point);
    out["Subpoint"] = json::text(subpoint);
    out["Text"] = json::text(text);
    out["FreeFormNote"] = json::text(freeFormNote);
    out["ActiveFrom"] = json::date(activeFrom);
    out["ActiveTo"] = json::date(activeTo);
    out["Category"] = category;
    return out;
}

// Key K1 with the text Export gives "K1  Export". Without a text the two blanks remain at the end,
// so the result is not equal to the bare key.
QString VatExemptionReason::toString() const
{
    return key + QStringLiteral("  ") + text.value_or(QString());
}

// Keeps no set of keys, so entries sharing a key are not merged here.
QList<VatExemptionReason> vatListExemptionReasonFromJson(const QByteArray& text)
{
    return json::readList<VatExemptionReason>(
        json::parse(text), [](const Json& v) { return VatExemptionReason::fromJson(v); });
}
