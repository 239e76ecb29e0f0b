#pragma once

#include "utils/json.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class CategoryPathMap;

// A node of the article category tree.
struct Category {
    std::optional<QString> uuid;
    std::optional<QString> parentUuid; // null for a top-level category
    std::optional<QString> categoryName;
    std::optional<qint64> position; // order among siblings
    std::optional<QString> color; // as read; see catalogue_color.h
    std::optional<QString> externalId;
    std::optional<qint64> articlesCount; // as the middleware counts; never written
    // The names from the top of the tree down to this one, joined with " / "; empty until
    // getMapWithPath() fills it. Never read or written.
    QString path;

    static Category fromJson(const Json& map);
    Json toJson() const;

    QColor colorValue() const;

    // The number of levels of `path` (a name holding "/" counts as more than one). An empty
    // path counts 1.
    int depth() const;

    // `categoryName` is always taken; `color` and `position` only when given.
    Category copyWith(const std::optional<QString>& newName,
        const std::optional<QString>& newColor = std::nullopt,
        std::optional<qint64> newPosition = std::nullopt) const;

    // Copies of the categories by uuid (a missing uuid files under ""), in list order, each with
    // its path filled. A later entry with the same uuid replaces the earlier one in its place.
    static CategoryPathMap getMapWithPath(const QList<Category>& categories);

    // The position for a new child of `parentUuid`: one past the greatest sibling position.
    static qint64 getNextPosition(
        const QList<Category>& categories, const std::optional<QString>& parentUuid);
};
