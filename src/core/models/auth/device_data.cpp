/*
 * Maps the device record to and from JSON. The four header and footer fields are looked up under
 * two names but written under one, so a record that arrived with the short keys leaves with the
 * receipt-prefixed ones.
 */
#include "models/auth/device_data.h"

#include "models/internal/record_json.h"

DeviceData DeviceData::fromJson(const Json& map)
{
    json::expectObject(map);
    DeviceData d;
    d.deviceName = json::optString(map, "deviceName");
    d.deviceModel = json::optString(map, "deviceModel");
    d.companyName = json::optString(map, "companyName");
    d.headerImage = json::optStringEither(map, "headerImage", "receiptHeaderImage");
    // The long names of the two text fields also end in "Lines", unlike those of the images, so
    // the pairs cannot be derived by adding a prefix.
    d.headerText = json::optStringEither(map, "headerText", "receiptHeaderTextLines");
    d.footerImage = json::optStringEither(map, "footerImage", "receiptFooterImage");
    d.footerText = json::optStringEither(map, "footerText", "receiptFooterTextLines");
    d.receiptDiscountText = json::optString(map, "receiptDiscountText");
    d.memoImage = json::optString(map, "memoImage");
    return d;
}

Json DeviceData::toJson() const
{
    Json out = Json::object();
    out["deviceName"] = json::text(deviceName);
    out["deviceModel"] = json::text(deviceModel);
    out["companyName"] = json::text(companyName);
    // These four keys must stay among the names fromJson() accepts, or a written record would lose
    // its header and footer when read back.
    out["receiptHeaderImage"] = json::text(headerImage);
    out["receiptHeaderTextLines"] = json::text(headerText);
    out["receiptFooterImage"] = json::text(footerImage);
    out["receiptFooterTextLines"] = json::text(footerText);
    out["receiptDiscountText"] = json::text(receiptDiscountText);
    out["memoImage"] = json::text(memoImage);
    return out;
}
