/*
 * Reads and writes the rendered order as four image lists, one per format. Reading sends each key
 * through the same helper, and writing assigns all four keys whether or not a list is present.
 */
#include "models/api_request/order_response.h"

namespace {

// Each entry is taken in its text form.
std::optional<QStringList> readImages(const Json& object, std::string_view key)
{
    return json::readAt(object, key, [](const Json& v) -> std::optional<QStringList> {
        // Null means no list at all, which stays distinct from an empty list.
        if (v.is_null())
            return std::nullopt;
        const QList<QString> entries = json::readList<QString>(v, [](const Json& e) { return json::valueText(e); });
        return QStringList(entries);
    });
}

} // namespace

OrderResponse OrderResponse::fromJson(const Json& json)
{
    // Checked first, before any key is looked up.
    json::expectObject(json);
    OrderResponse r;
    r.imagesPngBase64 = readImages(json, "imagesPngBase64");
    r.imagesPdfBase64 = readImages(json, "imagesPdfBase64");
    r.imagesEscPosBase64 = readImages(json, "imagesEscPosBase64");
    r.imagesCpclBase64 = readImages(json, "imagesCpclBase64");
    return r;
}

Json OrderResponse::toJson() const
{
    Json j = Json::object();
    j["imagesPngBase64"] = json::textList(imagesPngBase64);
    j["imagesPdfBase64"] = json::textList(imagesPdfBase64);
    j["imagesEscPosBase64"] = json::textList(imagesEscPosBase64);
    j["imagesCpclBase64"] = json::textList(imagesCpclBase64);
    return j;
}
