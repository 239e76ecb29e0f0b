/*
 * Reads and writes the answer to a fiscalised invoice, including the answer for the invoice it
 * refers to. That nested answer is of the same type, so both fromJson and toJson call themselves
 * for it and go as deep as the chain of references does. Text enters through
 * invoiceResultFromJson, which parses it and starts the outermost read.
 */
#include "models/invoice/invoice_result.h"

// Only the date, the tax items and the total amount are required; the other fields may be missing.
// Code using the result has to check the optional ones, the invoice number and the journal among
// them, before relying on them.
InvoiceResult InvoiceResult::fromJson(const Json& json)
{
    json::expectObject(json);
    InvoiceResult r;
    r.requestedBy = json::optString(json, "requestedBy");
    // Required at each level: a nested answer without its date makes the whole outer read fail,
    // not just the nested part.
    r.sdcDateTime = json::requireDate(json, "sdcDateTime");
    r.invoiceCounter = json::optString(json, "invoiceCounter");
    r.invoiceCounterExtension = json::optString(json, "invoiceCounterExtension");
    r.invoiceNumber = json::optString(json, "invoiceNumber");
    r.taxItems = json::requireList<TaxItem>(json, "taxItems", TaxItem::fromJson);
    r.verificationUrl = json::optString(json, "verificationUrl");
    r.verificationQRCode = json::optString(json, "verificationQRCode");
    r.journal = json::optString(json, "journal");
    r.messages = json::optString(json, "messages");
    r.signedBy = json::optString(json, "signedBy");
    r.encryptedInternalData = json::optString(json, "encryptedInternalData");
    r.signature = json::optString(json, "signature");
    r.totalCounter = json::optInt(json, "totalCounter");
    r.transactionTypeCounter = json::optInt(json, "transactionTypeCounter");
    r.totalAmount = json::requireNumber(json, "totalAmount");
    r.taxGroupRevision = json::optInt(json, "taxGroupRevision");
    r.businessName = json::optString(json, "businessName");
    r.tin = json::optString(json, "tin");
    r.locationName = json::optString(json, "locationName");
    r.address = json::optString(json, "address");
    r.district = json::optString(json, "district");
    r.mrc = json::optString(json, "mrc");
    // The four renderings are kept as the Base64 text received and are not decoded here, so broken
    // image data goes unnoticed until something decodes it.
    r.invoiceImagePngBase64 = json::optString(json, "invoiceImagePngBase64");
    r.invoiceImagePdfBase64 = json::optString(json, "invoiceImagePdfBase64");
    r.invoiceImageEscPosBase64 = json::optString(json, "invoiceImageEscPosBase64");
    r.invoiceImageCpclBase64 = json::optString(json, "invoiceImageCpclBase64");
    // The nested answer is held by pointer because a struct cannot contain itself by value. Copies
    // of the outer result share the one nested object, which is const so that no copy can change
    // it for the others. The return type is written out since nullptr and the make_shared result
    // have different types.
    r.refInvoiceResponse = json::readAt(json, "refInvoiceResponse",
        [](const Json& v) -> std::shared_ptr<const InvoiceResult> {
            // Ends the recursion: an invoice that refers to no other leaves the pointer null, so
            // test it before following it.
            if (v.is_null())
                return nullptr;
            // Reading inside readAt puts the outer key into the error path, so a missing total in
            // the nested answer is reported under refInvoiceResponse.
            return std::make_shared<const InvoiceResult>(InvoiceResult::fromJson(v));
        });
    return r;
}

Json InvoiceResult::toJson() const
{
    // Keys are written in a different order from the one fromJson reads them in, which is harmless
    // because reading looks each up by name.
    Json j = Json::object();
    j["requestedBy"] = json::text(requestedBy);
    j["signedBy"] = json::text(signedBy);
    j["sdcDateTime"] = json::date(sdcDateTime);
    j["invoiceCounter"] = json::text(invoiceCounter);
    j["invoiceCounterExtension"] = json::text(invoiceCounterExtension);
    j["invoiceNumber"] = json::text(invoiceNumber);
    j["verificationUrl"] = json::text(verificationUrl);
    j["verificationQRCode"] = json::text(verificationQRCode);
    j["journal"] = json::text(journal);
    j["totalCounter"] = json::integer(totalCounter);
    j["transactionTypeCounter"] = json::integer(transactionTypeCounter);
    j["totalAmount"] = json::number(totalAmount);
    j["encryptedInternalData"] = json::text(encryptedInternalData);
    j["signature"] = json::text(signature);
    j["taxItems"] = json::list(taxItems);
    j["businessName"] = json::text(businessName);
    j["locationName"] = json::text(locationName);
    j["address"] = json::text(address);
    j["tin"] = json::text(tin);
    j["district"] = json::text(district);
    j["taxGroupRevision"] = json::integer(taxGroupRevision);
    j["mrc"] = json::text(mrc);
    j["messages"] = json::text(messages);
    j["invoiceImagePngBase64"] = json::text(invoiceImagePngBase64);
    j["invoiceImagePdfBase64"] = json::text(invoiceImagePdfBase64);
    j["invoiceImageEscPosBase64"] = json::text(invoiceImageEscPosBase64);
    j["invoiceImageCpclBase64"] = json::text(invoiceImageCpclBase64);
    // Without a referenced invoice the key is still written, as null, and fromJson turns that back
    // into a null pointer.
    j["refInvoiceResponse"] = refInvoiceResponse ? refInvoiceResponse->toJson() : Json();
    return j;
}

InvoiceResult invoiceResultFromJson(const QByteArray& text)
{
    return InvoiceResult::fromJson(json::parseObject(text));
}
