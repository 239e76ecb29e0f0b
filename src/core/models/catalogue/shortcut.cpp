/*
 * Reads and writes shortcuts, which point to an article by uuid and to a parent by id. A shortcut
 * may arrive with its whole article nested inside; that copy is read but not written.
 */
#include "models/catalogue/shortcut.h"

#include "models/internal/record_json.h"

Shortcut Shortcut::fromJson(const Json& map)
{
    json::expectObject(map);
    Shortcut s;
    s.id = json::optInt(map, "id");
    s.articleUuid = json::optString(map, "articleUuid");
    s.parentId = json::optInt(map, "parentId");
    s.position = json::optInt(map, "position");
    s.name = json::optString(map, "name");
    s.color = json::optString(map, "color");
    s.imageUrl = json::optString(map, "imageUrl");
    s.quantity = json::optNumber(map, "quantity");
    // Since toJson() leaves the nested article out, a shortcut that is written and read back keeps
    // only articleUuid as its link to the article.
    s.article = json::optRecord<Article>(map, "article");
    return s;
}

Json Shortcut::toJson() const
{
    Json out = Json::object();
    out["id"] = json::integer(id);
    out["articleUuid"] = json::text(articleUuid);
    out["parentId"] = json::integer(parentId);
    out["position"] = json::integer(position);
    out["name"] = json::text(name);
    // Written as stored, alpha included, unlike the colours of articles and categories.
    out["color"] = json::text(color);
    out["imageUrl"] = json::text(imageUrl);
    out["quantity"] = json::number(quantity);
    return out;
}
