/*
 * Reads, writes and arranges the article category tree, which is stored as a flat list linked by
 * parentUuid. getMapWithPath() copies the list into a CategoryPathMap and then fills each path by
 * walking up the parent links; depth() counts the levels of such a path. getNextPosition() works
 * on the flat list and needs no paths.
 */
#include "models/catalogue/category.h"

#include "models/catalogue/catalogue_color.h"
#include "models/catalogue/category_path_map.h"

#include <QSet>

#include <algorithm>

Category Category::fromJson(const Json& map)
{
    json::expectObject(map);
    Category c;
    c.uuid = json::optString(map, "uuid");
    c.parentUuid = json::optString(map, "parentUuid");
    c.categoryName = json::optString(map, "categoryName");
    c.position = json::optInt(map, "position");
    c.color = json::optString(map, "color");
    c.externalId = json::optString(map, "externalId");
    c.articlesCount = json::optInt(map, "articlesCount");
    return c;
}

Json Category::toJson() const
{
    Json out = Json::object();
    out["uuid"] = json::text(uuid);
    out["parentUuid"] = json::text(parentUuid);
    out["categoryName"] = json::text(categoryName);
    out["position"] = json::integer(position);
    out["color"] = json::text(catalogueColor::written(color));
    out["externalId"] = json::text(externalId);
    return out;
}

QColor Category::colorValue() const
{
    return catalogueColor::paint(color);
}

int Category::depth() const
{
    // "Drinks / Coffee" splits into two pieces and gives 2.
    return int(path.split(QLatin1Char('/')).size());
}

Category Category::copyWith(const std::optional<QString>& newName, const std::optional<QString>& newColor,
    std::optional<qint64> newPosition) const
{
    Category copy = *this;
    // Passing nullopt clears the name, while nullopt for the colour or position keeps the old
    // value. The path is copied unchanged, so after a rename it holds the old name until
    // getMapWithPath() builds it again.
    copy.categoryName = newName;
    if (newColor)
        copy.color = newColor;
    if (newPosition)
        copy.position = newPosition;
    return copy;
}

CategoryPathMap Category::getMapWithPath(const QList<Category>& categories)
{
    CategoryPathMap map;
    for (const Category& c : categories) {
        Category copy = c;
        // An incoming path may be left from an earlier tree and is rebuilt below. All copies must
        // be in the map before the walk starts, since a parent may come after its child in the
        // list.
        copy.path.clear();
        map.insert(c.uuid.value_or(QString()), copy);
    }

    for (const QString& key : map.keys()) {
        // The pointer stays valid through the walk because nothing is inserted into the map any
        // more.
        Category* category = map.find(key);
        QString path = category->categoryName.value_or(QString());
        // Parent links should form a tree; a cycle in the stored data ends the walk at the first
        // category already on the path instead of looping.
        QSet<QString> onPath { key };
        std::optional<QString> parentKey = category->parentUuid;
        // If A and B name each other as parent, A gets "B / A" and B gets "A / B". A parent that
        // is not in the map also ends the walk, so the path then starts at the topmost category
        // found.
        while (parentKey && !onPath.contains(*parentKey)) {
            const Category* parent = map.find(*parentKey);
            if (!parent)
                break;
            onPath.insert(*parentKey);
            path = parent->categoryName.value_or(QString()) + QStringLiteral(" / ") + path;
            parentKey = parent->parentUuid;
        }
        category->path = path;
    }
    return map;
}

qint64 Category::getNextPosition(const QList<Category>& categories, const std::optional<QString>& parentUuid)
{
    // A null parent and an empty one are treated alike, so top-level categories count as siblings
    // whichever form they carry.
    const QString parent = parentUuid.value_or(QString());
    // Starting at 0 gives the first child position 1. Siblings at 1, 2 and 5 give 6: gaps are not
    // filled, and siblings without a position are passed over.
    qint64 greatest = 0;
    for (const Category& c : categories) {
        if (c.parentUuid.value_or(QString()) == parent && c.position)
            greatest = std::max(greatest, *c.position);
    }
    return greatest + 1;
}
